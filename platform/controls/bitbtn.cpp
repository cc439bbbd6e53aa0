/*
 * Turns clicks into either OnClick or the closing of the window, and cuts a glyph bitmap into the
 * icon's normal and disabled pictures. Pictures for the kinds sit in one array shared by all
 * buttons; setKind copies from it, so setKindGlyph has to run earlier for a button to get its
 * picture.
 */
#include "platform/controls/bitbtn.h"

#include "platform/text/bytes.h"
#include "platform/text/translations.h"

#include <QIcon>
#include <QKeyEvent>
#include <QStyle>
#include <array>

namespace {

std::array<QImage, 3> &kindGlyphs()
{
    // Indexed by TBitBtnKind, so the size must grow with that enum. Entries are null images until
    // set.
    static std::array<QImage, 3> glyphs;
    return glyphs;
}

QImage withTransparentColour(const QImage &image, QRgb transparent)
{
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < result.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            // Alpha is left out of the comparison, and every matching pixel is cleared, also
            // inside the drawing.
            if ((line[x] & 0xFFFFFF) == (transparent & 0xFFFFFF))
                line[x] = 0;
        }
    }
    return result;
}

} // namespace

TBitBtn::TBitBtn(QWidget *parent)
    : QPushButton(parent)
{
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, &TBitBtn::onClicked);
}

void TBitBtn::setCaption(const std::string &caption)
{
    m_caption = caption;
    setText(toDisplay(caption));
}

void TBitBtn::setKind(TBitBtnKind kind)
{
    m_kind = kind;
    if (kind == bkClose)
        setCaption(Translated(Words::CloseButton));
    else if (kind == bkHelp)
        setCaption("&Help");
    if (kind != bkCustom)
        setGlyph(kindGlyphs()[kind]);
}

void TBitBtn::setKindGlyph(TBitBtnKind kind, const QImage &glyphs)
{
    kindGlyphs()[kind] = glyphs;
}

std::pair<QPixmap, QPixmap> TBitBtn::splitGlyphs(const QImage &glyphs)
{
    if (glyphs.isNull())
        return {};
    const QRgb transparent = glyphs.pixel(0, glyphs.height() - 1);
    const QImage all = withTransparentColour(glyphs, transparent);
    const int side = glyphs.height();
    // A 32 x 16 bitmap gives two 16 x 16 images, while a 20 x 16 one is kept whole as the normal
    // image.
    if (glyphs.width() >= 2 * side) {
        const int w = glyphs.width() / 2;
        return {QPixmap::fromImage(all.copy(0, 0, w, side)), QPixmap::fromImage(all.copy(w, 0, w, side))};
    }
    QPixmap normal = QPixmap::fromImage(all);
    return {normal, QPixmap()};
}

void TBitBtn::setGlyph(const QImage &glyphs)
{
    const auto [normal, disabled] = splitGlyphs(glyphs);
    QIcon icon;
    // A null bitmap leaves the icon empty, which removes the glyph shown before.
    if (!normal.isNull()) {
        icon.addPixmap(normal, QIcon::Normal);
        if (!disabled.isNull())
            icon.addPixmap(disabled, QIcon::Disabled);
        setIconSize(normal.size());
    }
    setIcon(icon);
}

void TBitBtn::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        if (isEnabled())
            click();
        // Accepting the key keeps it from going on to the parent, where a dialog could press its
        // default button.
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void TBitBtn::onClicked()
{
    if (m_kind == bkClose) {
        // close() only asks: the window's closeEvent can still refuse.
        if (QWidget *form = window())
            form->close();
        return;
    }
    emit OnClick();
}
