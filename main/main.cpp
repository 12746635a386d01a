#include "CommandLine.h"
#include "Display.h"
#include "FieldTable.h"
#include "HandOver.h"
#include "NuvelaConfig.h"
#include "RunningCopy.h"
#include "SocketPath.h"
#include "Store.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

#include <dlfcn.h>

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

// The window's code is loaded only now: a command handed to a running copy never pays for it.
int runAsTheRunningCopy(int argc, char* argv[], const std::optional<QString>& socket, remote::DetachedStart detached)
{
    const QString module = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath() +
                           QLatin1Char('/') + QString::fromLatin1(config::WindowModuleFromProgram);
    void* library = dlopen(QFile::encodeName(module).constData(), RTLD_LAZY | RTLD_LOCAL);
    auto run = library ? reinterpret_cast<NuvelaRunAsRunningCopy>(dlsym(library, "nuvelaRunAsRunningCopy")) : nullptr;
    if (!run) {
        say(QStringLiteral("nuvela: 起動できません: %1\n").arg(QString::fromLocal8Bit(dlerror())));
        return remote::CouldNotRun;
    }
    const QByteArray socketPath = socket ? QFile::encodeName(*socket) : QByteArray();
    const int status = run(argc, argv, socket ? socketPath.constData() : nullptr, detached);
    // The module stays loaded: Qt's own ending may still run code of it.
    if (status == NuvelaHandOverInstead)
        return handOverToRunningCopy(*socket, std::nullopt).value_or(remote::CouldNotRun);
    return status;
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
