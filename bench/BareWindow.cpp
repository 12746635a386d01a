// The least a Qt program does to put a window on the screen: an empty top-level widget of the main
// window's size. The yardstick for how quickly a command reaches the screen.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(272, 524);
    window.show();
    return QApplication::exec();
}
