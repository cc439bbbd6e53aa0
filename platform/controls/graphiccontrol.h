#pragma once
// A control without a window of its own that draws itself through its canvas on its parent's
// surface: the base of pictures and the banner. It is created as a component of an owner (the
// form that names it) and shown inside its parent, which may differ from the owner. The
// platform calls Paint to draw, Click when the left button is pressed and released over the
// control, DblClick on a double click and MouseMove on every pointer move over it (mouse
// tracking is on). Each runs inside the application's guard: an escaping error goes to the
// error box. A failing paint is reported after the paint, once at a time, never from inside it.
// While the pointer rests on the control, HintAt gives the hint to show there, if any.
//
// Style flags: csOpaque tells the parent that the control covers its whole area (Qt's opaque
// paint attribute); csReplicatable lets the control be painted into other canvases (every
// widget can be rendered elsewhere, so it changes nothing on Qt). At run time the control is
// never being designed nor loaded from stored settings; tools and tests may set those states.

#include "platform/graphics/canvas.h"
#include "platform/graphics/font.h"
#include "platform/graphics/graphic.h"
#include "platform/graphics/rect.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <string>

/// Mouse pointer shapes, by their numbers.
using TCursor = int;
constexpr TCursor crDefault = 0;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crMultiDrag = -16;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;

/// The Qt shape shown for a cursor number; crDefault and unknown numbers give the arrow.
Qt::CursorShape cursorShape(TCursor cursor);

enum TControlStyle : unsigned
{
    csOpaque = 1,
    csReplicatable = 2
};
enum TComponentState : unsigned
{
    csDesigning = 1,
    csLoading = 2
};

/// The request a control sends its form to realise the palettes of the pictures it shows.
/// Screens today show every colour, so a form that ignores it loses nothing; tests observe it
/// with an event filter.
class QueryNewPaletteEvent : public QEvent
{
public:
    QueryNewPaletteEvent();
    static QEvent::Type eventType();
};

/// The form that holds control: its top-level window; nullptr for a control without a parent.
QWidget *GetParentForm(const QWidget *control);

class TGraphicControl : public QWidget
{
public:
    explicit TGraphicControl(QWidget *owner = nullptr);
    ~TGraphicControl() override;

    /// The component that owns this control (and finds it by name); the parent may differ.
    QWidget *Owner() const { return m_owner; }

    TCanvas &Canvas() { return m_canvas; }

    int Left() const { return x(); }
    int Top() const { return y(); }
    int Width() const { return width(); }
    int Height() const { return height(); }
    void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
    void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
    void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
    void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }
    void SetBounds(int left, int top, int width, int height);
    QRect ClientRect() const { return QRect(0, 0, width(), height()); }
    /// The control's own visibility flag: true unless it was hidden, whether its parent shows or not.
    bool Visible() const;
    void Invalidate() { update(); }
    /// Carries out pending paints at once.
    void Update() { repaint(); }

    TCursor Cursor() const { return m_cursor; }
    void SetCursor(TCursor cursor);

    /// The control's own font; setting it copies and repaints.
    const TFont &Font() const { return m_font; }
    void SetFont(const TFont &font);

    unsigned ControlStyle() const { return m_controlStyle; }
    void SetControlStyle(unsigned style);
    unsigned ComponentState() const { return m_componentState; }
    void SetComponentState(unsigned state) { m_componentState = state; }

    /// The palette of what the control shows; 0 for none.
    virtual HPALETTE GetPalette() { return 0; }
    /// The hint for the pointer at (x, y) and the area around it that the hint holds for, or an
    /// empty text for none (the default; the widget's own tooltip, if any, shows then).
    virtual std::string HintAt(int x, int y, TRect &area);

    std::function<void()> OnClick;
    std::function<void()> OnDblClick;
    std::function<void(Qt::KeyboardModifiers shift, int x, int y)> OnMouseMove;

protected:
    virtual void Paint() {}
    virtual void Click();
    virtual void DblClick();
    virtual void MouseMove(Qt::KeyboardModifiers shift, int x, int y);

    /// Asks the parent form to realise graphic's new palette, as pictures do when their graphic
    /// changes: only while visible and not loading, when graphic's PaletteModified is set. A
    /// graphic without a palette just has the flag cleared (false). With a form that is active
    /// and has a window the request is sent at once while drawing, else posted; the flag is
    /// cleared and the result is true. Otherwise the flag stays and the result is false.
    bool RequestPalette(TGraphic *graphic, bool drawing);

    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void reportPaintError(const std::string &message);

    QPointer<QWidget> m_owner;
    TCanvas m_canvas;
    TFont m_font;
    TCursor m_cursor = crDefault;
    unsigned m_controlStyle = 0;
    unsigned m_componentState = 0;
    bool m_leftPressed = false;
    bool m_paintErrorPending = false;
};
