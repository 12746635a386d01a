#pragma once

#include "XcbReplies.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace nuvela::platform {

// The forms in which Qt hands out a text it owns: a request for one of them fetches the text itself.
// TARGETS only asks what there is, and Qt answers text/plain;charset=utf-8 and COMPOUND_TEXT with
// nothing, after which the program asks again for one of these.
inline std::vector<xcb_atom_t> textTargets(xcb_connection_t* connection)
{
    constexpr std::array names{"UTF8_STRING", "STRING", "TEXT", "text/plain"};
    std::vector<xcb_atom_t> atoms;
    for (const char* name : names)
        atoms.push_back(atomNamed(connection, name));
    return atoms;
}

inline bool fetchesText(const std::vector<xcb_atom_t>& textTargets, xcb_atom_t target)
{
    return target != XCB_ATOM_NONE && std::find(textTargets.begin(), textTargets.end(), target) != textTargets.end();
}

// The client part of a window's id: the X server hands each connection a share of the ids of its own.
inline std::uint32_t clientOf(xcb_connection_t* connection, xcb_window_t window)
{
    return window & ~xcb_get_setup(connection)->resource_id_mask;
}

} // namespace nuvela::platform
