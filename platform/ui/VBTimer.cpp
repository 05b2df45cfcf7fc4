/*
 * Wraps a coarse QTimer: changes of interval or enabled state end in restart, which stops the
 * timer and begins a full new period only when enabled with an interval above 0.
 */
#include "platform/ui/VBTimer.h"
#include "platform/ui/Controls.h"

namespace platform::ui {

VBTimer::VBTimer(QObject* parent, const QString& name, int interval, bool enabled) : QObject(parent)
{
    setObjectName(name);
    m_timer.setTimerType(Qt::CoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, &VBTimer::tick);
    // Set directly, not through setEnabled, so that setInterval does the one restart with both
    // values known.
    m_enabled = enabled;
    setInterval(interval);
}

void VBTimer::setInterval(int ms)
{
    if (ms < 0 || ms > 65535)
        RaiseControlError(errInvalidProperty, objectName());
    m_interval = ms;
    restart();
}

void VBTimer::setEnabled(bool on)
{
    m_enabled = on;
    restart();
}

void VBTimer::restart()
{
    m_timer.stop();
    if (m_enabled && m_interval > 0)
        m_timer.start(m_interval);
}

void VBTimer::tick()
{
    if (m_inTick)
        return;
    m_inTick = true;
    Q_EMIT Timer();
    m_inTick = false;
}

} // namespace platform::ui
