// Another program's text box for the end-to-end cases: one line edit in a window titled "paste
// target" that prints its whole text, as one escaped line, every time the text changes.
#include <QApplication>
#include <QLineEdit>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QLineEdit box;
    box.setWindowTitle(QStringLiteral("paste target"));
    box.resize(400, 40);
    QObject::connect(&box, &QLineEdit::textChanged, [](const QString& text) {
        const QByteArray utf8 = text.toUtf8().toPercentEncoding();
        std::printf("%s\n", utf8.constData());
        std::fflush(stdout);
    });
    box.show();
    return QApplication::exec();
}
