// The rich-text editor control in a window, its placeholder list open. Run with
// --screenshot <file.png> to save a picture of the screen and quit.
#include "MainMenu/ui/ucRTFEditor.h"
#include "common/ui/modURL_RTF.h"
#include "platform/ui/CommandBar.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/WidgetPrompts.h"

#include <QApplication>
#include <QComboBox>
#include <QScreen>
#include <QTimer>

// Loads a sample message into the editor and opens its placeholder list by timer once the event
// loop is running. With a file name given, a second timer grabs the screen and ends the loop, and
// the exit code tells whether the save worked. Otherwise the window stays open for use by hand.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::ui::WidgetPrompts::install();
    QString screenshot;
    const QStringList args = app.arguments();
    const int at = int(args.indexOf(QStringLiteral("--screenshot")));
    // The option without a file name after it is ignored.
    if (at >= 0 && at + 1 < args.size())
        screenshot = args[at + 1];
    QWidget w;
    w.setWindowTitle(QStringLiteral("Score message"));
    ucRTFEditor ed(&w);
    ed.setDesignations({QStringLiteral("Course"), QStringLiteral("Courses"), QStringLiteral("Instructor"),
                        QStringLiteral("Instructors"), QStringLiteral("Student"), QStringLiteral("Students")});
    ed.hookLinks();
    ed.PrepareTestMessage(2, 0);
    ed.SetTextRTF(QStringLiteral(
        "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red0\\green0\\blue192;\\red192\\green0\\blue0;}"
        "\\f0\\fs24 Dear [FN],\\par\\par Your score on {\\b [TESTNAME]} was {\\cf2\\b [TESTPERCENT]}.\\par "
        "{\\i See the course notes at} https://www.veltora.example/notes \\par\\par Regards,\\par [INSTRUCTOR]}"));
    // Leaves a margin of 8 pixels on all sides: 840 + 16 = 856 and 420 + 16 = 436.
    ed.setGeometry(8, 8, 840, 420);
    w.resize(856, 436);
    // Placed at the screen's corner because the grab below starts at 0,0.
    w.move(0, 0);
    w.show();
    auto* combo = qobject_cast<QComboBox*>(ed.ActiveBar21()->Tools().Item(QStringLiteral("cmbVars"))->editWidget());
    QTimer::singleShot(600, &w, [combo] {
        if (combo) {
            combo->setCurrentIndex(combo->findText(QStringLiteral("Test Percent")));
            combo->showPopup();
        }
    });
    if (!screenshot.isEmpty()) {
        // Fires well after the 600 ms timer, so the list is already open.
        QTimer::singleShot(2000, &w, [&] {
            // The screen as the X server shows it, the open list included.
            const QPixmap shot = w.screen()->grabWindow(0, 0, 0, 870, 600);
            app.exit(shot.save(screenshot) ? 0 : 1);
        });
    }
    return app.exec();
}
