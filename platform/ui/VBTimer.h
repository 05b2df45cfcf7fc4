#pragma once
// The timer control: Interval 0 to 65535 ms (0 stops it), Enabled switched off and
// on again restarts the period, and a tick never runs while the previous one is
// still running (a handler that waits in a local event loop is not re-entered).
#include <QObject>
#include <QTimer>

namespace platform::ui {

class VBTimer : public QObject {
    Q_OBJECT
public:
    explicit VBTimer(QObject* parent = nullptr, const QString& name = QString(), int interval = 0, bool enabled = true);

    int Interval() const { return m_interval; }
    // Outside 0..65535 raises 380; a new interval restarts the period.
    void setInterval(int ms);
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool on);
    bool isRunning() const { return m_timer.isActive(); }

Q_SIGNALS:
    void Timer();

private:
    void restart();
    void tick();
    QTimer m_timer;
    int m_interval = 0;
    bool m_enabled = true;
    bool m_inTick = false;
};

} // namespace platform::ui
