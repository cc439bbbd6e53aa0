#include "platform/controls/label.h"

#include "platform/controls/accessibility.h"
#include "platform/controls/alignlayout.h"
#include "platform/text/bytes.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

TLabel::TLabel(QWidget *parent)
    : QWidget(parent)
{
    installAccessibility();
    setFocusPolicy(Qt::NoFocus);
}

void TLabel::setCaption(const std::string &caption)
{
    m_caption = caption;
    adjustBounds();
    update();
}

void TLabel::setAlignment(TAlignment alignment)
{
    m_alignment = alignment;
    update();
}

void TLabel::setWordWrap(bool wrap)
{
    m_wordWrap = wrap;
    adjustBounds();
    update();
}

void TLabel::setAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    adjustBounds();
}

void TLabel::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void TLabel::setFontColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
    update();
}

QString TLabel::stripAccelerators(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) {
                result.append(QLatin1Char('&'));
                ++i;
            }
            continue;
        }
        result.append(text[i]);
    }
    return result;
}

QString TLabel::displayText() const
{
    return stripAccelerators(toDisplay(m_caption));
}

int TLabel::textFlags() const
{
    int flags = Qt::TextShowMnemonic | Qt::AlignTop;
    if (m_wordWrap)
        flags |= Qt::TextWordWrap;
    switch (m_alignment) {
    case taLeftJustify:
        flags |= Qt::AlignLeft;
        break;
    case taRightJustify:
        flags |= Qt::AlignRight;
        break;
    case taCenter:
        flags |= Qt::AlignHCenter;
        break;
    }
    return flags;
}

int TLabel::textHeight(const QString &text, const QFont &font, int width, bool wrap)
{
    const QFontMetrics metrics(font);
    if (text.isEmpty())
        return metrics.height();
    int flags = Qt::TextShowMnemonic;
    if (wrap)
        flags |= Qt::TextWordWrap;
    const QRect bounds = metrics.boundingRect(QRect(0, 0, wrap ? std::max(width, 1) : 1 << 20, 1 << 20), flags, text);
    return std::max(bounds.height(), metrics.height());
}

void TLabel::adjustBounds()
{
    if (!m_autoSize)
        return;
    // A caption longer than any screen shows is measured by its first part.
    const QString text = toDisplay(headOf(m_caption, 256 * 1024));
    const int h = textHeight(text, font(), width(), m_wordWrap);
    if (m_wordWrap) {
        if (h != height())
            SetControlHeight(this, h);
        return;
    }
    const QFontMetrics metrics(font());
    const int w = metrics.horizontalAdvance(stripAccelerators(text));
    resize(w, h);
}

void TLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        adjustBounds();
    QWidget::changeEvent(event);
}

void TLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_color.isValid())
        painter.fillRect(rect(), m_color);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    // Lines show from the top: what follows the lines that fit is never seen. A line holds at
    // most a character per pixel, each of up to 4 bytes and maybe a "&" before it.
    const std::size_t lines = static_cast<std::size_t>(height() / std::max(painter.fontMetrics().lineSpacing(), 1)) + 2;
    const std::size_t room = 8 * lines * (static_cast<std::size_t>(width()) + 64);
    painter.drawText(rect(), textFlags(), toDisplay(headOf(m_caption, room)));
}
