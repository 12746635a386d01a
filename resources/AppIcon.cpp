#include "AppIcon.h"

#include "IconPixels.h"
#include "Picture.h"

#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QString>

#include <array>

// Q_INIT_RESOURCE declares a function of the global namespace, so it must be called outside ours.
// The resources live in a static library, whose resource table the linker would otherwise drop.
static void initNuvelaResources()
{
    Q_INIT_RESOURCE(nuvela);
}

namespace nuvela {

namespace {

constexpr std::array PictureSizes{16, 22, 24, 32, 48, 64, 128, 256};
// What a window offers its window manager; Qt decodes every offered size when the window appears,
// and the two large pictures would cost more than the rest of the start-up's painting.
constexpr int LargestOfferedSize = 64;

// The offered sizes from their pixels, the larger ones from their PNG files.
QPixmap handMadePicture(int size)
{
    for (const IconPixels& offered : offeredIconPixels) {
        if (offered.size == size) {
            return QPixmap::fromImage(QImage(reinterpret_cast<const uchar*>(offered.pixels), size, size,
                                             size * int(sizeof(quint32)), QImage::Format_ARGB32));
        }
    }
    return readPngPicture(QStringLiteral(":/icons/hicolor/%1x%1/apps/nuvela.png").arg(size));
}

// Loads a picture only when a size of it is asked for: the hand-made one of that size, or the
// nearest larger one scaled down.
class PictureFilesEngine final : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const int wanted = qMax(size.width(), size.height());
        int chosen = PictureSizes.back();
        for (const int pictureSize : PictureSizes) {
            if (pictureSize >= wanted) {
                chosen = pictureSize;
                break;
            }
        }
        const QString key = QStringLiteral("nuvela-icon-%1-%2x%3").arg(chosen).arg(size.width()).arg(size.height());
        QPixmap picture;
        if (QPixmapCache::find(key, &picture))
            return picture;
        picture = handMadePicture(chosen);
        if (picture.size() != size)
            picture = picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QPixmapCache::insert(key, picture);
        return picture;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const int side = qMin(qMin(size.width(), size.height()), PictureSizes.back());
        return QSize(side, side);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const int size : PictureSizes) {
            if (size <= LargestOfferedSize)
                sizes.append(QSize(size, size));
        }
        return sizes;
    }

    QIconEngine* clone() const override { return new PictureFilesEngine; }
    QString key() const override { return QStringLiteral("NuvelaPictureFiles"); }
};

} // namespace

QIcon appIcon()
{
    [[maybe_unused]] static const bool resourcesReady = (initNuvelaResources(), true);
    return QIcon(new PictureFilesEngine);
}

} // namespace nuvela
