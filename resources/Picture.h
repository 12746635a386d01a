#pragma once

#include <QPixmap>
#include <QString>

namespace nuvela {

// A PNG picture of the program's resources, read by Qt's own PNG reader. Left to guess the format,
// Qt would first load every image-format plugin installed (SVG, JPEG, GIF, ICO) to ask each one.
QPixmap readPngPicture(const QString& path);

} // namespace nuvela
