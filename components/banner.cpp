/*
 * Shows a picture, chosen at random from an image list or from named images, as a link that opens
 * an address. The free functions work out rectangles and addresses from plain values, and the
 * control feeds them its own state. Painting stores the picture and text rectangles, and mouse
 * moves, hints and the focus mark then use those stored values. Most setters end in
 * PictureChanged, which resizes, updates the opaque flag and asks for a repaint. The m_drawing
 * flag tells it that a paint is already running, so that a change made while painting does not
 * request another one.
 */
#include "components/banner.h"

#include "platform/app/application.h"
#include "platform/app/component.h"
#include "platform/app/shelllaunch.h"
#include "platform/controls/accessibility.h"
#include "platform/controls/image.h"
#include "platform/controls/keyboardfocus.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/imagelist.h"
#include "platform/text/bytes.h"
#include "platform/text/errors.h"
#include "platform/text/random.h"

#include <QKeyEvent>

namespace {

/// Restores a flag when a scope ends, also by an exception.
class FlagRestorer
{
public:
    FlagRestorer(bool &flag, bool value)
        : m_flag(flag)
        , m_value(value)
    {}
    ~FlagRestorer() { m_flag = m_value; }
    // A copy would write the flag back a second time, at the end of its own scope.
    FlagRestorer(const FlagRestorer &) = delete;
    FlagRestorer &operator=(const FlagRestorer &) = delete;

private:
    bool &m_flag;
    bool m_value;
};

} // namespace

TRect BannerPictureRect(int width, int height, int pictureWidth, int pictureHeight, bool stretch, bool center,
    Qt::LayoutDirection direction)
{
    // The full area is its own mirror image, so the direction does not matter here.
    if (stretch)
        return {0, 0, width, height};
    TRect rect {0, 0, pictureWidth, pictureHeight};
    if (center) {
        // C++ division truncates toward zero, also for a picture larger than the control.
        const int left = (width - pictureWidth) / 2;
        // A control 105 high with a picture 200 high gives -47, so the picture runs from -47 to
        // 153 and is cut at both ends.
        const int top = (height - pictureHeight) / 2;
        rect = {left, top, left + pictureWidth, top + pictureHeight};
    }
    return direction == Qt::RightToLeft ? BannerMirrored(rect, width) : rect;
}

TRect BannerLinkTextRect(int width, int pictureBottom, int textWidth, int textHeight, bool stretch, bool center,
    Qt::LayoutDirection direction)
{
    // A stretched picture leaves no room below it. The empty rectangle also makes every BannerOver
    // test on it fail.
    if (stretch)
        return {0, 0, 0, 0};
    const int left = center ? (width - textWidth) / 2 : 0;
    const TRect rect {left, pictureBottom, left + textWidth, pictureBottom + textHeight};
    return direction == Qt::RightToLeft ? BannerMirrored(rect, width) : rect;
}

TRect BannerMirrored(const TRect &rect, int width)
{
    // The sides swap roles so that Left stays the smaller: in a width of 105, 0 to 40 becomes 65
    // to 105.
    return {width - rect.Right, rect.Top, width - rect.Left, rect.Bottom};
}

bool BannerOver(const TRect &rect, int x, int y)
{
    // The edges themselves do not count: for a rectangle from 0 to 105, x hits from 1 to 104.
    return rect.Left < x && x < rect.Right && rect.Top < y && y < rect.Bottom;
}

std::string BannerEntryAddress(int imageindex, const TStrings &htmlstrs)
{
    // The address list may be shorter than the list of images; an image without an entry gets an
    // empty address, and callers then fall back to the common one.
    if (imageindex >= 0 && static_cast<std::size_t>(imageindex) < htmlstrs.size())
        return htmlstrs[static_cast<std::size_t>(imageindex)];
    return std::string();
}

std::string BannerLinkTextAfterChoice(
    int imageindex, const TStrings &htmlstrs, const std::string &htmlstr, const std::string &linktext)
{
    const std::string address = BannerEntryAddress(imageindex, htmlstrs);
    if (!address.empty())
        return address;
    if (!htmlstr.empty())
        return htmlstr;
    // With no address at all, the text already shown stays.
    return linktext;
}

std::string BannerClickTarget(int imagecount, int imageindex, const TStrings &htmlstrs, const std::string &htmlstr)
{
    // With a count of zero no image has been drawn from a list, so the index must not pick an
    // address.
    if (imagecount > 0) {
        const std::string address = BannerEntryAddress(imageindex, htmlstrs);
        if (!address.empty())
            return address;
    }
    return htmlstr;
}

Tbanner::Tbanner(QWidget *owner)
    : TGraphicControl(owner)
{
    SetControlStyle(ControlStyle() | csReplicatable);
    m_Center = true;
    // The handlers capture this, which is why the destructor has to clear them before the members
    // go.
    m_Picture.OnChange = [this](TPicture *sender) { PictureChanged(sender); };
    m_Picture.OnProgress
        = [this](const void *sender, TProgressStage stage, unsigned char percentDone, bool redrawNow, const QRect &rect,
              const std::string &message) { Progress(sender, stage, percentDone, redrawNow, rect, message); };
    m_OnCursor = crHandPoint;
    m_OffCursor = crDefault;
    // A link the keyboard reaches too, so that a keyboard or screen reader user can open it.
    setFocusPolicy(Qt::TabFocus);
    // Assistive technology reads the banner as a link named by the address a click opens.
    setAccessibleLink(
        this, [this] { return toDisplay(BannerClickTarget(m_imagecount, m_imageindex, m_htmlstrs, m_htmlstr)); },
        [this] { OpenLink(); });
    m_Fonthtml.SetColor(QColor(0, 0, 255));
    m_Fonthtml.SetStyle(fsUnderline);
    SetHeight(105);
    SetWidth(105);
    m_htmlstrs.clear();
    m_listofimages.clear();
    ChooseImage();
}

Tbanner::~Tbanner()
{
    // The picture outlives nothing of the banner's: no notification may reach a half-destroyed banner.
    m_Picture.OnChange = nullptr;
    m_Picture.OnProgress = nullptr;
}

void Tbanner::SetShowHtml(bool value)
{
    m_ShowHtml = value;
    // Called directly because the picture itself has not changed and so reports nothing.
    PictureChanged(&m_Picture);
}

void Tbanner::Setsourceimage(Tsourcetype value)
{
    m_sourceimage = value;
    // Draws again even when the value is the same as before, so setting it can change the picture.
    ChooseImage();
}

void Tbanner::SetFonthtml(const TFont &value)
{
    m_Fonthtml.Assign(value);
    SetFont(m_Fonthtml);
}

void Tbanner::Sethtmlstr(const std::string &value)
{
    m_htmlstr = value;
    // The current image's own address takes precedence over the common one, so the new value is
    // only stored and the link text stays.
    if (m_imagelist && m_imagecount > 0 && !BannerEntryAddress(m_imageindex, m_htmlstrs).empty())
        return;
    // An empty value leaves the link text as it was.
    if (!m_htmlstr.empty()) {
        m_linktext = m_htmlstr;
        if (m_ShowHtml)
            PictureChanged(&m_Picture);
    }
}

void Tbanner::SetAutoSize(bool value)
{
    m_AutoSize = value;
    // Switching this on takes the picture's size at once; switching it off keeps the size the
    // control has now.
    PictureChanged(&m_Picture);
}

void Tbanner::SetCenter(bool value)
{
    if (m_Center == value)
        return;
    m_Center = value;
    PictureChanged(&m_Picture);
}

void Tbanner::SetStretch(bool value)
{
    if (m_Stretch == value)
        return;
    m_Stretch = value;
    PictureChanged(&m_Picture);
}

void Tbanner::SetTransparent(bool value)
{
    if (m_Transparent == value)
        return;
    m_Transparent = value;
    PictureChanged(&m_Picture);
}

void Tbanner::ChooseImage()
{
    Randomize();
    // m_draw replaces the random source when it is set. Its result is used as an index without a
    // check, so it must lie between 0 and n - 1.
    const auto draw = [this](int n) { return m_draw ? m_draw(n) : Random(n); };
    bool chosen = false;
    if (m_sourceimage == stimagelist && m_imagelist && m_imagelist->Count() > 0) {
        m_imagecount = m_imagelist->Count();
        m_imageindex = draw(m_imagecount);
        TBitmap bitmap; // released when the scope ends, also by an exception
        m_imagelist->GetBitmap(m_imageindex, bitmap);
        m_Picture.SetGraphic(&bitmap);
        chosen = true;
    } else if (m_sourceimage == stlistofimages && !m_listofimages.empty()) {
        m_imagecount = static_cast<int>(m_listofimages.size());
        m_imageindex = draw(m_imagecount);
        const std::string &name = m_listofimages[static_cast<std::size_t>(m_imageindex)];
        // The cast gives null for a component of another type, and the picture shown then stays.
        if (auto *image = dynamic_cast<TImage *>(FindComponent(Owner(), name))) {
            m_Picture.Assign(image->Picture());
            chosen = true;
        }
    }
    // Without a new picture the link text must not change either.
    if (!chosen)
        return;
    m_linktext = BannerLinkTextAfterChoice(m_imageindex, m_htmlstrs, m_htmlstr, m_linktext);
    PictureChanged(&m_Picture);
}

TRect Tbanner::PictureRect()
{
    // Stored as well as returned: LinkTextRect places the text under this bottom edge, so this has
    // to run first.
    m_picturerect = BannerPictureRect(
        Width(), Height(), m_Picture.Width(), m_Picture.Height(), m_Stretch, m_Center, layoutDirection());
    return m_picturerect;
}

TCanvas &Tbanner::PictureCanvas()
{
    // An empty picture gets a blank bitmap of the control's size, so that there is a canvas to
    // return. Other kinds of graphic have none and end in the exception below.
    if (m_Picture.Empty()) {
        const TBitmap blank(Width(), Height());
        m_Picture.SetGraphic(&blank);
    }
    TBitmap *bitmap = m_Picture.Bitmap();
    if (!bitmap)
        throw EInvalidOperation(Translated(Words::MustBeBitmap));
    return bitmap->Canvas();
}

TRect Tbanner::LinkTextRect()
{
    // Goes through PictureCanvas, so it can create the blank bitmap or throw before anything is
    // measured.
    PictureCanvas().SetFont(m_Fonthtml);
    // Measured in whatever font the control's canvas holds now: the link font from the second
    // paint on, the canvas's initial font in the first.
    const int h = Canvas().TextHeight(m_linktext);
    const int w = Canvas().TextWidth(m_linktext);
    m_textrect = BannerLinkTextRect(Width(), m_picturerect.Bottom, w, h, m_Stretch, m_Center, layoutDirection());
    return m_textrect;
}

void Tbanner::Paint()
{
    TCanvas &canvas = Canvas();
    if (ComponentState() & csDesigning) {
        canvas.SetPenStyle(TPenStyle::psDash);
        canvas.SetBrushStyle(TBrushStyle::bsClear);
        canvas.Rectangle(0, 0, Width(), Height());
    }
    // Saves the value found on entry, not false, so a paint nested in another leaves the flag set
    // for the outer one.
    const FlagRestorer restore(m_drawing, m_drawing);
    m_drawing = true;
    PictureRect();
    if (m_ShowHtml) {
        LinkTextRect();
        canvas.SetFont(m_Fonthtml);
        canvas.SetBrushStyle(TBrushStyle::bsClear);
        canvas.TextOut(m_textrect.Left, m_textrect.Top, m_linktext);
    }
    // Drawn after the text, so the picture covers the text wherever the two overlap.
    canvas.StretchDraw(m_picturerect.toQRect(), m_Picture.Graphic());
    if (hasFocus() && canvas.painter()) {
        // The mark goes round the link text when there is some, otherwise round the picture, as
        // with Stretch, where the text rectangle is empty.
        const TRect &around = m_ShowHtml && m_textrect.Right > m_textrect.Left ? m_textrect : m_picturerect;
        // A centred picture larger than the control starts at negative coordinates; the
        // intersection keeps the mark in view.
        drawFocusMark(*canvas.painter(), *this, around.toQRect().intersected(rect()));
    }
}

void Tbanner::keyPressEvent(QKeyEvent *event)
{
    if (isActivationKey(*event)) {
        event->accept();
        Application().guard([this] { OpenLink(); });
        return;
    }
    // Other keys go to the base class, so Tab and the like keep their usual handling.
    TGraphicControl::keyPressEvent(event);
}

void Tbanner::focusInEvent(QFocusEvent *event)
{
    TGraphicControl::focusInEvent(event);
    // The focus mark is drawn in Paint, so gaining or losing the focus needs a repaint.
    update();
}

void Tbanner::focusOutEvent(QFocusEvent *event)
{
    TGraphicControl::focusOutEvent(event);
    update();
}

void Tbanner::MouseMove(Qt::KeyboardModifiers shift, int x, int y)
{
    TGraphicControl::MouseMove(shift, x, y);
    // Tests the rectangles stored by the last layout, so the pointer is compared with what was
    // painted.
    if (BannerOver(m_picturerect, x, y) || BannerOver(m_textrect, x, y)) {
        SetCursor(m_OnCursor);
        m_hot = true;
    } else {
        SetCursor(m_OffCursor);
        m_hot = false;
    }
}

void Tbanner::Click()
{
    TGraphicControl::Click();
    // Click brings no position, so the last mouse move decides: a click on the empty margin opens
    // nothing.
    if (m_hot)
        OpenLink();
}

void Tbanner::OpenLink()
{
    // Worked out at the moment of opening, so addresses changed since the last paint already
    // count.
    const std::string target = BannerClickTarget(m_imagecount, m_imageindex, m_htmlstrs, m_htmlstr);
    if (!target.empty())
        ShellLaunch(target, "", "", SW_SHOW);
}

std::string Tbanner::HintAt(int x, int y, TRect &area)
{
    // The picture is tested first and wins where both overlap. Outside both, area is left
    // untouched and the hint is empty.
    if (BannerOver(m_picturerect, x, y))
        area = m_picturerect;
    else if (BannerOver(m_textrect, x, y))
        area = m_textrect;
    else
        return std::string();
    return BannerClickTarget(m_imagecount, m_imageindex, m_htmlstrs, m_htmlstr);
}

void Tbanner::PictureChanged(TPicture *)
{
    const int pw = m_Picture.Width();
    const int ph = m_Picture.Height();
    // An empty picture has no size to take; without this test the control would shrink to nothing.
    if (m_AutoSize && pw > 0 && ph > 0)
        SetBounds(Left(), Top(), pw, ph);
    if (TGraphic *graphic = m_Picture.Graphic()) {
        graphic->SetTransparent(m_Transparent);
        // Has to follow SetTransparent, because it reads the graphic's transparency.
        updateOpaque();
        if (DoPaletteChange() && m_drawing)
            Update();
    } else {
        updateOpaque();
    }
    // Invalidating during a paint would ask for the next paint each time, without end.
    if (!m_drawing)
        Invalidate();
}

void Tbanner::updateOpaque()
{
    const TGraphic *graphic = m_Picture.Graphic();
    // Opaque promises that the picture covers every pixel. A solid 100 x 120 picture in a 105 x
    // 105 control does not, as it is 5 too narrow, unless it is stretched.
    const bool opaque = graphic && !graphic->Transparent()
        && (m_Stretch || (m_Picture.Width() >= Width() && m_Picture.Height() >= Height()));
    SetControlStyle(opaque ? ControlStyle() | csOpaque : ControlStyle() & ~csOpaque);
}

void Tbanner::resizeEvent(QResizeEvent *event)
{
    TGraphicControl::resizeEvent(event);
    // A new size can uncover the background or hide it, so the flag is worked out again.
    updateOpaque();
}

bool Tbanner::DoPaletteChange()
{
    return RequestPalette(m_Picture.Graphic(), m_drawing);
}

HPALETTE Tbanner::GetPalette()
{
    return m_Picture.Graphic() ? m_Picture.Graphic()->Palette() : 0;
}

void Tbanner::Progress(const void *sender, TProgressStage stage, unsigned char percentDone, bool redrawNow,
    const QRect &rect, const std::string &message)
{
    if (m_IncrementalDisplay && redrawNow) {
        if (DoPaletteChange())
            Update();
        else
            repaint(); // paints now, through Paint, as a paint outside a paint event can't draw
    }
    // Passed on whether or not the picture is displayed step by step.
    if (OnProgress)
        OnProgress(sender, stage, percentDone, redrawNow, rect, message);
}
