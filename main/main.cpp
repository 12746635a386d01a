#include "AppIcon.h"
#include "CommandLine.h"
#include "Display.h"
#include "FieldTable.h"
#include "Form1.h"
#include "HandOver.h"
#include "JapaneseInterface.h"
#include "NuvelaConfig.h"
#include "PostalDirectory.h"
#include "QtClipboard.h"
#include "QtDesktopOpener.h"
#include "QtPrompts.h"
#include "QtTrayControl.h"
#include "QtWindowSystem.h"
#include "RemoteRequests.h"
#include "RequestServer.h"
#include "SocketPath.h"
#include "Store.h"

#include <QApplication>

#include <cstdio>

namespace {

using namespace nuvela;

void say(const QString& text, bool toStandardError = true)
{
    std::fputs(text.toLocal8Bit().constData(), toStandardError ? stderr : stdout);
}

std::optional<int> statusOf(remote::HandOverResult result)
{
    using remote::HandOverResult;
    switch (result) {
    case HandOverResult::Done:
        return remote::Done;
    case HandOverResult::Refused:
        say(QStringLiteral("nuvela: 起動時のパスワードが違うため、頼めませんでした\n"));
        return remote::CouldNotRun;
    case HandOverResult::Lost:
        say(QStringLiteral("nuvela: 動いている Nuvela が途中で終わりました\n"));
        return remote::CouldNotRun;
    case HandOverResult::NoRunningCopy:
        break;
    }
    return std::nullopt;
}

// The status to end with once the running copy has the request; none when this start is itself to
// become the running copy.
std::optional<int> handOverToRunningCopy(const QString& socket, const std::optional<remote::Request>& request)
{
    // A plain start while a copy runs shows that copy's window.
    if (const std::optional<int> status = statusOf(remote::handOver(socket, request.value_or(remote::Request{}))))
        return status;
    if (!request)
        return std::nullopt;

    // A command must return: the copy that takes its request runs apart from it, in the tray unless
    // the window was asked for (the clipboard needs an owner that stays).
    if (!platform::prepareDisplay("nuvela"))
        return remote::CouldNotRun;
    const std::optional<qint64> pid = remote::startDetachedCopy(request->action != remote::Action::Show);
    if (pid && remote::waitUntilListening(socket, *pid)) {
        if (const std::optional<int> status = statusOf(remote::handOver(socket, *request)))
            return status;
    }
    say(QStringLiteral("nuvela: Nuvela を起動できませんでした\n"));
    return remote::CouldNotRun;
}

int runAsTheRunningCopy(int argc, char* argv[], const std::optional<QString>& socket, remote::DetachedStart detached)
{
    if (!platform::prepareDisplay("nuvela"))
        return remote::CouldNotRun;
    QApplication app(argc, argv);
    platform::displayReached();
    // The program ends only through the main window's closing or the tray's exit item.
    QApplication::setQuitOnLastWindowClosed(false);
    setUpJapaneseInterface(app);
    QApplication::setWindowIcon(appIcon());

    // Listening comes before the password, so that a second start can bring the password box forward.
    remote::RequestServer server;
    if (socket) {
        switch (server.claim(*socket)) {
        case remote::RequestServer::Claim::AnotherCopyRuns:
            // Another start got there first; the command that started this copy hands over to it.
            if (detached != remote::DetachedStart::No)
                return remote::Done;
            return handOverToRunningCopy(*socket, std::nullopt).value_or(remote::CouldNotRun);
        case remote::RequestServer::Claim::Unavailable:
            say(QStringLiteral("nuvela: ほかの起動からの依頼は受けられません (%1)\n").arg(*socket));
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
    platform::QtClipboard clipboard;
    Form1 form({store, prompts, opener, windows, tray, postalCodes, clipboard});
    RemoteRequests requests(form, prompts);
    QObject::connect(&server, &remote::RequestServer::heldForPassword, &requests,
                     &RemoteRequests::bringPasswordForward);
    QObject::connect(&server, &remote::RequestServer::requestArrived, &requests, &RemoteRequests::handle);
    if (!form.Form_Load(detached == remote::DetachedStart::InTray)) {
        server.refuse();
        return remote::CouldNotRun;
    }
    server.open();
    return QApplication::exec();
}

} // namespace

int main(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const auto parsed = remote::parseCommandLine(arguments, copyTargets(), QString::fromLatin1(config::Version));
    if (const auto* answer = std::get_if<remote::Answer>(&parsed)) {
        say(answer->text, answer->toStandardError);
        return answer->status;
    }
    const std::optional<remote::Request> request = std::get<remote::Invocation>(parsed).request;

    const remote::DetachedStart detached = remote::takeDetachedStart();
    const std::optional<QString> socket = remote::socketPathFor(Store::defaultPath());
    if (!socket && request) {
        say(QStringLiteral("nuvela: 実行時フォルダ (XDG_RUNTIME_DIR) が使えないため、頼めません\n"));
        return remote::CouldNotRun;
    }
    if (socket && detached == remote::DetachedStart::No) {
        if (const std::optional<int> status = handOverToRunningCopy(*socket, request))
            return *status;
    }
    return runAsTheRunningCopy(argc, argv, socket, detached);
}
