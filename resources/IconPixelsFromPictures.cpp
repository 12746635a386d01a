// Writes the given PNG pictures as a C++ file of their ARGB32 pixels, the program's offered icon
// sizes (IconPixels.h). Run by the build:
//   nuvela_icon_pixels OUTPUT.cpp PICTURE.png...
#include <QByteArray>
#include <QImage>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fputs("usage: nuvela_icon_pixels OUTPUT.cpp PICTURE.png...\n", stderr);
        return 2;
    }
    QByteArray text = "// Made by nuvela_icon_pixels from the icon's PNG files; not to be edited.\n"
                      "#include \"IconPixels.h\"\n\nnamespace nuvela {\n\nnamespace {\n\n";
    QByteArray table;
    for (int i = 2; i < argc; ++i) {
        const QImage picture = QImage(QString::fromLocal8Bit(argv[i]), "png").convertToFormat(QImage::Format_ARGB32);
        if (picture.isNull() || picture.width() != picture.height()) {
            std::fprintf(stderr, "nuvela_icon_pixels: %s is no square PNG picture\n", argv[i]);
            return 1;
        }
        const QByteArray size = QByteArray::number(picture.width());
        text += "const quint32 pixels" + size + "[] = {";
        for (int y = 0; y < picture.height(); ++y) {
            const auto* row = reinterpret_cast<const quint32*>(picture.constScanLine(y));
            for (int x = 0; x < picture.width(); ++x)
                text += (x % 8 ? " 0x" : "\n    0x") + QByteArray::number(row[x], 16).rightJustified(8, '0') + ',';
        }
        text += "\n};\n";
        table += "    {" + size + ", pixels" + size + "},\n";
    }
    text += "\nconst IconPixels pictures[] = {\n" + table +
            "};\n\n} // namespace\n\n"
            "const std::span<const IconPixels> offeredIconPixels(pictures);\n\n} // namespace nuvela\n";
    QSaveFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit()) {
        std::fprintf(stderr, "nuvela_icon_pixels: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
