#pragma once
// A push button with a caption and a glyph. The caption's "&" marks the mnemonic: Alt with
// that letter clicks the button from anywhere in its window. The glyph is a bitmap holding
// two images side by side, normal then disabled; the colour of its bottom-left pixel is
// transparent. A click by mouse, by Enter, Return or Space while focused, or by the mnemonic
// emits OnClick, except for the kind bkClose, whose click closes the window that holds the
// button and emits nothing. A disabled button takes no click.

#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <string>
#include <utility>

enum TBitBtnKind
{
    bkCustom,
    bkClose,
    bkHelp
};

class TBitBtn : public QPushButton
{
    Q_OBJECT
public:
    explicit TBitBtn(QWidget *parent = nullptr);

    void setCaption(const std::string &caption);
    std::string Caption() const { return m_caption; }

    /// Sets the kind. bkClose and bkHelp bring their caption ("&Close", "&Help") and glyph;
    /// a caption set afterwards replaces the kind's.
    void setKind(TBitBtnKind kind);
    TBitBtnKind Kind() const { return m_kind; }

    /// A glyph bitmap of two images side by side (normal, disabled).
    void setGlyph(const QImage &glyphs);

    /// The two images of a glyph bitmap, with the bottom-left pixel's colour made transparent.
    /// A bitmap narrower than twice its height holds the normal image only; the disabled image
    /// is then drawn greyed from it.
    static std::pair<QPixmap, QPixmap> splitGlyphs(const QImage &glyphs);

    /// The glyph pictures that the kinds bring, by resource path; the program sets them once.
    static void setKindGlyph(TBitBtnKind kind, const QImage &glyphs);

signals:
    void OnClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void onClicked();
    std::string m_caption;
    TBitBtnKind m_kind = bkCustom;
};
