// Tests of the order in which the window hands the window system a change of its size: the
// picture for the new size before the size is asked for, the window's own picture only once the
// window system has given it the size, and the sync finished and the face colour back only after
// that picture, recorded through the seam the X server's side sits behind.
#include "handclock.h"
#include "toolkit/form.h"
#include "toolkit/twips.h"
#include "toolkit/x11/serverpicture.h"

#include <QPalette>
#include <QResizeEvent>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <memory>
#include <utility>
#include <vector>

using Ms = toolkit::PaceClock::Ms;

namespace {

constexpr Ms frame = toolkit::displayStep;
const QColor face(212, 208, 200);
const QColor control(200, 30, 30);

using Log = std::vector<QString>;

QString sized(const char* what, QSize size)
{
    return QStringLiteral("%1 %2x%3").arg(QLatin1String(what)).arg(size.width()).arg(size.height());
}

// The window system's side, as the window calls it.
class RecordedFrames final : public toolkit::x11::ServerPicture
{
public:
    RecordedFrames(Log& log, QImage& picture)
        : m_log(log)
        , m_picture(picture)
    { }

    void beginSync() override
    {
        m_begun = true;
        m_log.push_back(QStringLiteral("sync begun"));
    }
    bool syncBegun() const override { return m_begun; }
    void finishSync() override
    {
        m_begun = false;
        m_log.push_back(QStringLiteral("sync finished"));
    }
    bool takesPictures() const override { return true; }
    void showPicture(const QImage& picture) override
    {
        m_shown = true;
        m_picture = picture;
        m_log.push_back(sized("picture", picture.size()));
    }
    bool pictureShown() const override { return m_shown; }
    void painted() override
    {
        if (!m_shown)
            return;
        m_shown = false;
        m_log.push_back(QStringLiteral("face again"));
    }

private:
    Log& m_log;
    QImage& m_picture;
    bool m_begun = false;
    bool m_shown = false;
};

// The size asked of the window system (the widget takes it as Qt sends it), the window
// system's answer, and the window's own paints, each of which Qt flushes as it ends.
class WindowLog final : public QObject
{
public:
    WindowLog(QWidget& form, Log& log)
        : m_form(form)
        , m_log(log)
    {
        form.installEventFilter(this);
        form.windowHandle()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_form && event->type() == QEvent::Resize)
            m_log.push_back(sized("asked", static_cast<QResizeEvent*>(event)->size()));
        else if (watched == &m_form && event->type() == QEvent::Paint)
            m_log.push_back(sized("paint", m_form.size()));
        else if (watched == m_form.windowHandle() && event->type() == QEvent::Resize
            && event->spontaneous())
            m_log.push_back(sized("answer", static_cast<QResizeEvent*>(event)->size()));
        return false;
    }

private:
    QWidget& m_form;
    Log& m_log;
};

std::ptrdiff_t at(const Log& log, const QString& entry)
{
    const auto found = std::find(log.begin(), log.end(), entry);
    return found == log.end() ? -1 : found - log.begin();
}

QString joined(const Log& log)
{
    QStringList all;
    for (const QString& entry : log)
        all.append(entry);
    return all.join(QStringLiteral(", "));
}

} // namespace

class TestServerPicture : public QObject
{
    Q_OBJECT

private slots:
    void pictureGoesFirst_data();
    void pictureGoesFirst();
    void pictureKeptUntilRest();
};

void TestServerPicture::pictureGoesFirst_data()
{
    QTest::addColumn<int>("side"); // the client area's new width and height, from 200
    QTest::addColumn<bool>("moves"); // the window moves with the change
    QTest::newRow("grows 40 px in place") << 240 << false;
    QTest::newRow("shrinks 40 px in place") << 160 << false;
    QTest::newRow("grows 40 px and moves: no sync, the picture first all the same") << 240 << true;
}

void TestServerPicture::pictureGoesFirst()
{
    QFETCH(int, side);
    QFETCH(bool, moves);
    Log log;
    QImage picture;
    toolkit::Form form;
    QPalette palette = form.palette();
    palette.setColor(QPalette::Window, face);
    form.setPalette(palette);
    form.setAutoFillBackground(true);
    // A control where the program put it, reaching beyond the window as it grows.
    auto* inside = new QWidget(&form);
    QPalette red = inside->palette();
    red.setColor(QPalette::Window, control);
    inside->setPalette(red);
    inside->setAutoFillBackground(true);
    inside->setGeometry(10, 10, 180, 180);
    auto owned = std::make_unique<HandClock>();
    HandClock& clock = *owned;
    form.setPaceClock(std::move(owned));
    form.setServerPicture(std::make_unique<RecordedFrames>(log, picture));
    form.setClientSize(toolkit::toTwips(200), toolkit::toTwips(200));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    clock.advance(frame);
    QCoreApplication::processEvents();
    const WindowLog watch(form, log);
    log.clear();

    clock.advance(frame);
    inside->resize(side - 20, side - 20);
    form.setClientSize(toolkit::toTwips(side), toolkit::toTwips(side));
    if (moves)
        form.setOuterLeft(form.outerLeft() + toolkit::toTwips(30));
    QVERIFY(!form.showWritten());
    const Log beforeAnswer = log;
    QTRY_VERIFY2(at(log, sized("answer", QSize(side, side))) >= 0, qPrintable(joined(log)));
    QTRY_VERIFY2(at(log, QStringLiteral("face again")) >= 0, qPrintable(joined(log)));

    const QSize size(side, side);
    const auto shown = at(log, sized("picture", size));
    const auto asked = at(log, sized("asked", size));
    const auto answer = at(log, sized("answer", size));
    const auto paint = at(log, sized("paint", size));
    const auto faceAgain = at(log, QStringLiteral("face again"));
    const QString all = joined(log);
    QVERIFY2(shown >= 0 && asked > shown, qPrintable(all));
    QVERIFY2(std::none_of(beforeAnswer.begin(), beforeAnswer.end(),
                 [](const QString& entry) { return entry.startsWith(QLatin1String("paint")); }),
        qPrintable(all));
    QVERIFY2(paint > answer, qPrintable(all));
    QVERIFY2(faceAgain > paint, qPrintable(all));
    const auto begun = at(log, QStringLiteral("sync begun"));
    const auto finished = at(log, QStringLiteral("sync finished"));
    if (moves) {
        QVERIFY2(begun < 0 && finished < 0, qPrintable(all));
    } else {
        QVERIFY2(begun >= 0 && begun < asked, qPrintable(all));
        QVERIFY2(finished > paint, qPrintable(all));
    }

    // The picture is the window at its new size: the face, the control at its place.
    QCOMPARE(picture.size(), size);
    QCOMPARE(picture.pixelColor(5, 5), face);
    QCOMPARE(picture.pixelColor(side - 15, side - 15), control);
    QCOMPARE(picture.pixelColor(side - 5, side - 5), face);
}

// Painted at the size the server gave it, the window keeps the picture as its background while
// it steps on: the window manager may still uncover parts of it (openbox grows the window before
// its frame, and centres a window that grew past the screen's edge by a move after the resize),
// which the server fills with the background. The face colour comes back once it rests.
void TestServerPicture::pictureKeptUntilRest()
{
    Log log;
    QImage picture;
    toolkit::Form form;
    auto owned = std::make_unique<HandClock>();
    HandClock& clock = *owned;
    form.setPaceClock(std::move(owned));
    form.setServerPicture(std::make_unique<RecordedFrames>(log, picture));
    form.setPictureRest(std::chrono::hours(1));
    form.setClientSize(toolkit::toTwips(200), toolkit::toTwips(200));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    clock.advance(frame);
    QCoreApplication::processEvents();
    const WindowLog watch(form, log);
    log.clear();

    for (const int side : { 240, 280 }) {
        clock.advance(frame);
        form.setClientSize(toolkit::toTwips(side), toolkit::toTwips(side));
        QVERIFY(!form.showWritten());
        QTRY_VERIFY2(
            at(log, sized("paint", QSize(side, side))) > at(log, sized("answer", QSize(side, side)))
                && at(log, sized("answer", QSize(side, side))) >= 0,
            qPrintable(joined(log)));
    }
    QCoreApplication::processEvents();
    QVERIFY2(at(log, QStringLiteral("face again")) < 0, qPrintable(joined(log)));

    // At rest: the face colour again, after the last paint.
    form.setPictureRest(std::chrono::milliseconds(0));
    QTRY_VERIFY2(at(log, QStringLiteral("face again")) > at(log, sized("paint", QSize(280, 280))),
        qPrintable(joined(log)));
}

QTEST_MAIN(TestServerPicture)
#include "tst_serverpicture.moc"
