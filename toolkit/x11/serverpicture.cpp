// The X server's side of the window's changes of size: the next picture and the sync counter.
#include "toolkit/x11/serverpicture.h"

#include "toolkit/x11/nextpicture.h"
#include "toolkit/x11/sync.h"

#include <utility>

namespace toolkit::x11 {

namespace {

// Joins two optional halves, the sync counter and the next picture, into one object, passing each
// call on to the half it concerns. A missing half makes its calls do nothing and its questions
// answer false, so a caller needs no checks of its own beyond the pointer attach() returns.
class XServerPicture final : public ServerPicture
{
public:
    XServerPicture(std::unique_ptr<SyncCounter> sync, std::unique_ptr<NextPicture> next)
        : m_sync(std::move(sync))
        , m_next(std::move(next))
    { }

    void beginSync() override
    {
        if (m_sync)
            m_sync->begin();
    }
    bool syncBegun() const override { return m_sync && m_sync->begun(); }
    void finishSync() override
    {
        if (m_sync)
            m_sync->finish();
    }

    bool takesPictures() const override { return m_next != nullptr; }
    QImage pictureCanvas(QSize pixels) override
    {
        // The qualified name reaches the base's plain image; an unqualified call would come back
        // here without end.
        return m_next ? m_next->canvas(pixels) : ServerPicture::pictureCanvas(pixels);
    }
    void showPicture(const QImage& picture) override
    {
        if (m_next)
            m_next->show(picture);
    }
    bool pictureShown() const override { return m_next && m_next->shown(); }
    void painted() override
    {
        if (m_next)
            m_next->painted();
    }
    void rest() override
    {
        if (m_next)
            m_next->rest();
    }

private:
    std::unique_ptr<SyncCounter> m_sync;
    std::unique_ptr<NextPicture> m_next;
};

} // namespace

std::unique_ptr<ServerPicture> ServerPicture::attach(WId window, QColor face)
{
    auto sync = SyncCounter::attach(window);
    auto next = NextPicture::attach(window, face);
    // Either half is enough, so a null result means neither attached, and an existing object has
    // at least one.
    if (!sync && !next)
        return {};
    return std::make_unique<XServerPicture>(std::move(sync), std::move(next));
}

} // namespace toolkit::x11
