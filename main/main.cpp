#include "main/window/Form1.h"
#include "platform/Application.h"
#include "platform/QtDesktopOpener.h"
#include "platform/QtPrompts.h"
#include "platform/QtTrayControl.h"
#include "platform/QtWindowSystem.h"
#include "resources/AppIcon.h"
#include "store/Store.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    if (!nuvela::platform::prepareDisplay("nuvela"))
        return 1;
    QApplication app(argc, argv);
    // The program ends only through the main window's closing or the tray's exit item.
    QApplication::setQuitOnLastWindowClosed(false);
    nuvela::platform::setUpJapaneseInterface(app);
    QApplication::setWindowIcon(nuvela::appIcon());

    nuvela::Store store;
    nuvela::platform::QtPrompts prompts;
    nuvela::platform::QtDesktopOpener opener;
    nuvela::platform::QtWindowSystem windows;
    nuvela::platform::QtTrayControl tray(nuvela::appIcon());
    nuvela::Form1 form({store, prompts, opener, windows, tray});
    if (!form.Form_Load())
        return 0;
    return QApplication::exec();
}
