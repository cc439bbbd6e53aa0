#pragma once
// The banner: a picture control that shows one picture drawn at random from its source, writes
// that picture's web address under it as a link text, switches the pointer over the picture or
// the text, shows the address as their hint, and opens it through the shell when clicked there.
// It is also a link for the keyboard: Tab reaches it (a focus mark goes round the link text, or
// round the picture when no text is shown), and Enter or Space opens the address as a click does.
// Right to left (its layout direction) the picture and the text are placed mirrored.
// Otherwise it behaves as a picture control (Center, Stretch, AutoSize, Transparent, palette
// requests, incremental display while a picture loads).
//
// Sources (sourceimage): stnone keeps whatever picture was set; stimagelist draws from the
// referenced image list (not owned; the banner is not told when it goes away, so it must
// outlive its use here); stlistofimages draws a line of listofimages and copies the picture
// of the owner's TImage of that name (found without regard to case). Every choice reseeds the
// generator from the clock. Lines of htmlstrs are the addresses of the source's entries, by
// index; htmlstr is the address for the rest.
//
// The banner owns its picture, its link font and its two string lists; setters copy. Errors:
// painting a picture that is not a bitmap with ShowHtml set fails with EInvalidOperation
// "Must be Bitmap", which goes to the application's error box after the paint.

#include "platform/controls/graphiccontrol.h"
#include "platform/graphics/font.h"
#include "platform/graphics/picture.h"
#include "platform/graphics/rect.h"

#include <functional>
#include <string>
#include <vector>

class TImageList;

enum Tsourcetype
{
    stnone = 0,
    stimagelist = 1,
    stlistofimages = 2
};

/// The link font: a font that stored settings address by `color` and `style`; no data of its own.
class tcfont : public TFont
{};

using TStrings = std::vector<std::string>;

constexpr int SW_SHOW = 5;

// The banner's rules as pure functions; the banner applies them to its state.

/// Where the picture goes: the client rectangle when stretched; centred with the margins halved
/// toward zero (468 in 421 gives -23 .. 445); else at the top-left. Right to left the place is
/// mirrored across the control (BannerMirrored): at the top-right, or centred from the right.
TRect BannerPictureRect(int width, int height, int pictureWidth, int pictureHeight, bool stretch, bool center,
    Qt::LayoutDirection direction = Qt::LeftToRight);
/// Where the link text goes, under the picture: empty at the origin when stretched; centred
/// across the control (halved toward zero) or at the left, from the picture's bottom. Right to
/// left mirrored as the picture is, so it stays under the picture: at the right, or centred.
TRect BannerLinkTextRect(int width, int pictureBottom, int textWidth, int textHeight, bool stretch, bool center,
    Qt::LayoutDirection direction = Qt::LeftToRight);
/// rect mirrored across a control width pixels wide: its distance from the left edge becomes
/// its distance from the right edge.
TRect BannerMirrored(const TRect &rect, int width);
/// The pointer is over a rectangle only strictly inside it: Left < x < Right, Top < y < Bottom.
bool BannerOver(const TRect &rect, int x, int y);
/// The address of the entry drawn at imageindex: its line of htmlstrs when there is one and it
/// is not empty, else empty.
std::string BannerEntryAddress(int imageindex, const TStrings &htmlstrs);
/// The link text after a choice: the entry's address, else htmlstr when not empty, else the old one.
std::string BannerLinkTextAfterChoice(
    int imageindex, const TStrings &htmlstrs, const std::string &htmlstr, const std::string &linktext);
/// What a click opens: the entry's address when the source had entries, else htmlstr; empty for nothing.
std::string BannerClickTarget(int imagecount, int imageindex, const TStrings &htmlstrs, const std::string &htmlstr);

class Tbanner : public TGraphicControl
{
public:
    /// The banner as a component of owner (the form that names its pictures), 105 x 105.
    explicit Tbanner(QWidget *owner = nullptr);
    ~Tbanner() override;

    bool ShowHtml() const { return m_ShowHtml; }
    void SetShowHtml(bool value);
    Tsourcetype sourceimage() const { return m_sourceimage; }
    void Setsourceimage(Tsourcetype value);
    const tcfont &Fonthtml() const { return m_Fonthtml; }
    void SetFonthtml(const TFont &value);
    TImageList *imagelist() const { return m_imagelist; }
    void Setimagelist(TImageList *value) { m_imagelist = value; }
    const TStrings &listofimages() const { return m_listofimages; }
    void Setlistofimages(const TStrings &value) { m_listofimages = value; }
    const std::string &htmlstr() const { return m_htmlstr; }
    void Sethtmlstr(const std::string &value);
    const TStrings &htmlstrs() const { return m_htmlstrs; }
    void Sethtmlstrs(const TStrings &value) { m_htmlstrs = value; }
    bool AutoSize() const { return m_AutoSize; }
    void SetAutoSize(bool value);
    bool Center() const { return m_Center; }
    void SetCenter(bool value);
    TCursor OnCursor() const { return m_OnCursor; }
    void SetOnCursor(TCursor value) { m_OnCursor = value; }
    TCursor OffCursor() const { return m_OffCursor; }
    void SetOffCursor(TCursor value) { m_OffCursor = value; }
    bool IncrementalDisplay() const { return m_IncrementalDisplay; }
    void SetIncrementalDisplay(bool value) { m_IncrementalDisplay = value; }
    TPicture &Picture() { return m_Picture; }
    const TPicture &Picture() const { return m_Picture; }
    /// The picture becomes a copy of value; its change notification runs PictureChanged.
    void SetPicture(const TPicture &value) { m_Picture.Assign(value); }
    bool Stretch() const { return m_Stretch; }
    void SetStretch(bool value);
    bool Transparent() const { return m_Transparent; }
    void SetTransparent(bool value);
    TProgressEvent OnProgress;

    /// Draws a picture from the source and takes its address as the link text.
    void ChooseImage();

    // State of the last choice, paint and pointer move.
    const std::string &linktext() const { return m_linktext; }
    int imageindex() const { return m_imageindex; }
    int imagecount() const { return m_imagecount; }
    bool hot() const { return m_hot; }
    bool drawing() const { return m_drawing; }
    TRect picturerect() const { return m_picturerect; }
    TRect textrect() const { return m_textrect; }

    HPALETTE GetPalette() override;
    /// Over the picture or the link text: the address a click there opens.
    std::string HintAt(int x, int y, TRect &area) override;

    /// Replaces the draw from 0 to n - 1 made after reseeding; nullptr restores Random.
    void setRandomDraw(std::function<int(int n)> draw) { m_draw = std::move(draw); }

protected:
    void Paint() override;
    /// The opaque flag follows the size too: a resized banner whose picture no longer covers
    /// it must let its parent paint around the picture.
    void resizeEvent(QResizeEvent *event) override;
    void Click() override;
    void MouseMove(Qt::KeyboardModifiers shift, int x, int y) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    virtual void Progress(const void *sender, TProgressStage stage, unsigned char percentDone, bool redrawNow,
        const QRect &rect, const std::string &message);

private:
    /// Opens the address of the shown picture, as a click on it does.
    void OpenLink();
    void PictureChanged(TPicture *sender);
    void updateOpaque();
    bool DoPaletteChange();
    TCanvas &PictureCanvas();
    TRect PictureRect();
    TRect LinkTextRect();

    bool m_ShowHtml = false;
    Tsourcetype m_sourceimage = stnone;
    tcfont m_Fonthtml;
    TImageList *m_imagelist = nullptr;
    TStrings m_listofimages;
    std::string m_htmlstr;
    TStrings m_htmlstrs;
    bool m_AutoSize = false;
    bool m_Center = false;
    TCursor m_OnCursor = crDefault;
    TCursor m_OffCursor = crDefault;
    bool m_IncrementalDisplay = false;
    TPicture m_Picture;
    bool m_Stretch = false;
    bool m_Transparent = false;

    std::string m_linktext;
    int m_imageindex = 0;
    int m_imagecount = 0;
    bool m_hot = false;
    bool m_drawing = false;
    TRect m_picturerect;
    TRect m_textrect;
    std::function<int(int n)> m_draw;
};
