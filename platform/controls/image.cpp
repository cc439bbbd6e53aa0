/*
 * Shows a picture and keeps the control's size, opacity and repaints in step with it. Changes of
 * the picture and of the display settings meet in PictureChanged, which fits the size first, then
 * passes on transparency, then works out opacity, because each step reads what the one before has
 * set. m_drawing tells it whether the change came from within a paint.
 */
#include "platform/controls/image.h"

#include "platform/controls/accessibility.h"
#include "platform/controls/keyboardfocus.h"

#include <QPainter>

QRect pictureDestRect(int w, int h, int pw, int ph, bool stretch, bool center)
{
    if (stretch)
        return QRect(0, 0, w, h);
    if (center) {
        // C++ division truncates toward zero, also for a negative margin.
        const int left = (w - pw) / 2;
        const int top = (h - ph) / 2;
        return QRect(left, top, pw, ph);
    }
    return QRect(0, 0, pw, ph);
}

TImage::TImage(QWidget *owner)
    : TGraphicControl(owner)
{
    installAccessibility();
    SetControlStyle(ControlStyle() | csReplicatable);
    m_picture.OnChange = [this](TPicture *) { PictureChanged(); };
    resize(105, 105);
}

TImage::~TImage()
{
    // Members are destroyed after this body, so the callback is detached first; a late change
    // would otherwise call into a half-destroyed control.
    m_picture.OnChange = nullptr;
}

void TImage::SetCenter(bool center)
{
    if (m_center == center)
        return;
    m_center = center;
    PictureChanged();
}

void TImage::SetAutoSize(bool autoSize)
{
    // Unlike the other setters this one does not stop at an equal value: setting true again fits a
    // control resized by hand back to its picture.
    m_autoSize = autoSize;
    PictureChanged();
}

void TImage::SetStretch(bool stretch)
{
    if (m_stretch == stretch)
        return;
    m_stretch = stretch;
    PictureChanged();
}

void TImage::SetTransparent(bool transparent)
{
    if (m_transparent == transparent)
        return;
    m_transparent = transparent;
    PictureChanged();
}

HPALETTE TImage::GetPalette()
{
    return m_picture.Graphic() ? m_picture.Graphic()->Palette() : 0;
}

QSize TImage::sizeHint() const
{
    if (m_picture.Width() > 0 && m_picture.Height() > 0)
        return QSize(m_picture.Width(), m_picture.Height());
    return QWidget::sizeHint();
}

void TImage::PictureChanged()
{
    const int pw = m_picture.Width();
    const int ph = m_picture.Height();
    // A picture without a width or height leaves the bounds alone, so the control does not shrink
    // to nothing.
    if (m_autoSize && pw > 0 && ph > 0)
        SetBounds(Left(), Top(), pw, ph);
    if (TGraphic *graphic = m_picture.Graphic()) {
        graphic->SetTransparent(m_transparent);
        updateOpaque();
        if (RequestPalette(graphic, m_drawing) && m_drawing)
            Update();
    } else {
        updateOpaque();
    }
    updateGeometry();
    // Scheduling a repaint for a change made during a paint could make each paint cause the next.
    if (!m_drawing)
        Invalidate();
}

void TImage::updateOpaque()
{
    const TGraphic *graphic = m_picture.Graphic();
    // Both sides must cover the control: a 200 x 100 picture in a 105 x 105 control is not opaque,
    // because 5 rows of background show, unless it is stretched.
    const bool opaque = graphic && !graphic->Transparent()
        && (m_stretch || (m_picture.Width() >= Width() && m_picture.Height() >= Height()));
    SetControlStyle(opaque ? ControlStyle() | csOpaque : ControlStyle() & ~csOpaque);
}

void TImage::resizeEvent(QResizeEvent *event)
{
    TGraphicControl::resizeEvent(event);
    updateOpaque();
}

void TImage::paintEvent(QPaintEvent *event)
{
    TGraphicControl::paintEvent(event);
    if (!hasFocus())
        return;
    // The base class has ended its own painter by now; Qt allows only one at a time on a widget.
    QPainter painter(this);
    drawFocusMark(painter, *this, rect().adjusted(1, 1, -1, -1));
}

void TImage::focusInEvent(QFocusEvent *event)
{
    TGraphicControl::focusInEvent(event);
    update();
}

void TImage::focusOutEvent(QFocusEvent *event)
{
    TGraphicControl::focusOutEvent(event);
    update();
}

void TImage::Paint()
{
    TCanvas &canvas = Canvas();
    if (ComponentState() & csDesigning) {
        canvas.SetPenStyle(TPenStyle::psDash);
        canvas.SetBrushStyle(TBrushStyle::bsClear);
        canvas.Rectangle(0, 0, Width(), Height());
    }
    const bool saved = m_drawing;
    m_drawing = true;
    // Puts the flag back even when StretchDraw throws; left set, it would stop PictureChanged from
    // invalidating the control.
    struct Restore
    {
        bool &flag;
        bool value;
        ~Restore() { flag = value; }
    } restore {m_drawing, saved};
    canvas.StretchDraw(pictureDestRect(Width(), Height(), m_picture.Width(), m_picture.Height(), m_stretch, m_center),
        m_picture.Graphic());
}
