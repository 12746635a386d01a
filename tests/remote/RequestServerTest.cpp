#include "RequestServer.h"
#include "HandOver.h"
#include "SocketPath.h"

#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <future>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace nuvela::remote;

Q_DECLARE_METATYPE(nuvela::remote::Request)

namespace {

const Request CopyMail{Action::Copy, "JMail", {}, false, {}};

// The command's side blocks on its answer, as the real command does: it runs beside the event loop.
std::future<HandOverResult> handOverAside(const QString& path, const Request& request)
{
    return std::async(std::launch::async, [path, request] { return handOver(path, request); });
}

bool finished(const std::future<HandOverResult>& result)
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

class RequestServerTest : public QObject {
    Q_OBJECT

    QTemporaryDir runtime_;
    QTemporaryDir stores_;
    QString path_;
    int cases_ = 0;

private slots:
    void initTestCase()
    {
        qRegisterMetaType<Request>();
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
        RequestServer server;
        QCOMPARE(server.claim(path_), RequestServer::Claim::Listening);
        server.open();
        QSignalSpy arrived(&server, &RequestServer::requestArrived);
        auto result = handOverAside(path_, CopyMail);
        QTRY_VERIFY(finished(result));
        QCOMPARE(result.get(), HandOverResult::Done);
        QCOMPARE(arrived.size(), 1);
        QCOMPARE(arrived.first().first().value<Request>(), CopyMail);
    }

    void requestWaitsForThePassword()
    {
        RequestServer server;
        QCOMPARE(server.claim(path_), RequestServer::Claim::Listening);
        QSignalSpy held(&server, &RequestServer::heldForPassword);
        QSignalSpy arrived(&server, &RequestServer::requestArrived);
        auto result = handOverAside(path_, CopyMail);
        QTRY_COMPARE(held.size(), 1);
        QVERIFY(!finished(result));
        QCOMPARE(arrived.size(), 0);

        server.open();
        QCOMPARE(arrived.size(), 1);
        QTRY_VERIFY(finished(result));
        QCOMPARE(result.get(), HandOverResult::Done);
    }

    void refusedPasswordDropsEveryRequest()
    {
        RequestServer server;
        QCOMPARE(server.claim(path_), RequestServer::Claim::Listening);
        QSignalSpy held(&server, &RequestServer::heldForPassword);
        QSignalSpy arrived(&server, &RequestServer::requestArrived);
        auto first = handOverAside(path_, CopyMail);
        auto second = handOverAside(path_, Request{Action::Show, {}, {}, false, {}});
        QTRY_COMPARE(held.size(), 2);

        server.refuse();
        QTRY_VERIFY(finished(first) && finished(second));
        QCOMPARE(first.get(), HandOverResult::Refused);
        QCOMPARE(second.get(), HandOverResult::Refused);
        auto late = handOverAside(path_, CopyMail);
        QTRY_VERIFY(finished(late));
        QCOMPARE(late.get(), HandOverResult::Refused);
        QCOMPARE(arrived.size(), 0);
    }

    void secondCopyFindsTheFirst()
    {
        RequestServer first;
        QCOMPARE(first.claim(path_), RequestServer::Claim::Listening);
        RequestServer second;
        QCOMPARE(second.claim(path_), RequestServer::Claim::AnotherCopyRuns);
    }

    void noRunningCopy() { QCOMPARE(handOver(path_, CopyMail), HandOverResult::NoRunningCopy); }

    void socketOfAKilledCopyNeverBlocks()
    {
        leaveDeadSocket(path_);
        QCOMPARE(handOver(path_, CopyMail), HandOverResult::NoRunningCopy);
        RequestServer server;
        QCOMPARE(server.claim(path_), RequestServer::Claim::Listening);
        server.open();
        auto result = handOverAside(path_, CopyMail);
        QTRY_VERIFY(finished(result));
        QCOMPARE(result.get(), HandOverResult::Done);
    }

    void socketIsTheUsersAlone()
    {
        RequestServer server;
        QCOMPARE(server.claim(path_), RequestServer::Claim::Listening);
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                          QFile::WriteOther | QFile::ExeOther;
        QCOMPARE(QFile::permissions(path_) & others, QFile::Permissions());
    }

    void garbageIsNoRequest()
    {
        RequestServer server;
        QCOMPARE(server.claim(path_), RequestServer::Claim::Listening);
        server.open();
        QSignalSpy arrived(&server, &RequestServer::requestArrived);
        QLocalSocket stranger;
        stranger.connectToServer(path_);
        QVERIFY(stranger.waitForConnected(1000));
        stranger.write("copy JMail; rm -rf ~\n");
        QTRY_COMPARE(stranger.state(), QLocalSocket::UnconnectedState);
        QCOMPARE(arrived.size(), 0);

        // The copy still takes the next real request.
        auto result = handOverAside(path_, CopyMail);
        QTRY_VERIFY(finished(result));
        QCOMPARE(result.get(), HandOverResult::Done);
    }

    void copyThatEndsLeavesTheCommandToSaySo()
    {
        auto server = std::make_unique<RequestServer>();
        QCOMPARE(server->claim(path_), RequestServer::Claim::Listening);
        QSignalSpy held(server.get(), &RequestServer::heldForPassword);
        auto result = handOverAside(path_, CopyMail);
        QTRY_COMPARE(held.size(), 1);
        server.reset();
        QTRY_VERIFY(finished(result));
        QCOMPARE(result.get(), HandOverResult::Lost);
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

QTEST_GUILESS_MAIN(RequestServerTest)
#include "RequestServerTest.moc"
