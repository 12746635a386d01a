#include "WindowPing.h"

#include "ManagedWindow.h"
#include "XcbReplies.h"

#include <xcb/xcb.h>

#include <algorithm>

namespace nuvela::platform {

namespace {

xcb_window_t rootOf(xcb_connection_t* connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

bool answersPings(xcb_connection_t* connection, xcb_window_t window)
{
    XcbReply<xcb_get_property_reply_t> protocols(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, window, atomNamed(connection, "WM_PROTOCOLS"), XCB_ATOM_ATOM, 0, 32),
        nullptr));
    if (!protocols || protocols->format != 32)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(protocols.get()));
    const int count = xcb_get_property_value_length(protocols.get()) / int(sizeof(xcb_atom_t));
    return std::find(atoms, atoms + count, atomNamed(connection, "_NET_WM_PING")) != atoms + count;
}

} // namespace

WindowPing::WindowPing(xcb_connection_t* connection)
    : connection_(connection)
{
}

WindowPing::~WindowPing()
{
    forget();
}

std::uint32_t WindowPing::pingableWindowOf(xcb_connection_t* connection, std::uint32_t window)
{
    const xcb_window_t topLevel = managedWindowOf(connection, window);
    return topLevel != XCB_NONE && answersPings(connection, topLevel) ? topLevel : XCB_NONE;
}

void WindowPing::send(std::uint32_t topLevel)
{
    if (!waiting()) {
        // The answer goes to the root window, to those who listen for its children's changes.
        XcbReply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes(connection_, rootOf(connection_)), nullptr));
        rootMaskBefore_ = attributes ? attributes->your_event_mask : 0;
        const uint32_t mask = rootMaskBefore_ | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, rootOf(connection_), XCB_CW_EVENT_MASK, &mask);
    }
    static std::uint32_t stamps = 0;
    stamp_ = ++stamps;
    xcb_client_message_event_t ping{};
    ping.response_type = XCB_CLIENT_MESSAGE;
    ping.format = 32;
    ping.window = topLevel;
    ping.type = atomNamed(connection_, "WM_PROTOCOLS");
    ping.data.data32[0] = atomNamed(connection_, "_NET_WM_PING");
    // Where the window manager puts a time, a stamp of ours that the answer carries back.
    ping.data.data32[1] = stamp_;
    ping.data.data32[2] = topLevel;
    xcb_send_event(connection_, 0, topLevel, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ping));
    xcb_flush(connection_);
}

bool WindowPing::isAnswer(const xcb_generic_event_t* event) const
{
    if (!waiting() || (event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
        return false;
    const auto* answer = reinterpret_cast<const xcb_client_message_event_t*>(event);
    return answer->format == 32 && answer->data.data32[1] == stamp_;
}

void WindowPing::forget()
{
    if (!waiting())
        return;
    stamp_ = 0;
    xcb_change_window_attributes(connection_, rootOf(connection_), XCB_CW_EVENT_MASK, &rootMaskBefore_);
    xcb_flush(connection_);
}

} // namespace nuvela::platform
