#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Every geometry of the windows is written in twips, 15 to a device-independent pixel.
namespace nuvela::twips {

constexpr int PerPixel = 15;

constexpr int toPixels(int twips)
{
    return twips / PerPixel;
}
inline QRect rect(int left, int top, int width, int height)
{
    return QRect(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
}
inline QPoint point(int left, int top)
{
    return QPoint(toPixels(left), toPixels(top));
}
inline QSize size(int width, int height)
{
    return QSize(toPixels(width), toPixels(height));
}

} // namespace nuvela::twips
