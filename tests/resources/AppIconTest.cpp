#include "AppIcon.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QTest>

class AppIconTest : public QObject {
    Q_OBJECT

private slots:
    void everySizeHasItsOwnPicture_data();
    void everySizeHasItsOwnPicture();
    void scalableDrawingIsBundled();
};

void AppIconTest::everySizeHasItsOwnPicture_data()
{
    QTest::addColumn<int>("size");
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        QTest::addRow("%dx%d", size, size) << size;
}

void AppIconTest::everySizeHasItsOwnPicture()
{
    QFETCH(int, size);
    const QIcon icon = nuvela::appIcon();

    QVERIFY(!icon.isNull());
    // Windows offer their window manager the sizes up to 64; larger ones are there when asked for.
    QCOMPARE(icon.availableSizes().contains(QSize(size, size)), size <= 64);
    const QImage picture = icon.pixmap(QSize(size, size)).toImage();
    QCOMPARE(picture.size(), QSize(size, size));
    // The hand-made picture of that size, not another one scaled.
    const QImage file =
        QPixmap(QStringLiteral(NUVELA_ICON_FOLDER "/hicolor/%1x%1/apps/nuvela.png").arg(size)).toImage();
    QVERIFY(!file.isNull());
    QCOMPARE(picture.convertToFormat(QImage::Format_ARGB32), file.convertToFormat(QImage::Format_ARGB32));
    // The middle of the clipboard is the sheet of paper: opaque, never a transparent or empty picture.
    QCOMPARE(qAlpha(picture.pixel(size / 2, size / 2)), 255);
}

void AppIconTest::scalableDrawingIsBundled()
{
    nuvela::appIcon();
    QFile drawing(QStringLiteral(":/icons/nuvela.svg"));
    QVERIFY(drawing.open(QIODevice::ReadOnly));
    QVERIFY(drawing.readAll().contains("<svg"));
}

QTEST_MAIN(AppIconTest)
#include "AppIconTest.moc"
