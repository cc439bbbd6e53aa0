/*
 * Draws a caption and, with AutoSize, fits the label to it. Measuring, painting and displayText
 * all start from laidOutCaption, which cuts the raw bytes before they are converted, so the cost
 * depends on the area and not on the caption's length. Setters that affect the size go through
 * adjustBounds, as does a font change.
 */
#include "platform/controls/label.h"

#include "platform/controls/accessibility.h"
#include "platform/controls/alignlayout.h"
#include "platform/text/bytes.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>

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
    // Needed besides adjustBounds, which does nothing without AutoSize and may leave the size as
    // it was.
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
            // A doubled mark is consumed as a pair and a single one is dropped, also at the end:
            // "R&&D &File" becomes "R&D File".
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
    return stripAccelerators(toDisplay(laidOutCaption(size())));
}

std::string_view TLabel::laidOutCaption(QSize size) const
{
    // At 200 x 40 with a line spacing of 16 this allows 2 + 2 lines of 8 * 264 = 2112 bytes, so
    // 8448 bytes. The minimum of 1 keeps the division below from failing.
    const int lineSpacing = std::max(QFontMetrics(font()).lineSpacing(), 1);
    const auto lines = static_cast<std::size_t>(std::max(size.height(), 0) / lineSpacing) + 2;
    const auto perLine = 8 * (static_cast<std::size_t>(std::max(size.width(), 0)) + 64);
    return headOf(m_caption, lines * perLine);
}

int TLabel::textFlags() const
{
    // Qt resolves the "&" marks itself under this flag, so paintEvent passes the text unstripped.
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
    // Without wrapping the width is practically unlimited, so only line breaks in the text add
    // height.
    const QRect bounds = metrics.boundingRect(QRect(0, 0, wrap ? std::max(width, 1) : 1 << 20, 1 << 20), flags, text);
    return std::max(bounds.height(), metrics.height());
}

void TLabel::adjustBounds()
{
    if (!m_autoSize)
        return;
    // Measured by the part of the caption that a label as large as the screens shows: no more
    // of it can be seen, and a label that grew past them would lay out far more at every paint.
    const QScreen *shownOn = screen();
    const QSize screens = shownOn ? shownOn->virtualGeometry().size() : QSize(0, 0);
    const QFontMetrics metrics(font());
    const QString text = toDisplay(laidOutCaption(QSize(m_wordWrap ? width() : screens.width(), screens.height())));
    // The cap never falls below one line, even when no screen is known and its height counts as 0.
    const int h = std::min(textHeight(text, font(), width(), m_wordWrap), std::max(screens.height(), metrics.height()));
    if (m_wordWrap) {
        if (h != height())
            SetControlHeight(this, h);
        return;
    }
    // horizontalAdvance would count each "&" as a visible character, so the marks are removed
    // before measuring.
    const int w = std::min(metrics.horizontalAdvance(stripAccelerators(text)), screens.width());
    resize(w, h);
}

void TLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        adjustBounds();
    QWidget::changeEvent(event);
}

void TLabel::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    if (m_color.isValid())
        painter.fillRect(rect(), m_color);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    // Lines show from the top: what follows the lines that reach the painted area is never seen.
    const int bottom = std::min(height(), event->rect().bottom() + 1);
    // The whole rect is passed even for a partial paint, so lines land in the same place whichever
    // part is redrawn.
    painter.drawText(rect(), textFlags(), toDisplay(laidOutCaption(QSize(width(), bottom))));
}
