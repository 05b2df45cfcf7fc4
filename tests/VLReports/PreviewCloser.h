#pragma once
// Closes the report preview as soon as it is shown, as a user would, noting
// its title and whether the program counted it open meanwhile.
#include "VLReports/modMain.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace vts::test {

struct PreviewCloser {
    bool seen = false;
    bool openMeanwhile = false;
    QString title;
    // Arms the watch; it looks every 50 ms until a preview shows.
    void arm()
    {
        QTimer::singleShot(0, [this] {
            auto look = std::make_shared<std::function<void()>>();
            *look = [this, look] {
                for (QWidget* w : QApplication::topLevelWidgets()) {
                    if (w->objectName() == QLatin1String("ReportPreview") && w->isVisible()) {
                        seen = true;
                        title = w->windowTitle();
                        openMeanwhile = vlreports::Program().PreviewOpen;
                        w->close();
                        return;
                    }
                }
                QTimer::singleShot(50, *look);
            };
            (*look)();
        });
    }
};

} // namespace vts::test
