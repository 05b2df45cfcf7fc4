// tools: compacts or backs up the database for Veltora.
#include "Tools/ToolsProgram.h"
#include "platform/App.h"
#include "platform/ui/WidgetPrompts.h"

#include <QApplication>

// Passes the words after the program name to ToolsProgram::Run and exits with 0 after a finished
// compact or backup; a refused, failed or cancelled run exits with 1.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tools"));
    vb::App::setTitle(QStringLiteral("tools"));
    platform::ui::WidgetPrompts::install();
    const ToolsProgram::Outcome outcome = ToolsProgram::Run(QCoreApplication::arguments().mid(1));
    return outcome == ToolsProgram::Outcome::Compacted || outcome == ToolsProgram::Outcome::BackedUp ? 0 : 1;
}
