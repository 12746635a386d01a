// A child that starts the main window on the usual store (XDG_CONFIG_HOME), as the program's own
// start does, then types a name and saves it; it prints every box shown, one line each. The test
// runs it as another user, which root, running the tests, cannot be in-process.
#include "Controls.h"
#include "FakeClipboard.h"
#include "FakeDesktopOpener.h"
#include "FakePrompts.h"
#include "FakeTrayControl.h"
#include "FakeWindowSystem.h"
#include "Form1.h"
#include "PostalDirectory.h"
#include "Store.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    using namespace nuvela;
    QApplication app(argc, argv);
    Store store;
    test::FakePrompts prompts;
    test::FakeDesktopOpener opener;
    test::FakeWindowSystem windows;
    test::FakeTrayControl tray;
    postal::PostalDirectory postalCodes(QStringLiteral(NUVELA_SHIPPED_POSTAL_FILE));
    test::FakeClipboard clipboard;
    Form1 form({store, prompts, opener, windows, tray, postalCodes, clipboard});
    if (!form.Form_Load())
        return 2;
    test::textBox(form, "Text1")->setText(QStringLiteral("typed"));
    form.SaveProfile();
    for (const test::FakePrompts::Shown& box : prompts.shown())
        std::printf("%s\n", box.text.toUtf8().constData());
    return 0;
}
