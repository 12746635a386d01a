#include "AppIcon.h"
#include "ChannelModule.h"
#include "CommandLine.h"
#include "CopyTargets.h"
#include "DetachedStart.h"
#include "DesktopInputService.h"
#include "Display.h"
#include "FillSequence.h"
#include "FormFill.h"
#include "GlobalKeys.h"
#include "MainWindow.h"
#include "JapaneseInterface.h"
#include "NuvelaConfig.h"
#include "PasteWatch.h"
#include "PostalDirectory.h"
#include "QtClipboard.h"
#include "QtDesktopOpener.h"
#include "QtPrompts.h"
#include "QtTrayControl.h"
#include "QtWindowSystem.h"
#include "RemoteRequests.h"
#include "RequestChannel.h"
#include "RunningCopyLock.h"
#include "SocketPath.h"
#include "Store.h"
#include "StoredProfileChoice.h"
#include "VCardExport.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QScopeGuard>
#include <QThread>

#include <cstdio>

namespace {

using namespace nuvela;

void say(const QString& text, bool toStandardError = true)
{
    std::fputs(text.toLocal8Bit().constData(), toStandardError ? stderr : stdout);
}

void sayNotAnswering(qint64 runningCopy)
{
    say(QStringLiteral("nuvela: 動いている Nuvela (プロセス番号 %1) が応答しません\n").arg(runningCopy));
}

// The status to end with, when the hand-over is the command's end.
std::optional<int> statusOf(const remote::HandOver& handOver, remote::RunningCopyLock& lock)
{
    using Result = remote::HandOver::Result;
    switch (handOver.result) {
    case Result::Done:
        if (!handOver.reason.isEmpty())
            say(QStringLiteral("nuvela: %1\n").arg(handOver.reason));
        return remote::Done;
    case Result::Refused:
        say(QStringLiteral("nuvela: 起動時のパスワードが違うため、頼めませんでした\n"));
        return remote::CouldNotRun;
    case Result::Failed:
        say(QStringLiteral("nuvela: %1\n").arg(handOver.reason));
        return remote::CouldNotRun;
    case Result::NotAnswering:
        sayNotAnswering(handOver.runningCopy);
        return remote::CouldNotRun;
    case Result::Lost:
        // A copy that has run out of descriptors turns connections away and goes on.
        if (lock.heldByAnother())
            say(QStringLiteral("nuvela: 動いている Nuvela が依頼を受け付けませんでした\n"));
        else
            say(QStringLiteral("nuvela: 動いている Nuvela が途中で終わりました\n"));
        return remote::CouldNotRun;
    case Result::NoRunningCopy:
        break;
    }
    return std::nullopt;
}

// The status to end with once the running copy has the request; none when this plain start is itself
// to become the running copy, which it then is: it holds lock.
std::optional<int> handOverToRunningCopy(const QString& socket, const std::optional<remote::Request>& request,
                                         remote::RunningCopyLock& lock)
{
    remote::ChannelModule& module = remote::ChannelModule::shipped();
    const remote::ChannelFunctions* channel = module.functions();
    if (!channel) {
        say(QStringLiteral("nuvela: 動いている Nuvela に頼めません (%1)\n").arg(module.error()));
        return remote::CouldNotRun;
    }
    // A copy that holds the lock listens once its window is up, or before it asks for its password;
    // until then a start waits. A command must return: without a running copy, the one that takes
    // its request runs apart from it, in the tray unless the window was asked for (the clipboard
    // needs an owner that stays).
    std::unique_ptr<remote::DetachedCopy> started;
    const auto giveUp = [&](int status) {
        // A copy this command started and cannot reach must not stay hidden.
        if (started && remote::processRuns(started->pid()))
            started->end();
        return status;
    };
    const QDeadlineTimer deadline(std::chrono::seconds(30));
    while (!deadline.hasExpired()) {
        // A link or a file left at the socket's path leads nowhere of ours: the copy that takes the
        // lock puts its socket in its place, and until then nothing is reached through it.
        const std::optional<remote::SomethingElse> other = remote::somethingElseAt(socket);
        if (other && (other->isFolder || lock.heldByAnother())) {
            say(QStringLiteral("nuvela: 動いている Nuvela に頼めません (%1)\n").arg(other->reason));
            return giveUp(remote::CouldNotRun);
        }
        // A plain start while a copy runs shows that copy's window.
        const remote::HandOver handOver = other ? remote::HandOver{remote::HandOver::Result::NoRunningCopy, {}}
                                                : channel->handOver(socket, request.value_or(remote::Request{}));
        if (const std::optional<int> status = statusOf(handOver, lock))
            return handOver.result == remote::HandOver::Result::NotAnswering ? giveUp(*status) : *status;
        if (!lock.usable()) {
            say(QStringLiteral("nuvela: 動いている Nuvela があるか確かめられないため、頼めません (%1)\n")
                    .arg(lock.error()));
            return giveUp(remote::CouldNotRun);
        }
        if (const qint64 holder = lock.holder()) {
            // Stopped before it listens, it never will.
            if (remote::processStopped(holder)) {
                sayNotAnswering(holder);
                return giveUp(remote::CouldNotRun);
            }
        } else if (!request) {
            if (lock.take() == remote::RunningCopyLock::Take::Taken)
                return std::nullopt;
        } else if (!started) {
            if (!platform::prepareDisplay("nuvela"))
                return remote::CouldNotRun;
            started = remote::DetachedCopy::start(request->action != remote::Action::Show);
            if (!started)
                break;
        } else if (!remote::processRuns(started->pid())) {
            break;
        }
        if (started)
            started->said();
        QThread::msleep(5);
    }
    // What kept the copy from running, in its own words.
    if (started)
        say(QString::fromLocal8Bit(started->said()));
    if (const qint64 holder = lock.holder(); holder && (!started || holder != started->pid()))
        sayNotAnswering(holder);
    else
        say(QStringLiteral("nuvela: Nuvela を起動できませんでした\n"));
    return giveUp(remote::CouldNotRun);
}

// The running copy ends as its own exit item ends it, the save question first where it asks; done
// once it has ended. Nothing to end, nothing is started.
int quitRunningCopy(const QString& socket, const remote::Request& request, remote::RunningCopyLock& lock)
{
    if (!lock.heldByAnother())
        return remote::Done;
    remote::ChannelModule& module = remote::ChannelModule::shipped();
    const remote::ChannelFunctions* channel = module.functions();
    if (!channel) {
        say(QStringLiteral("nuvela: 動いている Nuvela に頼めません (%1)\n").arg(module.error()));
        return remote::CouldNotRun;
    }
    const remote::HandOver handOver = channel->handOver(socket, request);
    using Result = remote::HandOver::Result;
    if (handOver.result == Result::Failed) {
        say(QStringLiteral("nuvela: %1\n").arg(handOver.reason));
        return remote::CouldNotRun;
    }
    if (handOver.result == Result::NotAnswering) {
        sayNotAnswering(handOver.runningCopy);
        return remote::CouldNotRun;
    }
    // Done, or the connection ended with the copy: done once its lock is free, which the system
    // frees with its process.
    const QDeadlineTimer deadline(std::chrono::seconds(10));
    while (lock.heldByAnother() && !deadline.hasExpired())
        QThread::msleep(5);
    if (lock.heldByAnother()) {
        say(QStringLiteral("nuvela: 動いている Nuvela (プロセス番号 %1) が終わりません\n").arg(lock.holder()));
        return remote::CouldNotRun;
    }
    return remote::Done;
}

// The fill sequences' names as the command line takes them, one a line, for people and for shell
// completion; read from the store alone, without a display.
int listFills()
{
    const Store store;
    QString names;
    for (const fill::FillSequence& sequence : fill::readSequences(store))
        names += sequence.name + QLatin1Char('\n');
    say(names, false);
    return remote::Done;
}

// An unknown name is a mistake on the command line, a broken sequence one that cannot run: both are
// said before anything starts. The running copy looks again when it fills.
std::optional<int> checkFillName(const QString& name)
{
    const Store store;
    const QList<fill::FillSequence> sequences = fill::readSequences(store);
    const std::optional<fill::FillSequence> sequence = fill::sequenceNamed(sequences, name);
    if (!sequence) {
        QStringList names;
        for (const fill::FillSequence& known : sequences)
            names.append(known.name);
        say(QStringLiteral("nuvela: 不明な手順です: %1。使えるのは %2\n").arg(name, names.join(QStringLiteral(", "))));
        return remote::UsageError;
    }
    if (sequence->isBroken()) {
        say(QStringLiteral("nuvela: 手順「%1」は壊れているため入力しません: %2 (nuvela --fill-setup で直せます)\n")
                .arg(name, sequence->problem));
        return remote::CouldNotRun;
    }
    return std::nullopt;
}

// socket: where this copy listens for later starts, as the holder of the running copy's lock; none
// when it cannot.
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

    Store store;
    platform::QtPrompts prompts;
    platform::QtDesktopOpener opener;
    platform::QtWindowSystem windows;
    platform::QtTrayControl tray(appIcon());
    postal::PostalDirectory postalCodes(postal::PostalDirectory::shippedFilePath());
    platform::QtClipboard clipboard;
    MainWindow form({store, prompts, opener, windows, tray, postalCodes, clipboard});
    platform::DesktopInputService input;
    const std::unique_ptr<platform::PasteWatch> pasteWatch = platform::PasteWatch::forThisDesktop();
    FormFill fill(input, clipboard, pasteWatch.get(), store);
    RemoteRequests requests(form, input, prompts, &fill);
    // Bound once the window is loaded, its password accepted: the keys' requests need it.
    GlobalKeys globalKeys(requests, store, prompts);
    QObject::connect(&form, &MainWindow::loaded, &globalKeys, &GlobalKeys::bind);
    std::optional<RequestChannel> channel;
    // A request must not act in the middle of a save whose wait runs the event loop.
    store.setSaveWaitListener([&channel](bool waiting) {
        if (channel)
            channel->saveWaits(waiting);
    });
    const auto unhook = qScopeGuard([&store] { store.setSaveWaitListener(nullptr); });
    if (socket) {
        channel.emplace(*socket, requests);
        QObject::connect(&form, &MainWindow::askingStartupPassword, &*channel, &RequestChannel::listen);
        // Before any notice of the load that waits for the person.
        QObject::connect(&form, &MainWindow::loaded, &*channel, [&channel, &form] {
            channel->open();
            channel->listenOnceOnScreen(form);
        });
        // The command that started this copy waits for it to listen, and a copy it cannot reach
        // must not run.
        if (detached != remote::DetachedStart::No) {
            if (!channel->listen())
                return remote::CouldNotRun;
            remote::letGoOfTheCommand();
        }
    }
    if (!form.load(detached == remote::DetachedStart::InTray)) {
        if (channel)
            channel->refuse();
        return remote::CouldNotRun;
    }
    return QApplication::exec();
}

} // namespace

int main(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const auto parsed = remote::parseCommandLine(arguments, remote::copyTargets(), QString::fromLatin1(config::Version));
    if (const auto* answer = std::get_if<remote::Answer>(&parsed)) {
        say(answer->text, answer->toStandardError);
        return answer->status;
    }
    const remote::Invocation& invocation = std::get<remote::Invocation>(parsed);
    if (invocation.vCardExport)
        return exportVCard(*invocation.vCardExport);
    if (invocation.listFills)
        return listFills();
    std::optional<remote::Request> request = invocation.request;
    if (!invocation.profile.isEmpty()) {
        Store store;
        const std::variant<int, QString> chosen = chooseStoredProfile(store, invocation.profile);
        if (const QString* problem = std::get_if<QString>(&chosen)) {
            say(QStringLiteral("nuvela: %1 (使い方は nuvela --help)\n").arg(*problem));
            return remote::UsageError;
        }
        request->profile = std::get<int>(chosen);
    }
    if (request && request->action == remote::Action::Fill) {
        if (const std::optional<int> status = checkFillName(request->sequence))
            return *status;
    }

    const remote::DetachedStart detached = remote::takeDetachedStart();
    const std::optional<QString> socket = remote::socketPathFor(Store::defaultPath());
    if (!socket && request) {
        say(QStringLiteral("nuvela: 実行時フォルダ (XDG_RUNTIME_DIR) が使えないため、頼めません\n"));
        return remote::CouldNotRun;
    }
    if (!socket)
        return runAsTheRunningCopy(argc, argv, std::nullopt, detached);

    // Held for as long as this copy runs, if it becomes the running copy.
    remote::RunningCopyLock lock(*socket);
    if (detached != remote::DetachedStart::No || !request) {
        // A copy that later starts could not reach, or whose lock they could not see, would be a
        // second running copy of the store.
        if (const std::optional<remote::SomethingElse> other = remote::somethingElseAt(*socket);
            other && other->isFolder) {
            say(QStringLiteral("nuvela: ほかの起動から届かないため、起動しません (%1)\n").arg(other->reason));
            return remote::CouldNotRun;
        }
        switch (lock.take()) {
        case remote::RunningCopyLock::Take::Taken:
            return runAsTheRunningCopy(argc, argv, socket, detached);
        case remote::RunningCopyLock::Take::Unusable:
            say(QStringLiteral("nuvela: ほかに動いている Nuvela があるか確かめられないため、起動しません (%1)\n")
                    .arg(lock.error()));
            return remote::CouldNotRun;
        case remote::RunningCopyLock::Take::HeldByAnother:
            // Another start got there first; the command that started this copy hands over to it.
            if (detached != remote::DetachedStart::No)
                return remote::Done;
            break;
        }
    }
    const std::optional<int> status = [&] {
        // For the channel's module; a hand-over opens no display.
        const QCoreApplication command(argc, argv);
        if (request && request->action == remote::Action::Quit)
            return std::optional<int>(quitRunningCopy(*socket, *request, lock));
        return handOverToRunningCopy(*socket, request, lock);
    }();
    if (status)
        return *status;
    return runAsTheRunningCopy(argc, argv, socket, detached);
}
