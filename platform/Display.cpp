#include "Display.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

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
    const QString reason =
        connectingToDisplay && !firstHeldBackMessage.isEmpty() ? firstHeldBackMessage : message.section('\n', 0, 0);
    std::fprintf(stderr, "%s: cannot start: %s\n", programNameForMessages, qPrintable(reason));
    std::_Exit(1);
}

} // namespace

bool prepareDisplay(const char* programName)
{
    programNameForMessages = programName;
#ifdef Q_OS_LINUX
    const bool platformChosen = isSet("QT_QPA_PLATFORM");
    // On Wayland a client can neither place its window nor keep it above others, and a hidden
    // window cannot set the clipboard; XWayland can do all three.
    if (!platformChosen && isSet("WAYLAND_DISPLAY") && isSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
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
