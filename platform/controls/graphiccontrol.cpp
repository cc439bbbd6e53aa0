/*
 * Turns Qt's paint, mouse and tooltip events into calls of overridable methods; the mouse ones run
 * a handler if one is set. A press is only remembered, and the release decides whether it was a
 * click. A paint lends the canvas a painter while Paint runs, and an error caught there is queued
 * for the event loop. Palette requests travel to the top-level window as a custom event.
 */
#include "platform/controls/graphiccontrol.h"

#include "platform/app/application.h"
#include "platform/controls/hint.h"
#include "platform/text/bytes.h"
#include "platform/text/errors.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>

Qt::CursorShape cursorShape(TCursor cursor)
{
    switch (cursor) {
    case crCross:
        return Qt::CrossCursor;
    case crIBeam:
        return Qt::IBeamCursor;
    case crSizeNESW:
        return Qt::SizeBDiagCursor;
    case crSizeNS:
        return Qt::SizeVerCursor;
    case crSizeNWSE:
        return Qt::SizeFDiagCursor;
    case crSizeWE:
        return Qt::SizeHorCursor;
    case crUpArrow:
        return Qt::UpArrowCursor;
    case crHourGlass:
        return Qt::WaitCursor;
    case crDrag:
        return Qt::DragMoveCursor;
    case crNoDrop:
        return Qt::ForbiddenCursor;
    case crHSplit:
        return Qt::SplitHCursor;
    case crVSplit:
        return Qt::SplitVCursor;
    case crMultiDrag:
        return Qt::DragCopyCursor;
    case crNo:
        return Qt::ForbiddenCursor;
    case crAppStart:
        return Qt::BusyCursor;
    case crHelp:
        return Qt::WhatsThisCursor;
    case crHandPoint:
        return Qt::PointingHandCursor;
    case crSizeAll:
        return Qt::SizeAllCursor;
    default:
        return Qt::ArrowCursor;
    }
}

QueryNewPaletteEvent::QueryNewPaletteEvent()
    : QEvent(eventType())
{}

QEvent::Type QueryNewPaletteEvent::eventType()
{
    // registerEventType hands out a new number at each call, so the static keeps the first: every
    // request has the same type and a filter can compare against it.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

QWidget *GetParentForm(const QWidget *control)
{
    if (!control || !control->parentWidget())
        return nullptr;
    return control->window();
}

TGraphicControl::TGraphicControl(QWidget *owner)
    : QWidget(owner)
    , m_owner(owner)
{
    setMouseTracking(true);
}

TGraphicControl::~TGraphicControl() = default;

bool TGraphicControl::Visible() const
{
    // Qt marks a new widget hidden until it is first shown, so the hidden state counts only
    // together with an explicit show or hide.
    return !(testAttribute(Qt::WA_WState_ExplicitShowHide) && testAttribute(Qt::WA_WState_Hidden));
}

void TGraphicControl::SetBounds(int left, int top, int width, int height)
{
    setGeometry(left, top, std::max(width, 0), std::max(height, 0));
}

void TGraphicControl::SetCursor(TCursor cursor)
{
    m_cursor = cursor;
    // crDefault drops the control's own cursor so that the parent's applies; cursorShape would
    // force an arrow.
    if (cursor == crDefault)
        unsetCursor();
    else
        setCursor(cursorShape(cursor));
}

void TGraphicControl::SetFont(const TFont &font)
{
    if (m_font == font)
        return;
    m_font.Assign(font);
    update();
}

void TGraphicControl::SetControlStyle(unsigned style)
{
    m_controlStyle = style;
    // With this attribute Qt no longer fills the background before a paint, so the control has to
    // cover every pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent, (style & csOpaque) != 0);
}

void TGraphicControl::Click()
{
    if (OnClick)
        OnClick();
}

void TGraphicControl::DblClick()
{
    if (OnDblClick)
        OnDblClick();
}

void TGraphicControl::MouseMove(Qt::KeyboardModifiers shift, int x, int y)
{
    if (OnMouseMove)
        OnMouseMove(shift, x, y);
}

bool TGraphicControl::RequestPalette(TGraphic *graphic, bool drawing)
{
    if (!Visible() || (m_componentState & csLoading) || !graphic || !graphic->PaletteModified())
        return false;
    if (graphic->Palette() == 0) {
        graphic->SetPaletteModified(false);
        return false;
    }
    QWidget *form = GetParentForm(this);
    if (!form || !form->isActiveWindow() || !form->testAttribute(Qt::WA_WState_Created))
        return false;
    // sendEvent returns after the form has handled the request, so that event can live on the
    // stack; postEvent takes ownership and deletes its event later, so that one must come from the
    // heap.
    if (drawing) {
        QueryNewPaletteEvent request;
        QCoreApplication::sendEvent(form, &request);
    } else {
        QCoreApplication::postEvent(form, new QueryNewPaletteEvent);
    }
    graphic->SetPaletteModified(false);
    return true;
}

std::string TGraphicControl::HintAt(int, int, TRect &)
{
    return std::string();
}

bool TGraphicControl::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        TRect area;
        std::string hint;
        Application().guard([&] { hint = HintAt(help->pos().x(), help->pos().y(), area); });
        if (!hint.empty()) {
            ShowHint(this, help->globalPos(), toDisplay(hint), area.toQRect());
            return true;
        }
    }
    return QWidget::event(event);
}

void TGraphicControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_canvas.setPainter(&painter);
    try {
        Paint();
    } catch (const Exception &error) {
        reportPaintError(error.Message());
    } catch (const std::exception &error) {
        reportPaintError(error.what());
    }
    // The painter is a local, so the canvas must let go of it before this method ends, also after
    // an error caught above.
    m_canvas.setPainter(nullptr);
}

void TGraphicControl::reportPaintError(const std::string &message)
{
    // A modal box opened inside a paint would repaint this control and fail again underneath
    // it; the box opens after the paint, and one at a time.
    if (m_paintErrorPending)
        return;
    m_paintErrorPending = true;
    // The control may be gone before the queued call runs or by the time ShowError returns. The
    // call is bound to qApp, so the message still appears, and self is then null.
    QPointer<TGraphicControl> self(this);
    QMetaObject::invokeMethod(
        qApp,
        [self, message] {
            Application().ShowError(message);
            if (self)
                self->m_paintErrorPending = false;
        },
        Qt::QueuedConnection);
}

void TGraphicControl::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_leftPressed = true;
}

void TGraphicControl::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_leftPressed) {
        // Cleared before Click, whose handler may let further events in. Qt sends the release here
        // even when the pointer has left the control, hence the bounds test: at width 100, x = 99
        // can click and x = 100 cannot.
        m_leftPressed = false;
        if (rect().contains(event->position().toPoint()))
            Application().guard([this] { Click(); });
    }
}

void TGraphicControl::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click arrives here, not in mousePressEvent, so m_leftPressed
    // stays false and the second release gives no further Click.
    if (event->button() == Qt::LeftButton)
        Application().guard([this] { DblClick(); });
}

void TGraphicControl::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    Application().guard([this, &event, at] { MouseMove(event->modifiers(), at.x(), at.y()); });
}
