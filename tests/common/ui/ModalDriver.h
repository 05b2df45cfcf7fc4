#pragma once
// Acts on a modal dialog once its own event loop runs it: the test queues the steps,
// then calls what shows the dialog. A dialog that never shows fails the test.
#include "tests/support/TestEnv.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace vts::test {

template <class Dialog>
void whenModal(std::function<void(Dialog*)> steps)
{
    auto* timer = new QTimer(qApp);
    auto* clock = new QElapsedTimer;
    clock->start();
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, clock, steps] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        const bool late = clock->elapsed() > waitLimitMs();
        if (!dialog && !late)
            return;
        timer->stop();
        timer->deleteLater();
        delete clock;
        if (!dialog) {
            ADD_FAILURE() << "no modal " << Dialog::staticMetaObject.className() << " was shown";
            if (QWidget* other = QApplication::activeModalWidget())
                other->close();
            return;
        }
        steps(dialog);
    });
    timer->start();
}

} // namespace vts::test
