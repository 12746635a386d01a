#include "Picture.h"

#include <QImageReader>

namespace nuvela {

QPixmap readPngPicture(const QString& path)
{
    QImageReader reader(path, QByteArrayLiteral("png"));
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImageReader(&reader);
}

} // namespace nuvela
