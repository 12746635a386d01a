#include "RunningCopy.h"

#include "AppIcon.h"
#include "Display.h"
#include "Form1.h"
#include "JapaneseInterface.h"
#include "PostalDirectory.h"
#include "QtDesktopOpener.h"
#include "QtPrompts.h"
#include "QtTrayControl.h"
#include "QtWindowSystem.h"
#include "RemoteRequests.h"
#include "RequestServer.h"
#include "Store.h"

#include <QApplication>

#include <cstdio>

using namespace nuvela;

extern "C" __attribute__((visibility("default"))) int
nuvelaRunAsRunningCopy(int argc, char* argv[], const char* socketPath, remote::DetachedStart detached)
{
    if (!platform::prepareDisplay("nuvela"))
        return 1;
    QApplication app(argc, argv);
    platform::displayReached();
    // The program ends only through the main window's closing or the tray's exit item.
    QApplication::setQuitOnLastWindowClosed(false);
    setUpJapaneseInterface(app);
    QApplication::setWindowIcon(appIcon());

    // Listening comes before the password, so that a second start can bring the password box forward.
    remote::RequestServer server;
    if (socketPath) {
        const QString socket = QString::fromLocal8Bit(socketPath);
        switch (server.claim(socket)) {
        case remote::RequestServer::Claim::AnotherCopyRuns:
            // Another start got there first; the command that started this copy hands over to it.
            return detached != remote::DetachedStart::No ? 0 : NuvelaHandOverInstead;
        case remote::RequestServer::Claim::Unavailable:
            std::fprintf(stderr, "%s",
                         QStringLiteral("nuvela: ほかの起動からの依頼は受けられません (%1)\n")
                             .arg(socket)
                             .toLocal8Bit()
                             .constData());
            break;
        case remote::RequestServer::Claim::Listening:
            break;
        }
    }

    Store store;
    platform::QtPrompts prompts;
    platform::QtDesktopOpener opener;
    platform::QtWindowSystem windows;
    platform::QtTrayControl tray(appIcon());
    postal::PostalDirectory postalCodes(postal::PostalDirectory::shippedFilePath());
    Form1 form({store, prompts, opener, windows, tray, postalCodes});
    RemoteRequests requests(form, prompts);
    QObject::connect(&server, &remote::RequestServer::heldForPassword, &requests,
                     &RemoteRequests::bringPasswordForward);
    QObject::connect(&server, &remote::RequestServer::requestArrived, &requests, &RemoteRequests::handle);
    if (!form.Form_Load(detached == remote::DetachedStart::InTray)) {
        server.refuse();
        return 1;
    }
    server.open();
    return QApplication::exec();
}
