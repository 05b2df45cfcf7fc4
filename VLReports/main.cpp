// VLReports: the report program.
#include "VLReports/ui/VLReportsProgram.h"
#include "common/ui/HelpViewer.h"
#include "platform/App.h"
#include "platform/ui/WidgetPrompts.h"

#include <QApplication>

// Sets up the Qt application, the prompts and the help viewer, then returns what
// VLReportsProgram::Run makes of the command words, with the program name removed.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("VLReports"));
    vb::App::setTitle(QStringLiteral("VLReports"));
    platform::ui::WidgetPrompts::install();
    platform::ui::HelpViewer::install();
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    return VLReportsProgram::Run(arguments);
}
