#include "PrimarySelectionLoan.h"
#include "XcbReplies.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include <csignal>
#include <string>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

using namespace nuvela::platform;

namespace {

// Another program on the display, which pastes PRIMARY as GTK does: it asks for the forms it knows
// one after another until one is given.
class Requestor {
public:
    Requestor()
        : connection_(xcb_connect(nullptr, nullptr))
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        window_ = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        property_ = atomNamed(connection_, "NUVELA_PASTED");
        xcb_flush(connection_);
    }
    ~Requestor() { xcb_disconnect(connection_); }

    xcb_window_t window() const { return window_; }

    // PRIMARY's text in that form; none when the owner refused it.
    std::optional<QByteArray> paste(const QByteArray& form)
    {
        xcb_convert_selection(connection_, window_, XCB_ATOM_PRIMARY, atomNamed(connection_, form), property_,
                              XCB_CURRENT_TIME);
        xcb_flush(connection_);
        std::optional<xcb_atom_t> answered;
        // The owner is this process: its event loop runs while the answer is awaited.
        [&] {
            QTRY_VERIFY_WITH_TIMEOUT(
                [&] {
                    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                        if ((event->response_type & 0x7f) == XCB_SELECTION_NOTIFY)
                            answered = reinterpret_cast<xcb_selection_notify_event_t*>(event)->property;
                        std::free(event);
                    }
                    return answered.has_value();
                }(),
                5000);
        }();
        if (!answered || *answered == XCB_ATOM_NONE)
            return std::nullopt;
        const XcbReply<xcb_get_property_reply_t> value(xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 1, window_, property_, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
            nullptr));
        if (!value)
            return std::nullopt;
        return QByteArray(static_cast<const char*>(xcb_get_property_value(value.get())),
                          xcb_get_property_value_length(value.get()));
    }

private:
    xcb_connection_t* connection_;
    xcb_window_t window_ = XCB_NONE;
    xcb_atom_t property_ = XCB_ATOM_NONE;
};

} // namespace

class PrimarySelectionLoanTest : public QObject {
    Q_OBJECT

private slots:
    // The loan lasts until the text itself has been fetched, whatever the program asked for before.
    void lastsUntilTheTextIsFetched()
    {
        QGuiApplication::clipboard()->setText(QStringLiteral("selected before"), QClipboard::Selection);
        Requestor terminal;
        const std::unique_ptr<PrimarySelectionLoan> loan =
            PrimarySelectionLoan::lend(QStringLiteral("lent"), terminal.window());
        QVERIFY(loan);
        QSignalSpy ended(loan.get(), &PrimarySelectionLoan::ended);

        // Qt gives nothing in these forms, and the program asks again.
        for (const char* form : {"COMPOUND_TEXT", "text/plain;charset=utf-8"})
            QVERIFY(terminal.paste(form).value_or(QByteArray()).isEmpty());
        QCOMPARE(terminal.paste("UTF8_STRING"), QByteArray("lent"));
        QTRY_COMPARE(ended.size(), 1);
        QCOMPARE(QGuiApplication::clipboard()->text(QClipboard::Selection), QStringLiteral("selected before"));
    }
};

// On an X server of its own, which picks a free display and says which.
int main(int argc, char* argv[])
{
    int ends[2];
    if (::pipe(ends) != 0)
        return 1;
    const pid_t server = ::fork();
    if (server == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::close(ends[0]);
        const std::string fd = std::to_string(ends[1]);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", nullptr);
        ::_exit(127);
    }
    ::close(ends[1]);
    std::string number;
    char c = 0;
    while (::read(ends[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(ends[0]);
    int status = 1;
    if (!number.empty()) {
        ::setenv("DISPLAY", (":" + number).c_str(), 1);
        QGuiApplication app(argc, argv);
        PrimarySelectionLoanTest test;
        status = QTest::qExec(&test, argc, argv);
    }
    ::kill(server, SIGTERM);
    ::waitpid(server, nullptr, 0);
    return status;
}

#include "PrimarySelectionLoanTest.moc"
