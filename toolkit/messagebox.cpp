// A QMessageBox without icon, run modally, that gives way when its owner window is closed.
#include "toolkit/messagebox.h"

#include <QAbstractNativeEventFilter>
#include <QEvent>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QWindow>

#ifdef SORTBILD_HAVE_XCB
#include "toolkit/x11/connection.h"
#endif

namespace toolkit {

namespace {

// Closing the owner ends the box too: a box over a closed window would keep the program running.
class OwnerCloseWatch final : public QObject, public QAbstractNativeEventFilter
{
public:
    OwnerCloseWatch(QMessageBox& box, QWidget* owner);
    ~OwnerCloseWatch() override;

    bool eventFilter(QObject* watched, QEvent* event) override;
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

private:
    QMessageBox& m_box;
    QPointer<QWidget> m_owner;
#ifdef SORTBILD_HAVE_XCB
    xcb_atom_t m_protocols = XCB_ATOM_NONE;
    xcb_atom_t m_deleteWindow = XCB_ATOM_NONE;
#endif
};

OwnerCloseWatch::OwnerCloseWatch(QMessageBox& box, QWidget* owner)
    : m_box(box)
    , m_owner(owner)
{
    if (!owner)
        return;
    owner->installEventFilter(this);
#ifdef SORTBILD_HAVE_XCB
    if (xcb_connection_t* connection = x11::appConnection()) {
        m_protocols = x11::atom(connection, x11::Atom::WmProtocols);
        m_deleteWindow = x11::atom(connection, x11::Atom::WmDeleteWindow);
        qGuiApp->installNativeEventFilter(this);
    }
#endif
}

OwnerCloseWatch::~OwnerCloseWatch()
{
    if (qGuiApp)
        qGuiApp->removeNativeEventFilter(this);
}

// A closed owner is hidden by its own hand; a minimized one is hidden by the window system.
bool OwnerCloseWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_owner && event->type() == QEvent::Hide && !event->spontaneous())
        m_box.reject();
    return false;
}

// Qt drops the close request of a window a modal box blocks; it is passed on to the owner here.
bool OwnerCloseWatch::nativeEventFilter(const QByteArray& type, void* message, qintptr*)
{
#ifdef SORTBILD_HAVE_XCB
    if (type != "xcb_generic_event_t" || !m_owner || !m_owner->windowHandle())
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & ~0x80) != XCB_CLIENT_MESSAGE)
        return false;
    const auto* client = static_cast<const xcb_client_message_event_t*>(message);
    if (client->format != 32 || client->type != m_protocols
        || client->data.data32[0] != m_deleteWindow
        || client->window != m_owner->windowHandle()->winId())
        return false;
    // Closed from the event loop, not from inside the window system's dispatch.
    QMetaObject::invokeMethod(m_owner, &QWidget::close, Qt::QueuedConnection);
    return true;
#else
    (void)type;
    (void)message;
    return false;
#endif
}

} // namespace

void showMessage(QWidget* parent, const QString& text, const QString& title)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("msgWarnung"));
    box.setAccessibleDescription(text); // read out with the title when the box comes up
    const OwnerCloseWatch watch(box, parent ? parent->window() : nullptr);
    box.exec();
}

} // namespace toolkit
