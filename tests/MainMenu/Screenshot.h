#pragma once
// With VTS_SCREENSHOT_DIR set, a test saves a picture of a window there under the
// name given (the pictures of docs/screenshots come from such a run).
#include <QApplication>
#include <QDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace vts::test {

inline void SaveScreenshot(QWidget& w, const QString& name)
{
    const QString dir = qEnvironmentVariable("VTS_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QApplication::processEvents();
    EXPECT_TRUE(w.grab().save(QDir(dir).filePath(name))) << name.toStdString();
}

} // namespace vts::test
