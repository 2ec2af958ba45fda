// Counts the events of some kinds that reach one object, or, as an application filter, any
// widget of one window.
#pragma once

#include <QEvent>
#include <QObject>
#include <QSet>
#include <QWidget>
#include <initializer_list>

namespace bench {

class EventCounter final : public QObject
{
public:
    EventCounter(QObject& watched, std::initializer_list<QEvent::Type> types)
        : m_watched(watched)
        , m_types(types)
    {
        m_watched.installEventFilter(this);
    }
    ~EventCounter() override { m_watched.removeEventFilter(this); }

    long count = 0;
    const QWidget* window = nullptr; // set: count only events to this window's widgets

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (!m_types.empty() && !m_types.contains(event->type()))
            return false;
        if (window) {
            const auto* widget = qobject_cast<const QWidget*>(receiver);
            if (!widget || widget->window() != window)
                return false;
        }
        ++count;
        return false;
    }

private:
    QObject& m_watched;
    QSet<QEvent::Type> m_types;
};

} // namespace bench
