#include "Display.h"

#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace nuvela::platform {

namespace {

const char* programNameForMessages = "nuvela";
QtMessageHandler defaultHandler = nullptr;
// While the display connection is made, Qt's own lines are held back: a failure is told in one line.
bool connectingToDisplay = true;
QString firstHeldBackMessage;

bool isSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

// Whether a local X server answers at DISPLAY (":N", ":N.S" or "unix:N"); a display on another
// host is taken as reachable.
bool xServerListening(const char* display)
{
    const char* colon = std::strrchr(display, ':');
    if (!colon || !(colon == display || std::strncmp(display, "unix:", 5) == 0))
        return true;
    const std::string number(colon + 1, std::strcspn(colon + 1, "."));
    const std::string path = "/tmp/.X11-unix/X" + number;
    // X servers listen on the abstract name first, on the file as well.
    for (const bool abstract : {true, false}) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path + (abstract ? 1 : 0), path.c_str(), sizeof address.sun_path - 2);
        const socklen_t length =
            static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + (abstract ? 1 : 0));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return true;
        const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
        ::close(fd);
        if (connected)
            return true;
    }
    return false;
}

// Qt ends the process with abort() when it cannot reach the display; say it in one line instead.
void handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg) {
        if (!connectingToDisplay)
            defaultHandler(type, context, message);
        else if (firstHeldBackMessage.isEmpty())
            firstHeldBackMessage = message.section(QLatin1Char('\n'), 0, 0);
        return;
    }
    QString reason =
        connectingToDisplay && !firstHeldBackMessage.isEmpty() ? firstHeldBackMessage : message.section('\n', 0, 0);
    if (reason.contains(QLatin1String("platform plugin \"wayland\"")))
        reason += QStringLiteral(" (install the package qt6-wayland)");
    std::fprintf(stderr, "%s: cannot start: %s\n", programNameForMessages, qPrintable(reason));
    std::_Exit(1);
}

} // namespace

bool prepareDisplay(const char* programName)
{
    programNameForMessages = programName;
#ifdef Q_OS_LINUX
    const bool platformChosen = isSet("QT_QPA_PLATFORM");
    // On Wayland a client can neither place its window nor keep it above others; XWayland can on
    // most desktops. A DISPLAY left over from an X server that has gone leaves Wayland itself.
    if (!platformChosen && isSet("WAYLAND_DISPLAY") && isSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", xServerListening(std::getenv("DISPLAY")) ? "xcb" : "wayland");
    if (!platformChosen && !isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "%s: no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)\n",
                     programName);
        return false;
    }
#endif
    defaultHandler = qInstallMessageHandler(handleMessage);
    return true;
}

void displayReached()
{
    connectingToDisplay = false;
}

} // namespace nuvela::platform
