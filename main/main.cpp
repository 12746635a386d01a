#include "AppIcon.h"
#include "Display.h"
#include "Form1.h"
#include "JapaneseInterface.h"
#include "PostalDirectory.h"
#include "QtClipboard.h"
#include "QtDesktopOpener.h"
#include "QtPrompts.h"
#include "QtTrayControl.h"
#include "QtWindowSystem.h"
#include "Store.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    if (!nuvela::platform::prepareDisplay("nuvela"))
        return 1;
    QApplication app(argc, argv);
    nuvela::platform::displayReached();
    // The program ends only through the main window's closing or the tray's exit item.
    QApplication::setQuitOnLastWindowClosed(false);
    nuvela::setUpJapaneseInterface(app);
    QApplication::setWindowIcon(nuvela::appIcon());

    nuvela::Store store;
    nuvela::platform::QtPrompts prompts;
    nuvela::platform::QtDesktopOpener opener;
    nuvela::platform::QtWindowSystem windows;
    nuvela::platform::QtTrayControl tray(nuvela::appIcon());
    nuvela::postal::PostalDirectory postalCodes(nuvela::postal::PostalDirectory::shippedFilePath());
    nuvela::platform::QtClipboard clipboard;
    nuvela::Form1 form({store, prompts, opener, windows, tray, postalCodes, clipboard});
    if (!form.Form_Load())
        return 0;
    return QApplication::exec();
}
