// On Windows the system draws the frame from the window's style, which it knows once the
// native window exists: the window's own figure is the frame.

#include "platform/controls/windowframe.h"

#include <QWidget>
#include <QWindow>

QMargins normalFrameMargins(QWidget *window)
{
    window->winId();
    QWindow *handle = window->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}
