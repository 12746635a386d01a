#include "ManagedWindow.h"

#include "XcbReplies.h"

namespace nuvela::platform {

xcb_window_t managedWindowOf(xcb_connection_t* connection, xcb_window_t window)
{
    const xcb_atom_t wmState = atomNamed(connection, "WM_STATE");
    while (window != XCB_NONE) {
        XcbReply<xcb_get_property_reply_t> state(xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, wmState, XCB_GET_PROPERTY_TYPE_ANY, 0, 0), nullptr));
        if (state && state->type != XCB_NONE)
            return window;
        XcbReply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
        if (!tree || tree->parent == tree->root)
            return XCB_NONE;
        window = tree->parent;
    }
    return XCB_NONE;
}

} // namespace nuvela::platform
