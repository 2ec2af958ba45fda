// Tests of the checks made before Qt starts: the platform chosen and whether its display answers.
#include "start/displaycheck.h"
#include "start/platformplugins.h"

#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <arpa/inet.h>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    void displayIsCheckedBeforeQt_data();
    void displayIsCheckedBeforeQt();
    void busIsAskedUnderTheSameDeadline_data();
    void busIsAskedUnderTheSameDeadline();
};

namespace {

// Sets the four variables the choice reads for the length of one test row.
class Environment
{
public:
    Environment(const QByteArray& display, const QByteArray& wayland, const QByteArray& runtime,
        const QByteArray& platform)
    {
        for (const char* name : names)
            m_saved.append(qgetenv(name));
        set("DISPLAY", display);
        set("WAYLAND_DISPLAY", wayland);
        set("XDG_RUNTIME_DIR", runtime);
        set("QT_QPA_PLATFORM", platform);
    }
    ~Environment()
    {
        for (int i = 0; i < 4; ++i)
            set(names[i], m_saved[i]);
    }

private:
    static void set(const char* name, const QByteArray& value)
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    static constexpr const char* names[]
        = { "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "QT_QPA_PLATFORM" };
    QList<QByteArray> m_saved;
};

// A Unix socket that takes connections, as a compositor's does.
int listenAt(const QString& path)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = path.toLocal8Bit();
    std::memcpy(address.sun_path, bytes.constData(), std::size_t(bytes.size()) + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    ::listen(fd, 4);
    return fd;
}

// A compositor at a socket in the runtime folder that answers each client's first round trip
// (a sync request of 12 bytes) with the callback's done event, until it is destroyed.
class Compositor
{
public:
    explicit Compositor(const QString& path)
        : m_fd(listenAt(path))
        , m_thread([this] { serve(); })
    { }
    ~Compositor()
    {
        ::shutdown(m_fd, SHUT_RDWR);
        m_thread.join();
        ::close(m_fd);
    }
    Compositor(const Compositor&) = delete;
    Compositor& operator=(const Compositor&) = delete;

private:
    void serve() const
    {
        for (int client; (client = ::accept(m_fd, nullptr, nullptr)) >= 0; ::close(client)) {
            std::array<std::uint32_t, 3> sync {};
            if (::recv(client, sync.data(), sizeof(sync), MSG_WAITALL) != sizeof(sync))
                continue;
            const std::array<std::uint32_t, 3> done { sync[2], 12u << 16, 1 };
            [[maybe_unused]] const ssize_t sent = ::send(client, done.data(), sizeof(done), 0);
        }
    }

    int m_fd;
    std::thread m_thread;
};

// An X display's TCP port that takes connections and never answers, as a stopped X server's
// does; its name is empty where no port of displays 150 to 249 is free.
class SilentXDisplay
{
public:
    SilentXDisplay()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        for (int number = 150; number < 250 && m_name.isEmpty(); ++number) {
            sockaddr_in address {};
            address.sin_family = AF_INET;
            address.sin_port = htons(std::uint16_t(6000 + number));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0
                && ::listen(m_fd, 4) == 0)
                m_name = "127.0.0.1:" + QByteArray::number(number);
        }
    }
    ~SilentXDisplay() { ::close(m_fd); }
    SilentXDisplay(const SilentXDisplay&) = delete;
    SilentXDisplay& operator=(const SilentXDisplay&) = delete;
    const QByteArray& name() const { return m_name; }

private:
    int m_fd = -1;
    QByteArray m_name;
};

// Not more than the unit tests care to wait for a display that never answers.
constexpr std::chrono::milliseconds shortDeadline { 200 };

// A system with the build's packages alone has no Wayland plugin, and then rightly refuses the
// rows that reach a compositor.
bool waylandMissing(bool reachable, const QByteArray& asked, const QByteArray& platform)
{
    const std::vector<std::string> plugins = start::platformsQtHas({});
    return reachable && (asked == "wayland" || platform.contains("wayland"))
        && std::find(plugins.begin(), plugins.end(), "wayland") == plugins.end();
}

// The choice for a row's environment and command line, beside a live and a silent compositor
// in a runtime folder of its own.
start::PlatformChoice chooseFor(const QByteArray& display, const QByteArray& wayland,
    const QByteArray& platform, QByteArrayList arguments, bool askBus)
{
    QTemporaryDir runtime;
    const Compositor compositor(runtime.filePath(QStringLiteral("live")));
    const int silent = listenAt(runtime.filePath(QStringLiteral("silent")));
    const Environment environment(display, wayland, runtime.path().toLocal8Bit(), platform);
    arguments.prepend("sortbild");
    std::vector<char*> argv;
    for (QByteArray& a : arguments)
        argv.push_back(a.data());
    start::PlatformChoice choice
        = start::choosePlatform(int(argv.size()), argv.data(), shortDeadline, askBus);
    ::close(silent);
    return choice;
}

} // namespace

void TestPlatform::displayIsCheckedBeforeQt_data()
{
    QTest::addColumn<QByteArray>("display");
    // In the runtime folder, "live" is a compositor's socket, "silent" one that never answers.
    QTest::addColumn<QByteArray>("wayland");
    QTest::addColumn<QByteArray>("platform"); // QT_QPA_PLATFORM
    QTest::addColumn<QByteArrayList>("arguments"); // on the command line
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<QByteArray>("asked"); // what Qt is asked for

    const QByteArray none;
    QTest::newRow("nothing set") << none << none << none << QByteArrayList() << false << none;
    QTest::newRow("empty DISPLAY")
        << QByteArray("") << none << none << QByteArrayList() << false << none;
    QTest::newRow("no X server at :4242")
        << QByteArray(":4242") << none << none << QByteArrayList() << false << none;
    QTest::newRow("malformed DISPLAY")
        << QByteArray("no display") << none << none << QByteArrayList() << false << none;
    QTest::newRow("Wayland socket with no compositor")
        << none << QByteArray("wayland-77") << none << QByteArrayList() << false << none;
    QTest::newRow("neither X nor Wayland there") << QByteArray(":4242") << QByteArray("wayland-77")
                                                 << none << QByteArrayList() << false << none;
    QTest::newRow("only a compositor: Wayland")
        << none << QByteArray("live") << none << QByteArrayList() << true << QByteArray("wayland");
    QTest::newRow("xcb chosen, X not there")
        << QByteArray(":4242") << QByteArray("live") << QByteArray("xcb") << QByteArrayList()
        << false << none;
    QTest::newRow("offscreen chosen in the environment")
        << none << none << QByteArray("offscreen") << QByteArrayList() << true << none;
    QTest::newRow("offscreen chosen on the command line")
        << none << none << none << QByteArrayList { "-platform", "offscreen" } << true << none;
    QTest::newRow("command line over the environment")
        << none << none << QByteArray("offscreen") << QByteArrayList { "--platform", "xcb" }
        << false << none;
    QTest::newRow("a list falls back to its second entry")
        << QByteArray(":4242") << QByteArray("live") << QByteArray("xcb;wayland")
        << QByteArrayList() << true << none;
    QTest::newRow("a compositor that never answers")
        << none << QByteArray("silent") << none << QByteArrayList() << false << none;
    QTest::newRow("Wayland chosen, its compositor never answers")
        << none << QByteArray("silent") << QByteArray("wayland") << QByteArrayList() << false
        << none;
    QTest::newRow("a platform Qt does not have")
        << none << QByteArray("live") << QByteArray("garbage") << QByteArrayList() << false << none;
    QTest::newRow("a platform name in capitals")
        << none << none << QByteArray("OffScreen") << QByteArrayList() << true << none;
    QTest::newRow("a platform with a screen device of its own")
        << none << QByteArray("live") << none << QByteArrayList { "-platform", "eglfs" } << false
        << none;
    QTest::newRow("-display names no server, Wayland there")
        << none << QByteArray("live") << QByteArray("xcb") << QByteArrayList { "-display", ":4242" }
        << false << none;
}

void TestPlatform::displayIsCheckedBeforeQt()
{
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, wayland);
    QFETCH(QByteArray, platform);
    QFETCH(QByteArrayList, arguments);
    QFETCH(bool, reachable);
    QFETCH(QByteArray, asked);
    if (waylandMissing(reachable, asked, platform))
        QSKIP("this Qt has no Wayland platform plugin (Debian's qt6-wayland)");
    const start::PlatformChoice choice = chooseFor(display, wayland, platform, arguments, false);

    QCOMPARE(choice.reachable, reachable);
    QCOMPARE(QByteArray::fromStdString(choice.platform), asked);
    // One plain sentence, or none.
    QCOMPARE(choice.problem.empty(), reachable);
    QCOMPARE(std::count(choice.problem.begin(), choice.problem.end(), '.'), reachable ? 0 : 1);
}

// With no session bus named, $DISPLAY is asked whether one was autolaunched there, and a
// silent $DISPLAY held the start for ever whatever the platform or display in use. Here
// "silent" as DISPLAY or -display stands for an X display that takes connections and never
// answers; every row returns by the deadline with no bus found.
void TestPlatform::busIsAskedUnderTheSameDeadline_data()
{
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("wayland");
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<QByteArrayList>("arguments");
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<QByteArray>("asked");

    const QByteArray none;
    const QByteArray silent("silent");
    QTest::newRow("DISPLAY silent, offscreen chosen")
        << silent << none << QByteArray("offscreen") << QByteArrayList() << true << none;
    // The compositor is asked beside the X server, not after its deadline.
    QTest::newRow("DISPLAY silent, a compositor there: Wayland")
        << silent << QByteArray("live") << none << QByteArrayList() << true
        << QByteArray("wayland");
    QTest::newRow("DISPLAY silent, Wayland chosen")
        << silent << QByteArray("live") << QByteArray("wayland") << QByteArrayList() << true
        << none;
    QTest::newRow("-display silent beside no DISPLAY, offscreen chosen")
        << none << none << QByteArray("offscreen") << QByteArrayList { "-display", silent } << true
        << none;
    QTest::newRow("DISPLAY silent, -display names no server")
        << silent << none << none << QByteArrayList { "-display", ":4242" } << false << none;
}

void TestPlatform::busIsAskedUnderTheSameDeadline()
{
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, wayland);
    QFETCH(QByteArray, platform);
    QFETCH(QByteArrayList, arguments);
    QFETCH(bool, reachable);
    QFETCH(QByteArray, asked);
    if (waylandMissing(reachable, asked, platform))
        QSKIP("this Qt has no Wayland platform plugin (Debian's qt6-wayland)");
    const SilentXDisplay silentX;
    if (silentX.name().isEmpty())
        QSKIP("no TCP port of X displays 150 to 249 is free");
    const auto silentNamed = [&silentX](QByteArray& name) {
        if (name == "silent")
            name = silentX.name();
    };
    silentNamed(display);
    for (QByteArray& argument : arguments)
        silentNamed(argument);
    const start::PlatformChoice choice = chooseFor(display, wayland, platform, arguments, true);

    QCOMPARE(choice.reachable, reachable);
    QCOMPARE(QByteArray::fromStdString(choice.platform), asked);
    QVERIFY(!choice.autolaunchedBus);
}

QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
