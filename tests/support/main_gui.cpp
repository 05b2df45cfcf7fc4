// Test main for code without widgets: an offscreen QGuiApplication.
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace vts::test { void isolateUserState(); void installTestEnvironment(); }

int main(int argc, char** argv)
{
    vts::test::isolateUserState();
    // An empty value counts as unset, and a platform chosen by the caller is kept. This must
    // precede the QGuiApplication, which loads its platform plugin when constructed.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("VTS Tests"));
    vts::test::installTestEnvironment();
    return RUN_ALL_TESTS();
}
