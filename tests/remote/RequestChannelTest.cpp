#include "ChannelModule.h"
#include "RunningCopyLock.h"
#include "SocketPath.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <future>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace nuvela::remote;

namespace {

const Request CopyMail{Action::Copy, "JMail", {}, false, {}, {}};

// The module the program loads, from the build.
const ChannelFunctions& channel()
{
    static ChannelModule module(QStringLiteral(NUVELA_CHANNEL_MODULE_FILE));
    const ChannelFunctions* functions = module.functions();
    if (!functions)
        qFatal("%s", qPrintable(module.error()));
    return *functions;
}

using Result = HandOver::Result;

HandOver handOver(const QString& path, const Request& request)
{
    return channel().handOver(path, request);
}

// The command's side blocks on its answer, as the real command does: it runs beside the event loop.
std::future<HandOver> handOverAside(const QString& path, const Request& request)
{
    return std::async(std::launch::async, [path, request] { return handOver(path, request); });
}

// A running copy's server, and what it was given to handle; it answers at once, with failure if set,
// unless told to keep the answers for later; handling does what it says first.
struct Server {
    int held = 0;
    QList<Request> arrived;
    bool answerLater = false;
    QList<std::function<void(const Reply&)>> unanswered;
    std::optional<QString> failure;
    // What a request done answers with, besides done.
    QString note;
    std::function<void()> handling;
    std::unique_ptr<RequestServer> server =
        channel().newRequestServer({[this] { ++held; }, [this](const Request& request, auto respond) {
                                        arrived.append(request);
                                        if (handling)
                                            handling();
                                        if (answerLater)
                                            unanswered.append(respond);
                                        else if (failure)
                                            respond(Reply{Reply::Failed, *failure});
                                        else
                                            respond(Reply{Reply::Done, note});
                                    }});

    RequestServer* operator->() const { return server.get(); }
    // The connections the copy holds.
    QList<QLocalSocket*> connections() const { return dynamic_cast<QObject&>(*server).findChildren<QLocalSocket*>(); }
};

// A command's end of the socket, in this thread: it can go at any moment the case chooses.
struct Command {
    QLocalSocket socket;

    explicit Command(const QString& path)
    {
        socket.connectToServer(path);
        if (!socket.waitForConnected(1000))
            qFatal("no running copy at %s", qPrintable(path));
    }
    // The next answer, while the running copy's event loop goes on.
    QByteArray answer()
    {
        (void)QTest::qWaitFor([this] { return socket.canReadLine() || socket.state() != QLocalSocket::ConnectedState; },
                        5000);
        return socket.readLine();
    }
};

// A process apart that takes the lock at path and holds it until told to end, ending then without
// letting it go, as a killed copy does.
class LockHolder {
public:
    explicit LockHolder(const QString& socketPath)
    {
        int taken[2];
        int end[2];
        QCOMPARE(::pipe(taken), 0);
        QCOMPARE(::pipe(end), 0);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(taken[0]);
            ::close(end[1]);
            RunningCopyLock lock(socketPath);
            const char answer = lock.take() == RunningCopyLock::Take::Taken ? 't' : 'f';
            (void)!::write(taken[1], &answer, 1);
            char ignored;
            (void)!::read(end[0], &ignored, 1);
            ::_exit(0);
        }
        ::close(taken[1]);
        ::close(end[0]);
        endWrite_ = end[1];
        char answer = 0;
        QCOMPARE(::read(taken[0], &answer, 1), 1);
        ::close(taken[0]);
        took_ = answer == 't';
    }
    ~LockHolder() { endNow(); }

    bool took() const { return took_; }
    void endNow()
    {
        if (pid_ <= 0)
            return;
        ::close(endWrite_);
        ::waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }

private:
    pid_t pid_ = 0;
    int endWrite_ = -1;
    bool took_ = false;
};

bool finished(const std::future<HandOver>& result)
{
    return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// What a killed running copy leaves behind: a socket file that nobody listens at.
void leaveDeadSocket(const QString& path)
{
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(descriptor >= 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = QFile::encodeName(path);
    std::memcpy(address.sun_path, encoded.constData(), encoded.size());
    QCOMPARE(::bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(descriptor);
    QVERIFY(QFile::exists(path));
}

} // namespace

class RequestChannelTest : public QObject {
    Q_OBJECT

    QTemporaryDir runtime_;
    QTemporaryDir stores_;
    QString path_;
    int cases_ = 0;

private slots:
    void initTestCase()
    {
        QVERIFY(runtime_.isValid());
        QVERIFY(stores_.isValid());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()));
    }

    void init()
    {
        // Every case on a store of its own, so that no case meets another's socket.
        const std::optional<QString> path = socketPathFor(stores_.filePath(QString::number(++cases_) + ".conf"));
        QVERIFY(path);
        path_ = *path;
    }

    void requestReachesTheRunningCopy()
    {
        Server server;
        QVERIFY(server->listen(path_));
        server->open();
        auto result = handOverAside(path_, CopyMail);
        QTRY_VERIFY(finished(result));
        QCOMPARE(result.get().result, Result::Done);
        QCOMPARE(server.arrived.size(), 1);
        QCOMPARE(server.arrived.first(), CopyMail);
    }

    // What the copy says of a request reaches the command: why it failed, or a note on one done
    // (what a copy's conversion left out), which the command says and still ends done.
    void answerReachesTheCommand_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("said");
        QTest::newRow("done, with a note") << false
                                           << QStringLiteral("振込用カナで書けない文字を除いてコピーしました: 「髙」「𠮷」");
        QTest::newRow("failed, saying why") << true
                                            << QStringLiteral("コピーした内容を他のアプリケーションに渡せませんでした");
    }

    void answerReachesTheCommand()
    {
        QFETCH(bool, fails);
        QFETCH(QString, said);
        Server server;
        if (fails)
            server.failure = said;
        else
            server.note = said;
        QVERIFY(server->listen(path_));
        server->open();
        auto result = handOverAside(path_, CopyMail);
        QTRY_VERIFY(finished(result));
        const HandOver answered = result.get();
        QCOMPARE(answered.result, fails ? Result::Failed : Result::Done);
        QCOMPARE(answered.reason, said);
        QCOMPARE(answered.runningCopy, qint64(::getpid()));
    }

    // A picker's choice: the command waits for the person, and says what went wrong if anything did.
    void answerComesOnceTheRequestIsDone()
    {
        Server server;
        server.answerLater = true;
        QVERIFY(server->listen(path_));
        server->open();
        auto chosen = handOverAside(path_, Request{Action::Menu, {}, {}, false, {}, "fuzzel --dmenu"});
        auto failed = handOverAside(path_, Request{Action::Menu, {}, {}, true, "ctrl+v", "wofi --dmenu"});
        QTRY_COMPARE(server.unanswered.size(), 2);
        QVERIFY(!finished(chosen) && !finished(failed));

        const QString reason = QStringLiteral("ピッカーは何も選ばずに終わりました (終了ステータス 1)");
        for (qsizetype i = 0; i < server.arrived.size(); ++i) {
            if (server.arrived[i].picker == "fuzzel --dmenu")
                server.unanswered[i](Reply{Reply::Done, {}});
            else
                server.unanswered[i](Reply{Reply::Failed, reason});
        }
        QTRY_VERIFY(finished(chosen) && finished(failed));
        QCOMPARE(chosen.get().result, Result::Done);
        const HandOver said = failed.get();
        QCOMPARE(said.result, Result::Failed);
        QCOMPARE(said.reason, reason);
    }

    // A command that gave up waiting is answered by no one, and nothing breaks.
    void answerToACommandThatIsGone()
    {
        Server server;
        server.answerLater = true;
        QVERIFY(server->listen(path_));
        server->open();
        {
            QLocalSocket command;
            command.connectToServer(path_);
            QVERIFY(command.waitForConnected(1000));
            command.write(encode(Request{Action::Menu, {}, {}, false, {}, "bemenu"}));
            QVERIFY(command.waitForBytesWritten(1000));
            QTRY_COMPARE(server.unanswered.size(), 1);
        }
        QTRY_COMPARE(server.unanswered.size(), 1);
        server.unanswered.first()(Reply{Reply::Done, {}});
        server.answerLater = false;
        auto next = handOverAside(path_, CopyMail);
        QTRY_VERIFY(finished(next));
        QCOMPARE(next.get().result, Result::Done);
    }

    void requestWaitsForThePassword()
    {
        Server server;
        QVERIFY(server->listen(path_));
        auto result = handOverAside(path_, CopyMail);
        QTRY_COMPARE(server.held, 1);
        QVERIFY(!finished(result));
        QCOMPARE(server.arrived.size(), 0);

        server->open();
        QTRY_COMPARE(server.arrived.size(), 1);
        QTRY_VERIFY(finished(result));
        QCOMPARE(result.get().result, Result::Done);
    }

    void refusedPasswordDropsEveryRequest()
    {
        Server server;
        QVERIFY(server->listen(path_));
        auto first = handOverAside(path_, CopyMail);
        auto second = handOverAside(path_, Request{Action::Show, {}, {}, false, {}, {}});
        QTRY_COMPARE(server.held, 2);

        server->refuse();
        QTRY_VERIFY(finished(first) && finished(second));
        QCOMPARE(first.get().result, Result::Refused);
        QCOMPARE(second.get().result, Result::Refused);
        auto late = handOverAside(path_, CopyMail);
        QTRY_VERIFY(finished(late));
        QCOMPARE(late.get().result, Result::Refused);
        QCOMPARE(server.arrived.size(), 0);
    }

    // While a save waits, requests wait for its end as for the password: held, and handled once it is
    // over, unless the password is still being asked or was refused.
    void pausedRequestsWaitForTheResume()
    {
        Server server;
        QVERIFY(server->listen(path_));
        server->open();
        server->pause();
        Command paused(path_);
        paused.socket.write("copy JMail\n");
        QCOMPARE(paused.answer(), QByteArray("held\n"));
        QTRY_COMPARE(server.held, 1);
        QCOMPARE(server.arrived.size(), 0);
        server->resume();
        QCOMPARE(paused.answer(), QByteArray("done\n"));
        QCOMPARE(server.arrived, QList<Request>{CopyMail});
        auto later = handOverAside(path_, CopyMail);
        QTRY_VERIFY(finished(later));
        QCOMPARE(later.get().result, Result::Done);

        Server asking;
        QVERIFY(asking->listen(path_));
        asking->pause();
        asking->resume();
        auto beforePassword = handOverAside(path_, CopyMail);
        QTRY_COMPARE(asking.held, 1);
        asking->pause();
        asking->open();
        QCoreApplication::processEvents();
        QCOMPARE(asking.arrived.size(), 0);
        asking->resume();
        QTRY_VERIFY(finished(beforePassword));
        QCOMPARE(beforePassword.get().result, Result::Done);

        Server refused;
        QVERIFY(refused->listen(path_));
        refused->pause();
        auto toRefuse = handOverAside(path_, CopyMail);
        QTRY_COMPARE(refused.held, 1);
        refused->refuse();
        QTRY_VERIFY(finished(toRefuse));
        QCOMPARE(toRefuse.get().result, Result::Refused);
        QCOMPARE(asking.arrived.size(), 1);
        QCOMPARE(refused.arrived.size(), 0);
    }

    // The first of two starts is the running copy; once it is gone, killed or not, the next one is.
    void oneRunningCopyHoldsTheLock()
    {
        LockHolder first(path_);
        QVERIFY(first.took());
        RunningCopyLock second(path_);
        QVERIFY(second.heldByAnother());
        QCOMPARE(second.take(), RunningCopyLock::Take::HeldByAnother);

        first.endNow();
        QVERIFY(!second.heldByAnother());
        QCOMPARE(second.take(), RunningCopyLock::Take::Taken);
        QVERIFY(!second.heldByAnother());
        LockHolder third(path_);
        QVERIFY(!third.took());
    }

    void lockInAFolderThatCannotHoldItIsUnusable()
    {
        RunningCopyLock lock(runtime_.filePath("no such folder/socket"));
        QCOMPARE(lock.take(), RunningCopyLock::Take::Unusable);
        QVERIFY2(lock.error().contains("no such folder"), qPrintable(lock.error()));
    }

    void programFindsItsModule()
    {
        ChannelModule& shipped = ChannelModule::shipped();
        QVERIFY2(shipped.functions(), qPrintable(shipped.error()));
    }

    void noRunningCopy() { QCOMPARE(handOver(path_, CopyMail).result, Result::NoRunningCopy); }

    void socketOfAKilledCopyNeverBlocks()
    {
        leaveDeadSocket(path_);
        QCOMPARE(handOver(path_, CopyMail).result, Result::NoRunningCopy);
        Server server;
        QVERIFY(server->listen(path_));
        server->open();
        auto result = handOverAside(path_, CopyMail);
        QTRY_VERIFY(finished(result));
        QCOMPARE(result.get().result, Result::Done);
    }

    void socketIsTheUsersAlone()
    {
        Server server;
        QVERIFY(server->listen(path_));
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                          QFile::WriteOther | QFile::ExeOther;
        QCOMPARE(QFile::permissions(path_) & others, QFile::Permissions());
    }

    void garbageIsNoRequest()
    {
        Server server;
        QVERIFY(server->listen(path_));
        server->open();
        QLocalSocket stranger;
        stranger.connectToServer(path_);
        QVERIFY(stranger.waitForConnected(1000));
        stranger.write("copy JMail; rm -rf ~\n");
        QTRY_COMPARE(stranger.state(), QLocalSocket::UnconnectedState);
        QCOMPARE(server.arrived.size(), 0);

        // The copy still takes the next real request.
        auto result = handOverAside(path_, CopyMail);
        QTRY_VERIFY(finished(result));
        QCOMPARE(result.get().result, Result::Done);
    }

    void copyThatEndsLeavesTheCommandToSaySo()
    {
        auto server = std::make_unique<Server>();
        QVERIFY((*server)->listen(path_));
        auto result = handOverAside(path_, CopyMail);
        QTRY_COMPARE(server->held, 1);
        server.reset();
        QTRY_VERIFY(finished(result));
        QCOMPARE(result.get().result, Result::Lost);
    }

    // Taken or held, a request is told so at once; a copy that says nothing within 5 s is stopped or
    // hung, and the command gives up on it, naming it.
    void everyRequestIsAcknowledgedAtOnce()
    {
        Server server;
        QVERIFY(server->listen(path_));
        Command held(path_);
        held.socket.write("copy JMail\n");
        QCOMPARE(held.answer(), QByteArray("held\n"));
        server->open();
        QCOMPARE(held.answer(), QByteArray("done\n"));
        Command taken(path_);
        taken.socket.write("show\n");
        QCOMPARE(taken.answer(), QByteArray("taken\n"));
        QCOMPARE(taken.answer(), QByteArray("done\n"));
    }

    void copyThatTakesNothingIsNotAnswering()
    {
        // A listening socket whose process never gets to it, as a copy under kill -STOP.
        const int stopped = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray encoded = QFile::encodeName(path_);
        std::memcpy(address.sun_path, encoded.constData(), encoded.size());
        QCOMPARE(::bind(stopped, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        QCOMPARE(::listen(stopped, 5), 0);
        QElapsedTimer waited;
        waited.start();
        const HandOver result = handOver(path_, CopyMail);
        QCOMPARE(result.result, Result::NotAnswering);
        QCOMPARE(result.runningCopy, qint64(::getpid()));
        QVERIFY2(waited.elapsed() >= 5000 && waited.elapsed() < 10000, qPrintable(QString::number(waited.elapsed())));
        ::close(stopped);
    }

    // A command that has gone while its request waited for the password has given up on it.
    void requestOfACommandGoneWhileHeldIsDropped()
    {
        Server server;
        QVERIFY(server->listen(path_));
        {
            Command gone(path_);
            gone.socket.write("copy JMail\n");
            QCOMPARE(gone.answer(), QByteArray("held\n"));
        }
        // The copy has seen the command go once it has let go of its connection.
        QTRY_VERIFY(server.connections().isEmpty());
        server->open();
        auto result = handOverAside(path_, Request{Action::Show, {}, {}, false, {}, {}});
        QTRY_VERIFY(finished(result));
        QCOMPARE(result.get().result, Result::Done);
        QCOMPARE(server.arrived, (QList<Request>{Request{Action::Show, {}, {}, false, {}, {}}}));
    }

    // A handler's box runs its own event loop, in which the command may end and its socket go: the
    // copy carries on, and takes the next request.
    void commandGoneWhileItsRequestIsHandled()
    {
        Server server;
        QVERIFY(server->listen(path_));
        server->open();
        auto gone = std::make_unique<Command>(path_);
        server.handling = [&gone, &server] {
            gone.reset();
            // Open until the command's end has reached the copy and its connection is gone.
            QEventLoop box;
            QTimer look;
            const QDeadlineTimer givenUp(std::chrono::seconds(10));
            QObject::connect(&look, &QTimer::timeout, &box, [&] {
                if (server.connections().isEmpty() || givenUp.hasExpired())
                    box.quit();
            });
            look.start(std::chrono::milliseconds(5));
            box.exec();
            QVERIFY(server.connections().isEmpty());
        };
        gone->socket.write("copy JMail\n");
        QTRY_COMPARE(server.arrived.size(), 1);
        QTRY_VERIFY(!gone);
        server.handling = nullptr;
        auto result = handOverAside(path_, CopyMail);
        QTRY_VERIFY(finished(result));
        QCOMPARE(result.get().result, Result::Done);
    }

    void connectionWithoutARequestIsClosed()
    {
        Server server;
        QVERIFY(server->listen(path_));
        server->open();
        Command idle(path_);
        idle.socket.write("copy JMa");
        QElapsedTimer waited;
        waited.start();
        QTRY_VERIFY_WITH_TIMEOUT(idle.socket.state() == QLocalSocket::UnconnectedState, 20000);
        QVERIFY2(waited.elapsed() >= 9000, qPrintable(QString::number(waited.elapsed())));
        QCOMPARE(server.arrived.size(), 0);
    }

    // Out of descriptors, the copy turns the connection away and goes on listening.
    void runningOutOfDescriptorsTurnsOneAwayAndListens()
    {
        Server server;
        QVERIFY(server->listen(path_));
        server->open();
        Command turnedAway(path_);
        rlimit limit{};
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &limit), 0);
        const rlimit before = limit;
        limit.rlim_cur = 256;
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &limit), 0);
        QList<int> taken;
        for (int descriptor; (descriptor = ::open("/dev/null", O_RDONLY)) >= 0;)
            taken.append(descriptor);
        QCOMPARE(errno, EMFILE);
        turnedAway.socket.write("copy JMail\n");
        QTRY_COMPARE(turnedAway.socket.state(), QLocalSocket::UnconnectedState);
        for (int descriptor : taken)
            ::close(descriptor);
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &before), 0);
        QCOMPARE(server.arrived.size(), 0);

        auto result = handOverAside(path_, CopyMail);
        QTRY_VERIFY(finished(result));
        QCOMPARE(result.get().result, Result::Done);
    }

    void oneSocketPerStore()
    {
        const QString store = stores_.filePath("linked/Nuvela.conf");
        QVERIFY(QDir().mkpath(stores_.filePath("linked")));
        QFile file(store);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const QString link = stores_.filePath("link.conf");
        QVERIFY(QFile::link(store, link));
        const QString linkedFolder = stores_.filePath("folder-link");
        QVERIFY(QFile::link(stores_.filePath("linked"), linkedFolder));

        QCOMPARE(socketPathFor(link), socketPathFor(store));
        QCOMPARE(socketPathFor(linkedFolder + "/Nuvela.conf"), socketPathFor(store));
        // A store not written yet is still one store, whichever way its folder is named.
        QCOMPARE(socketPathFor(linkedFolder + "/new.conf"), socketPathFor(stores_.filePath("linked/new.conf")));
        QVERIFY(socketPathFor(stores_.filePath("other.conf")) != socketPathFor(store));
        QVERIFY(socketPathFor(store)->startsWith(runtime_.path() + "/"));
    }
};

QTEST_GUILESS_MAIN(RequestChannelTest)
#include "RequestChannelTest.moc"
