// The connection's atoms and properties on an Xvfb of the test's own, and the window manager's
// features kept until they change, written from a second connection as a window manager would.
#include "ownxserver.h"
#include "toolkit/x11/connection.h"

#include <QGuiApplication>
#include <QtTest>
#include <cstdio>
#include <cstring>
#include <string>

namespace x11 = toolkit::x11;

namespace {

using x11test::OwnXServer;
using x11test::skipped;

void setSupported(xcb_connection_t* c, const std::vector<xcb_atom_t>& features)
{
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, x11::rootWindow(c),
        x11::atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 32,
        static_cast<std::uint32_t>(features.size()), features.data());
    x11::sync(c);
}

} // namespace

class TestConnection : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void atomsInOneGo();
    void properties_data();
    void properties();
    void managerSupports_data();
    void managerSupports();

private:
    x11::Connection m_manager; // the second client, in the window manager's place
};

void TestConnection::init()
{
    m_manager = x11::connect();
    QVERIFY(m_manager);
    QVERIFY(x11::appConnection());
}

// The batch answers each name with its own atom, whatever order the replies are read in.
void TestConnection::atomsInOneGo()
{
    xcb_connection_t* c = x11::appConnection();
    const char* names[] = { "WM_PROTOCOLS", "SORTBILD_TEST_NEW", "_NET_WM_STRUT", "PRIMARY" };
    const std::vector<xcb_atom_t> batch = x11::atoms(c, names);
    QCOMPARE(batch.size(), std::size(names));
    for (std::size_t i = 0; i < std::size(names); ++i)
        QCOMPARE(batch[i], x11::atom(m_manager.get(), names[i]));
    QCOMPARE(batch[3], xcb_atom_t { XCB_ATOM_PRIMARY });
    const char* unknown[] = { "PRIMARY", "SORTBILD_TEST_NEVER_INTERNED" };
    const std::vector<xcb_atom_t> looked = x11::atoms(c, unknown, true);
    QCOMPARE(looked[0], xcb_atom_t { XCB_ATOM_PRIMARY });
    QCOMPARE(looked[1], xcb_atom_t { XCB_ATOM_NONE });
    QCOMPARE(x11::atom(c, x11::Atom::NetWmStrutPartial),
        x11::atom(m_manager.get(), "_NET_WM_STRUT_PARTIAL"));
}

void TestConnection::properties_data()
{
    QTest::addColumn<QList<quint32>>("written");
    QTest::addColumn<bool>("asCardinal");
    QTest::addColumn<QList<quint32>>("read");
    QTest::newRow("four cardinals")
        << QList<quint32> { 1, 2, 3, 4 } << true << QList<quint32> { 1, 2, 3, 4 };
    QTest::newRow("of another type") << QList<quint32> { 1, 2 } << false << QList<quint32> {};
    QTest::newRow("none written") << QList<quint32> {} << true << QList<quint32> {};
}

// Each request of a batch gets its own property's answer, beside one with no name and another.
void TestConnection::properties()
{
    QFETCH(QList<quint32>, written);
    QFETCH(bool, asCardinal);
    QFETCH(QList<quint32>, read);
    xcb_connection_t* c = x11::appConnection();
    const xcb_window_t root = x11::rootWindow(c);
    const xcb_atom_t tested = x11::atom(m_manager.get(), "SORTBILD_TEST_TESTED");
    const xcb_atom_t other = x11::atom(m_manager.get(), "SORTBILD_TEST_OTHER");
    xcb_delete_property(m_manager.get(), root, tested);
    if (!written.isEmpty())
        xcb_change_property(m_manager.get(), XCB_PROP_MODE_REPLACE, root, tested,
            asCardinal ? XCB_ATOM_CARDINAL : XCB_ATOM_INTEGER, 32,
            static_cast<std::uint32_t>(written.size()), written.data());
    const std::uint32_t seven = 7;
    xcb_change_property(
        m_manager.get(), XCB_PROP_MODE_REPLACE, root, other, XCB_ATOM_CARDINAL, 32, 1, &seven);
    x11::sync(m_manager.get());
    const x11::PropertyRequest asked[] = {
        { root, XCB_ATOM_NONE, XCB_ATOM_CARDINAL, 4 },
        { root, tested, XCB_ATOM_CARDINAL, 4 },
        { root, other, XCB_ATOM_CARDINAL, 4 },
    };
    const auto got = x11::properties32(c, asked);
    QCOMPARE(got.size(), std::size_t { 3 });
    QVERIFY(got[0].empty());
    QCOMPARE(QList<quint32>(got[1].begin(), got[1].end()), read);
    QCOMPARE(got[2], std::vector<std::uint32_t> { 7 });
}

void TestConnection::managerSupports_data()
{
    QTest::addColumn<bool>("before");
    QTest::addColumn<bool>("after");
    QTest::newRow("listed throughout") << true << true;
    QTest::newRow("not listed") << false << false;
    QTest::newRow("listed once the manager changes its list") << false << true;
    QTest::newRow("dropped from the list") << true << false;
}

// The list is kept between questions, and a change of it on the root reaches the next answer.
void TestConnection::managerSupports()
{
    QFETCH(bool, before);
    QFETCH(bool, after);
    xcb_connection_t* c = x11::appConnection();
    xcb_connection_t* manager = m_manager.get();
    const xcb_atom_t feature = x11::atom(manager, "_NET_WM_FRAME_DRAWN");
    const xcb_atom_t otherFeature = x11::atom(manager, "_NET_WM_STATE");
    using Features = std::vector<xcb_atom_t>;
    setSupported(manager, before ? Features { otherFeature, feature } : Features { otherFeature });
    // What the last row left is known until its change has been seen.
    QTRY_COMPARE(x11::managerSupports(c, x11::Atom::NetWmFrameDrawn), before);
    setSupported(manager, after ? Features { feature } : Features {});
    QTRY_COMPARE(x11::managerSupports(c, x11::Atom::NetWmFrameDrawn), after);
}

int main(int argc, char** argv)
{
    OwnXServer server;
    if (!server.start()) {
        std::fputs("tst_connection: no Xvfb to start (scripts/install-deps installs it)\n", stderr);
        return skipped;
    }
    qputenv("DISPLAY", server.display().c_str());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    TestConnection test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_connection.moc"
