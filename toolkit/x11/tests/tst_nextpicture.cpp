// The next picture on an Xvfb of the test's own: what the server fills the window with is the
// picture as it was painted, handed over through shared memory where the server offers it, and
// painting the one after it does not change it.
#include "ownxserver.h"
#include "toolkit/x11/connection.h"
#include "toolkit/x11/nextpicture.h"

#include <QGuiApplication>
#include <QPainter>
#include <QWindow>
#include <QtTest>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace x11 = toolkit::x11;

namespace {

using x11test::OwnXServer;
using x11test::skipped;
constexpr QSize windowSize(64, 48);

// Left half red, right half blue, a white pixel at the corner: a stride or offset gone wrong
// moves or mixes them.
void paintPattern(QImage& image)
{
    QPainter painter(&image);
    painter.fillRect(QRect(0, 0, image.width() / 2, image.height()), Qt::red);
    painter.fillRect(QRect(image.width() / 2, 0, image.width(), image.height()), Qt::blue);
    painter.end();
    image.setPixel(image.width() - 1, image.height() - 1, 0xFFFFFFFFu);
}

// The window as the server fills it with its background now.
QImage filled(xcb_window_t window)
{
    xcb_connection_t* c = x11::appConnection();
    xcb_clear_area(c, 0, window, 0, 0, 0, 0);
    const x11::Owned<xcb_get_image_reply_t> reply(xcb_get_image_reply(c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0,
            static_cast<std::uint16_t>(windowSize.width()),
            static_cast<std::uint16_t>(windowSize.height()), ~0u),
        nullptr));
    if (!reply)
        return {};
    const QImage image(xcb_get_image_data(reply.get()), windowSize.width(), windowSize.height(),
        windowSize.width() * 4, QImage::Format_RGB32);
    return image.copy();
}

} // namespace

class TestNextPicture : public QObject
{
    Q_OBJECT

private slots:
    void picturesAsPainted_data();
    void picturesAsPainted();
};

void TestNextPicture::picturesAsPainted_data()
{
    QTest::addColumn<QSize>("before"); // a picture shown first; empty: none
    QTest::addColumn<bool>("paintNext"); // the next canvas painted over, not shown

    QTest::newRow("the first picture") << QSize() << false;
    QTest::newRow("after a smaller one, in rows of another length") << QSize(30, 20) << false;
    QTest::newRow("the next painted meanwhile: the shown one stays") << QSize() << true;
}

void TestNextPicture::picturesAsPainted()
{
    QFETCH(QSize, before);
    QFETCH(bool, paintNext);
    QWindow window;
    window.resize(windowSize);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const auto id = static_cast<xcb_window_t>(window.winId());
    const std::unique_ptr<x11::NextPicture> next
        = x11::NextPicture::attach(window.winId(), Qt::gray);
    QVERIFY(next);
    if (before.isValid()) {
        QImage first = next->canvas(before);
        first.fill(Qt::green);
        next->show(first);
    }

    QImage picture = next->canvas(windowSize);
    paintPattern(picture);
    const QImage expected = picture.copy();
    next->show(picture);
    if (paintNext) {
        QImage following = next->canvas(windowSize);
        following.fill(Qt::green);
    }

    const QImage shown = filled(id);
    QCOMPARE(shown.size(), windowSize);
    for (const QPoint at :
        { QPoint(0, 0), QPoint(31, 47), QPoint(32, 0), QPoint(62, 47), QPoint(63, 47) })
        QCOMPARE(shown.pixel(at) & 0xFFFFFFu, expected.pixel(at) & 0xFFFFFFu);
}

int main(int argc, char** argv)
{
    OwnXServer server;
    if (!server.start()) {
        std::fputs(
            "tst_nextpicture: no Xvfb to start (scripts/install-deps installs it)\n", stderr);
        return skipped;
    }
    qputenv("DISPLAY", server.display().c_str());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    TestNextPicture test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_nextpicture.moc"
