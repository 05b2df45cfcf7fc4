// Pictures of the question editor on a test of several question types in two
// sections: once on the first section's question list and once on a "Multiple
// Choice" question with its marks; on a small database made in a temporary folder.
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/tests/demo/editor_shots build/bin docs/screenshots
#include "MainMenu/CSession.h"
#include "MainMenu/EditorState.h"
#include "MainMenu/Module1.h"
#include "MainMenu/ui/VTSVL_VL.h"
#include "MainMenu/ui/frmVL.h"
#include "common/CDAC_ADO_Params.h"
#include "common/VLDatabase.h"
#include "common/VLLock.h"
#include "platform/App.h"
#include "platform/ui/WidgetPrompts.h"
#include "tests/support/LocalSuiteDatabase.h"

#include <QApplication>
#include <QIcon>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

namespace {

// Folder the pictures go to. main fills it from its second argument before the first call of save,
// which reads it.
QString g_out;

// Runs the event loop for half a second so that pending layout and painting are done, then grabs
// the widget as it stands. A picture that cannot be written ends the program with code 1;
// otherwise the name and size go to standard output.
void save(QWidget* w, const QString& file)
{
    QTest::qWait(500);
    if (!w->grab().save(g_out + u'/' + file))
        std::exit(1);
    std::printf("%s %dx%d\n", qPrintable(file), w->width(), w->height());
}

// Wraps plain text in a minimal RTF document. \fs counts half points, so \fs24 is 12 point, and
// the space after it ends the control word without becoming part of the text. The text goes in
// unescaped, so it must not hold backslashes or braces.
QString richOf(const QString& text) { return QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 ") + text + u'}'; }

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The icons a desktop session would provide.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setThemeName(QStringLiteral("Adwaita"));
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <program folder> <out folder>\n", argv[0]);
        return 2;
    }
    const QString programFolder = QString::fromLocal8Bit(argv[1]);
    g_out = QString::fromLocal8Bit(argv[2]);
    // Holds the database files and removes them when main returns, so the session has to be
    // released before that.
    QTemporaryDir dir;
    vb::App::setTitle(QStringLiteral("Veltora"));
    platform::ui::WidgetPrompts::install();
    CDAC_ADO_Params params;
    vts::local::createFileDatabase(dir.path(), programFolder, QStringLiteral("Shots-pw1"), params);
    // The session keeps the address of params, a local of main that outlives it. It must be set
    // before StartUp, and vldb() is used after StartUp has succeeded.
    Session().params = &params;
    if (!Session().StartUp())
        return 1;
    VLDatabase& db = *Session().vldb();
    // This id is used three ways below: as the current user, as the owner in the test and section
    // rows, and for the user lock.
    const int32_t admin = db.SelectSingletonField(QStringLiteral("ta_id"), QStringLiteral("takers"), QStringLiteral("ta_usertype = 1")).toInt();
    CurrentUser().InitFromDB(db, admin);
    Session().curLock()->LockUser(admin);
    db.ExecuteSQL(QStringLiteral("insert into classes (cl_code) values ('BIO 101')"));
    const int32_t cls = db.SelectSingletonField(QStringLiteral("cl_id"), QStringLiteral("classes"), QStringLiteral("cl_code = 'BIO 101'")).toInt();
    // A ready SQL literal, which is why the insert below puts it in without quotes of its own.
    const QString d = db.Database().EscapeDateDB(QDateTime(QDate(2026, 9, 1), QTime(8, 0)));
    // The first arg fills %1, the second fills all four %2 markers, so the created, modified, from
    // and to dates are the same moment.
    db.ExecuteSQL(QStringLiteral("insert into tests (tst_name, tst_testtype, tst_ta_id, tst_def_score, tst_created, tst_modified, "
                                 "tst_active_from, tst_active_to) values ('Cells and Tissues', 0, %1, 2, %2, %2, %2, %2)")
                      .arg(admin)
                      .arg(d));
    const int32_t tst = db.SelectSingletonField(QStringLiteral("tst_id"), QStringLiteral("tests"), QStringLiteral("tst_name = 'Cells and Tissues'")).toInt();
    db.ExecuteSQL(QStringLiteral("insert into tests_classes (tst_id, cl_id) values (%1, %2)").arg(tst).arg(cls));
    // Adds a section to the test and returns its id. The id is read back as the largest one of
    // this test, so it has to be asked for right after the insert. The name goes between quotes
    // unescaped and must not contain an apostrophe.
    auto section = [&](int num, const QString& name) {
        db.ExecuteSQL(QStringLiteral("insert into sections (tst_id, section_num, section_name, ta_id) values (%1, %2, '%3', %4)")
                          .arg(tst).arg(num).arg(name).arg(admin));
        return db.SelectSingletonField(QStringLiteral("max(section_id)"), QStringLiteral("sections"), QStringLiteral("tst_id = %1").arg(tst)).toInt();
    };
    const int32_t s1 = section(1, QStringLiteral("Cell Structure")), s2 = section(2, QStringLiteral("Tissues"));
    // One question to insert. The form of correct depends on the type: Multiple Choice and True /
    // False hold the zero-based index of the right answer, so "1" is the mitochondrion and "0" is
    // True. CheckBoxes holds one flag per answer in ten places: "1011000000" marks the first,
    // third and fourth, leaving out Chloroplasts.
    struct Q {
        int32_t section;
        const char* type;
        const char* text;
        const char* correct;
        QStringList answers;
        const char* ref;
    };
    const Q questions[] = {
        {s1, "Multiple Choice", "Name the organelle that produces most of the cell's energy.", "1",
         {"The nucleus", "The mitochondrion", "The ribosome", "The Golgi apparatus"}, "Ch. 3.1"},
        {s1, "True / False", "Plant cells have a cell wall.", "0", {"True", "False"}, "Ch. 3.2"},
        {s1, "CheckBoxes", "Which of these are found in animal cells.", "1011000000",
         {"Centrioles", "Chloroplasts", "Lysosomes", "Mitochondria"}, "Ch. 3.3"},
        {s1, "Ordering", "Put the phases of mitosis in order.", "0123XXXXXX", {"Prophase", "Metaphase", "Anaphase", "Telophase"}, ""},
        {s1, "Short Answer", "Name the control centre of the cell.", "", {"nucleus"}, ""},
        {s1, "Essay", "Describe how the cell membrane controls what enters the cell.", "", {}, ""},
        {s2, "Matching", "Match each tissue to its role.", "0110XXXXXX", {"Epithelial", "Covering", "Muscle", "Movement"}, ""},
        {s2, "Numeric", "How many chromosomes does a human body cell hold.", "", {"46"}, ""},
    };
    // Question numbers restart in each section: the six questions of the first get 1 to 6, the two
    // of the second get 1 and 2. A number therefore identifies a question only together with its
    // section.
    int n1 = 0, n2 = 0;
    for (const Q& q : questions) {
        const int number = q.section == s1 ? ++n1 : ++n2;
        // The column list and the value list are built side by side; whatever is appended to one
        // needs its partner in the other at the same position.
        QString cols = QStringLiteral("tst_id, section_id, q_number, q_type, q_text, q_textrtf, q_points, q_correct, q_numberofanswers, "
                                      "q_referencetext, q_random, q_partial, q_spec_ans_score");
        // The markers are filled lowest first: three single calls take %1 to %3, the call with
        // four strings takes %4 to %7, the last two take %8 and %9. Later calls scan text already
        // put in, so a question text must not contain a percent sign followed by a digit.
        // EscapeSQL is needed for apostrophes, as in "cell's".
        QString vals = QStringLiteral("%1, %2, %3, '%4', '%5', '%6', 2, '%7', %8, '%9', 0, 0, 0")
                           .arg(tst).arg(q.section).arg(number)
                           .arg(QLatin1String(q.type), db.Database().EscapeSQL(QLatin1String(q.text)), db.Database().EscapeSQL(richOf(QLatin1String(q.text))),
                                QLatin1String(q.correct))
                           .arg(q.answers.size())
                           .arg(QLatin1String(q.ref));
        // Adds as many answer columns as there are answers: four give q_answer1 to q_answer4, and
        // the essay's empty list adds none. This agrees with q_numberofanswers, which was set from
        // the same list.
        for (int a = 0; a < q.answers.size(); ++a) {
            cols += QStringLiteral(", q_answer%1").arg(a + 1);
            vals += QStringLiteral(", '%1'").arg(db.Database().EscapeSQL(richOf(q.answers[a])));
        }
        // Both lists go in through one arg call, which does not search the inserted text for
        // markers again.
        db.ExecuteSQL(QStringLiteral("insert into vl_questions (%1) values (%2)").arg(cols, vals));
    }
    // Placed before it is shown, as the main window places it.
    frmVL::load().resize(1200, 860);
    // Started after the window has been created and sized, so the time printed covers opening the
    // test and not building the window.
    QElapsedTimer t;
    t.start();
    if (!frmVL::editTest(tst, cls))
        return 1;
    std::printf("opened in %lld ms\n", t.elapsed());
    frmVL* w = frmVL::current();
    QTest::qWait(300);
    std::printf("splitter %d control top %d box %d bottom %.0f\n", w->splitterTop(), w->VTSVL_VL1->y() * 15,
                w->VTSVL_VL1->questionBoxHeight(), w->VTSVL_VL1->pRtbQuestionBottom());
    save(w, QStringLiteral("editor_question_list.png"));
    // Number 1 is the Multiple Choice question, the first one inserted into the first section. The
    // list has to be photographed before this call leaves it.
    w->VTSVL_VL1->JumpToQuestion(1);
    save(w, QStringLiteral("editor_multiple_choice.png"));
    // The window is deleted here by hand, before the session whose test it shows is released.
    w->hide();
    delete w;
    ReleaseSession();
    return 0;
}
