#pragma once
// Drives a modal window while the code under test waits in its exec(): whenever a
// window of type W is the active modal one, the next scripted step runs on it. A
// showing with no step left is closed and fails the test.
#include <QApplication>
#include <QDialog>
#include <QList>
#include <QTimer>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

namespace vts::test {

template <class W> class ModalScript : public QObject {
public:
    using Step = std::function<void(W&)>;
    // Runs once for every showing, before its step.
    std::function<void(W&)> onShow;

    ModalScript()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
        m_timer.start();
    }
    std::deque<Step> steps;
    QList<W*> windows;

private:
    void tick()
    {
        auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
        if (!w || !w->isVisible() || m_busy)
            return;
        m_busy = true;
        windows << w;
        if (onShow)
            onShow(*w);
        if (steps.empty()) {
            ADD_FAILURE() << "a modal window was shown with no step left";
            w->close();
        } else {
            Step step = std::move(steps.front());
            steps.pop_front();
            step(*w);
        }
        m_busy = false;
    }
    QTimer m_timer;
    bool m_busy = false;
};

} // namespace vts::test
