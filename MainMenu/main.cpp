// Veltora: the authoring program.
#include "MainMenu/ui/VeltoraProgram.h"
#include "common/ui/HelpViewer.h"
#include "platform/App.h"
#include "platform/ui/WidgetPrompts.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Veltora"));
    // The title is set before Run() because vb::App::Title() names the place where settings are
    // kept, such as the last import path.
    vb::App::setTitle(QStringLiteral("Veltora"));
    platform::ui::WidgetPrompts::install();
    platform::ui::HelpViewer::install();
    return VeltoraProgram::Run();
}
