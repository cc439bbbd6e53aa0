#include "platform/controls/windowframe.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace {

struct FreeReply
{
    void operator()(void *reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

xcb_intern_atom_cookie_t askAtom(xcb_connection_t *connection, const char *name)
{
    return xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
}

xcb_atom_t atomOf(xcb_connection_t *connection, xcb_intern_atom_cookie_t cookie)
{
    const ReplyPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

ReplyPtr<xcb_get_property_reply_t> readProperty(
    xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property, xcb_atom_t type, std::uint32_t length)
{
    return ReplyPtr<xcb_get_property_reply_t>(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, length), nullptr));
}

// Whether the window manager lists the request among the hints it supports.
bool windowManagerAnswers(xcb_connection_t *connection, xcb_window_t root, xcb_atom_t supported, xcb_atom_t request)
{
    const auto reply = readProperty(connection, root, supported, XCB_ATOM_ATOM, 4096);
    if (!reply || reply->type != XCB_ATOM_ATOM || reply->format != 32)
        return false;
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return std::find(atoms, atoms + count, request) != atoms + count;
}

// Left, right, top, bottom, as the window manager sets them on the window; empty until it has.
std::optional<QMargins> frameExtents(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t extents)
{
    const auto reply = readProperty(connection, window, extents, XCB_ATOM_CARDINAL, 4);
    if (!reply || reply->type != XCB_ATOM_CARDINAL || reply->format != 32
        || xcb_get_property_value_length(reply.get()) != 16)
        return std::nullopt;
    const auto *value = static_cast<const std::uint32_t *>(xcb_get_property_value(reply.get()));
    // A frame wider than any screen is no answer.
    if (std::any_of(value, value + 4, [](std::uint32_t v) { return v > 10000; }))
        return std::nullopt;
    return QMargins(int(value[0]), int(value[2]), int(value[1]), int(value[3]));
}

QMargins askWindowManager(xcb_connection_t *connection, xcb_window_t window)
{
    // All asked at once, then the answers read: one round trip to the server, not four.
    const xcb_intern_atom_cookie_t requestCookie = askAtom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_intern_atom_cookie_t extentsCookie = askAtom(connection, "_NET_FRAME_EXTENTS");
    const xcb_intern_atom_cookie_t supportedCookie = askAtom(connection, "_NET_SUPPORTED");
    const xcb_get_geometry_cookie_t geometryCookie = xcb_get_geometry(connection, window);
    const xcb_atom_t request = atomOf(connection, requestCookie);
    const xcb_atom_t extents = atomOf(connection, extentsCookie);
    const xcb_atom_t supported = atomOf(connection, supportedCookie);
    const ReplyPtr<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(connection, geometryCookie, nullptr));
    if (!geometry || request == XCB_ATOM_NONE || extents == XCB_ATOM_NONE || supported == XCB_ATOM_NONE
        || !windowManagerAnswers(connection, geometry->root, supported, request))
        return QMargins();

    xcb_client_message_event_t message;
    std::memset(&message, 0, sizeof message);
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = request;
    xcb_send_event(connection, 0, geometry->root,
        XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
        reinterpret_cast<const char *>(&message));
    xcb_flush(connection);

    // The answer is a property the window manager sets on the window. Qt's event thread reads
    // the connection's events, so the property itself is read until it is there: soon again
    // at first, as a window manager answers within a round trip or two, then less often. One
    // that does not answer within the deadline is taken to draw no frame.
    const QDeadlineTimer deadline(3000);
    unsigned long pause = 100; // microseconds
    while (true) {
        if (const std::optional<QMargins> margins = frameExtents(connection, window, extents))
            return *margins;
        if (deadline.hasExpired())
            return QMargins();
        QThread::usleep(pause);
        pause = std::min(pause * 2, 2000UL);
    }
}

} // namespace

QMargins normalFrameMargins(QWidget *window)
{
    const WId id = window->winId();
    QWindow *handle = window->windowHandle();
    if (!handle)
        return QMargins();
    // The offscreen platform offers the X11 interface too, without a connection.
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return handle->frameMargins();
    const QMargins native = askWindowManager(x11->connection(), static_cast<xcb_window_t>(id));
    // The window manager counts screen pixels; the window's bounds are in device-independent ones.
    const qreal ratio = handle->devicePixelRatio();
    const auto logical = [ratio](int pixels) { return int(std::lround(pixels / ratio)); };
    return QMargins(logical(native.left()), logical(native.top()), logical(native.right()), logical(native.bottom()));
}
