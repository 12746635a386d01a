#pragma once

#include <QtGlobal>

#include <span>

namespace nuvela {

// One hand-made size of the program's icon as its ARGB32 pixels, row after row.
struct IconPixels {
    int size;
    const quint32* pixels;
};

// The sizes a window offers its window manager, made at build time from their PNG files
// (IconPixelsFromPictures.cpp): decoding six PNG files before every first window cost more than
// the window's icon is worth.
extern const std::span<const IconPixels> offeredIconPixels;

} // namespace nuvela
