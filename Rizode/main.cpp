// Rizode: the test-taking program.
#include "Rizode/ui/RizodeProgram.h"
#include "common/ui/HelpViewer.h"
#include "platform/App.h"
#include "platform/ui/WidgetPrompts.h"

#include <QApplication>

// The application object comes first because widgets need it; prompts and help are installed
// before Run can call on them. Run's result is the exit code.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Rizode"));
    vb::App::setTitle(QStringLiteral("Rizode"));
    platform::ui::WidgetPrompts::install();
    platform::ui::HelpViewer::install();
    return rizode::RizodeProgram::Run();
}
