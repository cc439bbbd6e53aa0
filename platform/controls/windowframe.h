#pragma once
// The frame that the window system draws round a top-level window in its normal state
// (neither maximised nor minimised), known before the window is first shown, so that a window
// can be given outer bounds: place and size with its frame. On X11 the window manager is asked
// (_NET_REQUEST_FRAME_EXTENTS of the freedesktop window manager hints) and its answer awaited
// for a moment; with no window manager, or one that does not answer such requests, the window
// has no frame we know of and the margins are zero. Elsewhere the platform's own figure is
// taken (the offscreen platform draws a 2-pixel frame). Creates the native window; call it
// before the window is shown and before its state is set, as a window manager answers for the
// window's current state.

#include <QMargins>

class QWidget;

QMargins normalFrameMargins(QWidget *window);
