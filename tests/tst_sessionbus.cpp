// The session bus: with none given or found, the program neither starts one nor leaves a
// changed environment to the programs it starts; a bus that exists is left to be used.

#include "platform/app/sessionbus.h"

#include <QDBusConnection>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

class tst_SessionBus : public QObject
{
    Q_OBJECT
private slots:
    void aBusThatExistsIsLeftAlone_data();
    void aBusThatExistsIsLeftAlone();
    void withoutABusNoneIsStartedAndNoneLater();
};

void tst_SessionBus::aBusThatExistsIsLeftAlone_data()
{
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<bool>("userBusSocket");
    QTest::newRow("address given") << QByteArray("unix:path=/nonexistent/bus") << false;
    QTest::newRow("user session's socket") << QByteArray() << true;
}

void tst_SessionBus::aBusThatExistsIsLeftAlone()
{
    QFETCH(QByteArray, address);
    QFETCH(bool, userBusSocket);
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(fd >= 0);
    if (userBusSocket) {
        sockaddr_un name {};
        name.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(runtime.filePath("bus"));
        qstrncpy(name.sun_path, path.constData(), sizeof name.sun_path);
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&name), sizeof name), 0);
    }
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    if (address.isEmpty())
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    else
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);

    QVERIFY(!PreventSessionBusAutolaunch());
    QCOMPARE(qgetenv("DBUS_SESSION_BUS_ADDRESS"), address);
    ::close(fd);
}

void tst_SessionBus::withoutABusNoneIsStartedAndNoneLater()
{
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    // libdbus would start a bus through dbus-launch when an X display is set.
    qputenv("DISPLAY", ":99");

    QVERIFY(PreventSessionBusAutolaunch());
    QVERIFY(!qgetenv("DBUS_SESSION_BUS_ADDRESS").isEmpty());
    SettleSessionBus();
    QVERIFY(!qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"));
    QVERIFY(!QDBusConnection::sessionBus().isConnected());

    // A bus that appears afterwards is not reached either: the program asks only once, so no
    // later request (the accessibility bridge's) can start one now that the variable is gone.
    QProcess daemon;
    daemon.start("dbus-daemon",
        {"--session", "--nofork", "--print-address", "--address=unix:path=" + runtime.filePath("later")});
    if (!daemon.waitForStarted())
        QSKIP("dbus-daemon is not installed");
    QVERIFY(daemon.waitForReadyRead());
    const QByteArray address = daemon.readLine().trimmed();
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    QVERIFY(!QDBusConnection::sessionBus().isConnected());
    // The bus itself answers when asked by its address: the refusal above is the program's.
    QVERIFY(QDBusConnection::connectToBus(QString::fromLatin1(address), "probe").isConnected());
    QDBusConnection::disconnectFromBus("probe");
    daemon.terminate();
    QVERIFY(daemon.waitForFinished());
}

QTEST_GUILESS_MAIN(tst_SessionBus)
#include "tst_sessionbus.moc"
