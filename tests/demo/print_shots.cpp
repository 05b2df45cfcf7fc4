// Pictures of the printing windows and of printed pages, made under Xvfb:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/tests/demo/print_shots docs/screenshots
// The Format Output window with a test, the print preview at 100 %, the margins
// setup, and the first page of a printed answer key and of a certificate (the PDF
// files the printer service wrote, drawn by pdftoppm).
#include "common/CDAC_ADO_Params.h"
#include "common/VLDatabase.h"
#include "common/clsCertificate.h"
#include "common/ui/PrintCertificate.h"
#include "common/ui/frmPageSetup.h"
#include "common/ui/frmRTPreview.h"
#include "common/ui/frmTestPreview.h"
#include "platform/rtf/RichTextModel.h"
#include "platform/ui/PrinterService.h"
#include "platform/ui/WidgetPrompts.h"
#include "schema/CreateDatabase.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Draws the first page of a PDF at 70 dots per inch. pdftoppm adds the extension itself, so the
// last four characters are cut off: "key.png" is passed as "key". With -singlefile no page number
// is added to the name. The call waits until the tool has finished, so the PDF may go away
// afterwards.
void pdfPicture(const QString& pdf, const QString& png)
{
    const QString base = png.left(png.size() - 4);
    QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("70"), QStringLiteral("-f"),
                                                   QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"),
                                                   pdf, base});
}

// Shows the window, runs the event loop for half a second and grabs it. The result is returned and
// not acted on here, so the caller can go on with the other pictures.
bool save(QWidget& w, const QString& file)
{
    w.show();
    // The bars lay their bands out once the window is on the screen.
    QEventLoop loop;
    QTimer::singleShot(500, &loop, &QEventLoop::quit);
    loop.exec();
    return w.grab().save(file);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QTemporaryDir dir;
    // Both variables point into the temporary folder and are set before the database and the
    // windows come into being, so registry and settings are kept with this run.
    qputenv("VTS_REGISTRY_DIR", (dir.path() + QStringLiteral("/registry")).toLocal8Bit());
    qputenv("VTS_SETTINGS_DIR", (dir.path() + QStringLiteral("/settings")).toLocal8Bit());
    // The creation works from this target while VLDatabase opens the files named in params. Engine
    // and folder therefore have to agree in both, and the files must exist before VLDatabase is
    // made.
    schema::Target t;
    t.engine = 1;
    t.dataFolder = dir.path();
    CDAC_ADO_Params params;
    params.setLDBType(1);
    params.setSPath(dir.path());
    params.setSDBName(dir.path() + QStringLiteral("/Veltora.MDB"));
    params.setSDBNameMedia(dir.path() + QStringLiteral("/Media.MDB"));
    params.setSDBNameQB(dir.path() + QStringLiteral("/QBank.MDB"));
    params.setSDBNameEssay(dir.path() + QStringLiteral("/Essay.MDB"));
    schema::CreateEmptyDatabase(t, QStringLiteral("Shots-pw1"));
    VLDatabase db(&params);
    db.ExecuteSQL(QStringLiteral("insert into classes (cl_id, cl_code, cl_desc) values (1, 'CHEM1', 'Introductory chemistry')"));
    db.ExecuteSQL(QStringLiteral("insert into tests (tst_id, tst_name, tst_desc, tst_bank) values (1, 'Acids and bases', 'Unit 3 test', 'FALSE')"));
    db.ExecuteSQL(QStringLiteral("insert into sections (section_id, section_num, tst_id, section_name, section_bank) values (1, 1, 1, 'Definitions', 'false')"));
    // Each string is the beginning of a value list, in the order of the columns in the insert
    // below up to q_answer4; test, section and points are added there. Four answer values are
    // required, so the True / False row fills up with NULL. The right answers are counted from
    // zero: '1' is HCl, '2' is the answer 7, and '1010' marks sulfuric and nitric acid.
    const char* rows[] = {
        "1, 'Multiple Choice', 'Which of these is an acid?', 4, '1', 'NaOH', 'HCl', 'NaCl', 'KOH'",
        "2, 'True / False', 'A base turns litmus paper blue.', 2, '0', 'True', 'False', NULL, NULL",
        "3, 'CheckBoxes', 'Which are strong acids?', 4, '1010', 'Sulfuric acid', 'Acetic acid', 'Nitric acid', 'Carbonic acid'",
        "4, 'Multiple Choice', 'The pH of pure water at 25 degrees is', 4, '2', '5', '6', '7', '8'",
    };
    for (const char* r : rows)
        db.ExecuteSQL(QStringLiteral("insert into vl_questions (q_number, q_type, q_textrtf, q_numberofanswers, q_correct, q_answer1, q_answer2, "
                                     "q_answer3, q_answer4, tst_id, section_id, q_points) values (%1, 1, 1, 2)")
                          .arg(QString::fromLatin1(r)));
    // Collects the results of the three window pictures and decides the exit code. With &= the
    // call on the right is still made after a failure, so one missing picture does not stop the
    // others.
    bool ok = true;
    {
        // The preview works on this window's output through a pointer and the margins window has
        // it as parent. Both are declared after it and so are destroyed first.
        frmTestPreview w(db);
        w.setTestNumber(1234);
        w.PrintTest(1, 1, 1);
        w.resize(w.width(), 620);
        ok &= save(w, out + QStringLiteral("/format_output.png"));

        frmRTPreview preview;
        // A maximised window would not take the size set on the next line.
        preview.setWindowState(Qt::WindowNoState);
        preview.resize(900, 700);
        // The output has something to show because PrintTest has already run on w.
        preview.Prepare(&w.output(), 0.5f, 0.5f, 0.5f, 0.5f);
        ok &= save(preview, out + QStringLiteral("/print_preview_100.png"));

        frmPageSetup setup(&w);
        ok &= save(setup, out + QStringLiteral("/page_setup.png"));
    }
    {
        const QString pdf = dir.path() + QStringLiteral("/key.pdf");
        // The printer is one shared object and keeps its target, so the certificate block below
        // has to set its own before it prints.
        platform::ui::Printer::instance().setPdfTarget(pdf);
        frmTestPreview w(db);
        w.setTestNumber(1234);
        // The last argument is 2 for the answer key, where the Format Output picture passes 1.
        w.PrintTest(1, 1, 2);
        // The PDF has to be written before pdfPicture can read it.
        w.DirectPrint(false);
        pdfPicture(pdf, out + QStringLiteral("/printed_answer_key.png"));
    }
    {
        const QString pdf = dir.path() + QStringLiteral("/certificate.pdf");
        platform::ui::Printer::instance().setPdfTarget(pdf);
        rtf::RichTextModel box;
        // The certificate's template. The words in square brackets are replaced by
        // prepareCertificate with the values set below. \qc centres the text, and \fs56 is 28
        // point because \fs counts half points.
        box.setTextRTF(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss DejaVu Sans;}}\\f0\\qc\\fs56\\b Certificate of Completion\\b0\\par\\par"
                                      "\\fs32 This certifies that\\par\\fs44\\b [FN] [MN] [LN]\\b0\\par\\fs32 has [PASSFAIL] the test\\par"
                                      "\\b [TESTNAME]\\b0  of [CLASSNAME] ([CLASSDESC])\\par with a score of [TESTPERCENT]%\\par\\par"
                                      "\\fs24 Taken [TESTDATE] at [TESTTIME]\\par Printed [PRINTDATE]\\par}"));
        clsCertificate c(&db);
        c.fn = QStringLiteral("Ann");
        c.MN = QStringLiteral("B");
        c.LN = QStringLiteral("Carter");
        c.Name = QStringLiteral("Acids and bases");
        c.Class = QStringLiteral("CHEM1");
        c.ClassDesc = QStringLiteral("Introductory chemistry");
        // Date and time in one string, as the template asks for both.
        c.testDate = QStringLiteral("2026-03-07 14:05:00");
        c.testPercent = 87.5f;
        c.isPassed = true;
        // Changes box in place, so the fields above must be set first and the same box is what
        // gets printed.
        c.prepareCertificate(box);
        PrintCertificate(box, 1440, 1440, 1440, 1440, 2);
        pdfPicture(pdf, out + QStringLiteral("/printed_certificate.png"));
    }
    std::printf("%s\n", ok ? "saved" : "a picture could not be saved");
    return ok ? 0 : 1;
}
