// The test and survey panel through its controls, inside the tree control, with
// the scripted answerer, on each engine.
#include "MainMenu/EditorState.h"
#include "MainMenu/ui/VTSVL_TQUICKP.h"
#include "common/VLTest.h"
#include "common/modRegistry.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Tabs.h"
#include "tests/MainMenu/TreeFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace vts::test;
using platform::ui::ListItem;
using platform::ui::ListView;

namespace {

class TestPanel : public TreeDbTest {
protected:
    void SetUp() override
    {
        TreeDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        prompts().clear();
        prompts().onUnexpected = [](const QString& t) { ADD_FAILURE() << "unexpected prompt: " << t.toStdString(); };
        ASSERT_TRUE(program.isValid());
        // The program folder holds the add-ons.
        modRegistry::SetHKLMValue(modRegistry::SuiteKey(), QStringLiteral("myPath"), program.path(), modRegistry::REG_SZ);
        ASSERT_TRUE(Session().StartUp());
        seed(true);
        Session().ArchiveID = cls[QStringLiteral("ARCHIVE")] = idOf(QStringLiteral("cl_id"), QStringLiteral("classes"), QStringLiteral("cl_code = 'ARCHIVE'"));
        const QString d = vldb().Database().EscapeDateDB(QDateTime(QDate(2026, 1, 5), QTime(8, 0)));
        const QString future = vldb().Database().EscapeDateDB(QDateTime(QDate(2036, 1, 5), QTime(8, 0)));
        exec(QStringLiteral("update tests set tst_created = %1, tst_modified = %1, tst_active_from = %1, tst_active_to = %2, tst_active = %3, "
                            "tst_desc = 'About it'")
                 .arg(d, future, yes()));
        exec(QStringLiteral("update classes set cl_desc = 'Biology' where cl_code = 'BIO101'"));
        login(QStringLiteral("admin"));
        tree->userClassesSQL = QStringLiteral("select cl_id, cl_code, cl_desc from classes order by cl_code");
        panel = new VTSVL_TQUICKP(tree->frmRightPanel());
        panel->show();
        VTSVL_TQUICKP::windows() = {};
    }
    void TearDown() override
    {
        EXPECT_EQ(prompts().pending(), 0) << "prompts left unanswered";
        VTSVL_TQUICKP::windows() = {};
        CurrentTest().Reset();
        TreeDbTest::TearDown();
    }
    QString key(const QString& test, const QString& cl) const { return QStringLiteral("t%1k%2").arg(tst[test]).arg(cls[cl]); }
    // Selects the node as a click does and loads the panel with its ids.
    void show(const QString& test, const QString& cl)
    {
        platform::ui::Node* n = node(key(test, cl));
        ASSERT_NE(n, nullptr) << key(test, cl).toStdString();
        tree->tvwDB()->setSelectedItem(n);
        panel->loadData(tst[test], cls[cl]);
    }
    template <class T> T* child(const char* name)
    {
        T* w = panel->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString labelText(const char* name) { return child<QLabel>(name)->text(); }
    static QStringList column(ListView* l, int sub)
    {
        QStringList out;
        for (int i = 1; i <= l->Items().Count(); ++i)
            out << (sub == 0 ? l->Items().Item(i)->Text() : l->Items().Item(i)->SubItems(sub));
        return out;
    }
    int32_t addAttempt(const QString& test, const QString& cl, const QString& user, double score, double possible, const QString& started)
    {
        exec(QStringLiteral("insert into summary (tst_id, cl_id, ta_id, su_attempts, su_lastscore, su_objective_score, su_q_bank_score, su_datestarted, "
                            "su_passed, su_survey) values (%1, %2, %3, 1, %4, %4, %5, %6, %7, 0)")
                 .arg(tst[test])
                 .arg(cls[cl])
                 .arg(this->user[user])
                 .arg(score)
                 .arg(possible)
                 .arg(vldb().Database().EscapeDateDB(QDateTime::fromString(started, Qt::ISODate)))
                 .arg(score * 2 >= possible ? yes() : no()));
        const int32_t su = idOf(QStringLiteral("max(su_id)"), QStringLiteral("summary"), QString());
        exec(QStringLiteral("insert into detail (su_id, section_id, de_id, de_score) values (%1, 1, 1, %2)").arg(su).arg(score));
        exec(QStringLiteral("insert into summary_section (su_id, section_id) values (%1, 1)").arg(su));
        return su;
    }
    int count(const QString& table, const QString& where = QString()) { return vldb().Count(table, where); }
    void clickColumn(ListView* l, int index)
    {
        platform::ui::ColumnHeader h = l->Columns().Item(index);
        Q_EMIT l->ColumnClick(&h);
    }

    QTemporaryDir program;
    VTSVL_TQUICKP* panel = nullptr;
};

TEST_P(TestPanel, TestAndSurveyModesCaptionsStatusAndCounts)
{
    exec(QStringLiteral("insert into sections (tst_id, section_num) values (%1, 1)").arg(tst[QStringLiteral("Alpha")]));
    exec(QStringLiteral("insert into vl_questions (tst_id, section_id, q_number, q_type) values (%1, 1, 1, 'Essay')").arg(tst[QStringLiteral("Alpha")]));
    show(QStringLiteral("Alpha"), QStringLiteral("BIO101"));
    EXPECT_EQ(panel->objectName(), QStringLiteral("ucTest"));
    EXPECT_EQ(labelText("panelTitle"), QStringLiteral("Test"));
    EXPECT_EQ(labelText("lblTestName"), QStringLiteral("Alpha"));
    EXPECT_EQ(labelText("lblTestDescription"), QStringLiteral("About it"));
    EXPECT_EQ(labelText("lbl_internal_id"), QString::number(tst[QStringLiteral("Alpha")]));
    EXPECT_EQ(labelText("lblActivated"), QStringLiteral("The Test is Active and can be taken within the activation times."));
    EXPECT_FALSE(child<QLabel>("lblActivated")->styleSheet().contains(QStringLiteral("ff0000")));
    EXPECT_EQ(labelText("lblTestTo"), QStringLiteral("2036-01-05 08:00:00"));
    EXPECT_EQ(labelText("lblNoQ"), QStringLiteral("1"));
    EXPECT_EQ(labelText("lblNoS"), QStringLiteral("1"));
    auto* tabs = child<platform::ui::SSTab>("SSTab1");
    EXPECT_EQ(tabs->TabCaption(0), QStringLiteral("Activation"));
    EXPECT_EQ(tabs->TabCaption(1), QStringLiteral("Scores"));
    EXPECT_EQ(tabs->TabCaption(2), QStringLiteral("Sharing"));
    EXPECT_EQ(labelText("lblListCaption"), vldb().TakerReferencePlural() + QStringLiteral(" Scores"));
    EXPECT_FALSE(child<QPushButton>("btnRescore")->isHidden());
    EXPECT_EQ(child<QPushButton>("btnScoreEssay")->text(), QStringLiteral("Score Essay"));
    // Windows of other parts are not there: their buttons are unavailable.
    for (const char* b : {"cmdAddScore", "btnScoreEssay", "cmdExportScores"})
        EXPECT_FALSE(child<QPushButton>(b)->isEnabled()) << b;

    exec(QStringLiteral("update tests set tst_active = %1 where tst_id = %2").arg(no()).arg(tst[QStringLiteral("Alpha")]));
    show(QStringLiteral("Alpha"), QStringLiteral("BIO101"));
    EXPECT_EQ(labelText("lblActivated"), QStringLiteral("The Test is Inactive and cannot be taken."));
    EXPECT_TRUE(child<QLabel>("lblActivated")->styleSheet().contains(QStringLiteral("ff0000")));
    exec(QStringLiteral("update tests set tst_active = %1, tst_active_to = NULL where tst_id = %2").arg(yes()).arg(tst[QStringLiteral("Alpha")]));
    show(QStringLiteral("Alpha"), QStringLiteral("BIO101"));
    EXPECT_EQ(labelText("lblActivated"), QStringLiteral("The Test has expired."));

    show(QStringLiteral("Beta"), QStringLiteral("CHEM200"));
    ASSERT_EQ(node(key(QStringLiteral("Beta"), QStringLiteral("CHEM200")))->Tag().toString(), QStringLiteral("Surveys"));
    EXPECT_EQ(labelText("panelTitle"), QStringLiteral("Survey"));
    EXPECT_EQ(tabs->TabCaption(1), QStringLiteral("Results"));
    EXPECT_TRUE(child<QPushButton>("btnRescore")->isHidden());
    EXPECT_EQ(child<QPushButton>("btnScoreEssay")->text(), QStringLiteral("View Essay"));
    EXPECT_EQ(labelText("lblActivated"), QStringLiteral("The Survey is Active and can be taken within the activation times."));
    EXPECT_EQ(labelText("lblSelectClasses"), vldb().ClassReferencePlural() + QStringLiteral(" this Survey belongs to"));
}

TEST_P(TestPanel, SharingAddsAndRemovesClassesKeepingOne)
{
    show(QStringLiteral("Alpha"), QStringLiteral("BIO101"));
    auto* all = child<ListView>("AllClasses");
    auto* assigned = child<ListView>("SelectClasses");
    EXPECT_EQ(column(assigned, 0), (QStringList{"BIO101", "CHEM200"}));
    EXPECT_FALSE(column(all, 0).contains(QStringLiteral("ARCHIVE")));
    EXPECT_TRUE(child<QPushButton>("Remove")->isEnabled());
    EXPECT_EQ(all->Items().Find(QStringLiteral("k%1").arg(cls[QStringLiteral("BIO101")]))->SubItems(1), QStringLiteral("Biology"));

    // Adding HIST300 and BIO101 (already there): one row, one node, the log names HIST300 only.
    all->Items().Find(QStringLiteral("k%1").arg(cls[QStringLiteral("HIST300")]))->setSelected(true);
    all->Items().Find(QStringLiteral("k%1").arg(cls[QStringLiteral("BIO101")]))->setSelected(true);
    child<QPushButton>("Add")->click();
    EXPECT_EQ(count(QStringLiteral("tests_classes"), QStringLiteral("tst_id = %1").arg(tst[QStringLiteral("Alpha")])), 3);
    platform::ui::Node* added = node(key(QStringLiteral("Alpha"), QStringLiteral("HIST300")));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->Text(), QStringLiteral("Alpha"));
    EXPECT_EQ(added->Tag().toString(), QStringLiteral("Tests"));
    EXPECT_EQ(added->Image().toString(), QStringLiteral("openTestSh"));
    EXPECT_EQ(node(key(QStringLiteral("Alpha"), QStringLiteral("BIO101")))->Image().toString(), QStringLiteral("openTestSh"));
    EXPECT_EQ(vldb().SelectSingletonField(QStringLiteral("log_message"), QStringLiteral("logs"), QStringLiteral("log_type = 134")).toString(),
              QStringLiteral("Alpha:HIST300,"));
    EXPECT_EQ(assigned->Items().Count(), 3);

    // Removing every class stops with the first one left and Remove unavailable.
    for (int i = 1; i <= assigned->Items().Count(); ++i)
        assigned->Items().Item(i)->setSelected(true);
    child<QPushButton>("Remove")->click();
    EXPECT_EQ(count(QStringLiteral("tests_classes"), QStringLiteral("tst_id = %1").arg(tst[QStringLiteral("Alpha")])), 1);
    EXPECT_EQ(assigned->Items().Count(), 1);
    EXPECT_FALSE(child<QPushButton>("Remove")->isEnabled());
    EXPECT_EQ(node(key(QStringLiteral("Alpha"), QStringLiteral("HIST300"))), nullptr);
}

TEST_P(TestPanel, RenamesAreUniqueWithinAClassOnly)
{
    show(QStringLiteral("Gamma"), QStringLiteral("BIO101"));
    prompts().answer(vb::vbOK, QStringLiteral("A test with that name already exists in this ") + vldb().ClassReferenceSingular() + QStringLiteral(". Use a different name."));
    EXPECT_FALSE(panel->editCurrentTreeField(QStringLiteral("Alpha")).toBool());
    EXPECT_EQ(vldb().SelectSingletonField(QStringLiteral("tst_name"), QStringLiteral("tests"), QStringLiteral("tst_id = %1").arg(tst[QStringLiteral("Gamma")])).toString(),
              QStringLiteral("Gamma"));
    show(QStringLiteral("Delta"), QStringLiteral("HIST300"));
    EXPECT_TRUE(panel->editCurrentTreeField(QStringLiteral("Beta")).toBool());   // Beta is in CHEM200 only
    EXPECT_TRUE(panel->editCurrentTreeField(QStringLiteral("O'Neil's \\ quiz")).toBool());
    EXPECT_EQ(vldb().SelectSingletonField(QStringLiteral("tst_name"), QStringLiteral("tests"), QStringLiteral("tst_id = %1").arg(tst[QStringLiteral("Delta")])).toString(),
              QStringLiteral("O'Neil's \\ quiz"));
}

TEST_P(TestPanel, ScoreColumnsSortingDeletingAndMovingAttempts)
{
    const int32_t a = addAttempt(QStringLiteral("Alpha"), QStringLiteral("BIO101"), QStringLiteral("jsmith"), 7.5, 10, QStringLiteral("2026-03-09T09:30:15"));
    const int32_t b = addAttempt(QStringLiteral("Alpha"), QStringLiteral("BIO101"), QStringLiteral("zz"), 2, 0, QStringLiteral("2026-03-10T09:30:15"));
    const int32_t c = addAttempt(QStringLiteral("Alpha"), QStringLiteral("BIO101"), QStringLiteral("teach"), 9, 10, QStringLiteral("2026-03-08T09:30:15"));
    addAttempt(QStringLiteral("Alpha"), QStringLiteral("CHEM200"), QStringLiteral("teach"), 1, 10, QStringLiteral("2026-03-08T09:30:15"));
    show(QStringLiteral("Alpha"), QStringLiteral("BIO101"));
    auto* scores = child<ListView>("lstScores");
    ASSERT_EQ(scores->Items().Count(), 3);
    EXPECT_EQ(scores->Columns().Count(), 14);
    ListItem* row = nullptr;
    for (int i = 1; i <= 3; ++i)
        if (scores->Items().Item(i)->SubItems(7) == QString::number(b))
            row = scores->Items().Item(i);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->SubItems(5), QStringLiteral("2/0"));
    EXPECT_EQ(row->SubItems(11), QStringLiteral("00000000000.00"));
    EXPECT_EQ(row->SubItems(13), QStringLiteral("Pass"));

    // "Score" sorts by the ratio key, twice flips; "Last" then sorts ascending by name.
    clickColumn(scores, 6);
    EXPECT_EQ(column(scores, 7), (QStringList{QString::number(b), QString::number(a), QString::number(c)}));
    clickColumn(scores, 6);
    EXPECT_EQ(column(scores, 7), (QStringList{QString::number(c), QString::number(a), QString::number(b)}));
    clickColumn(scores, 1);
    EXPECT_EQ(column(scores, 0), (QStringList{"Smith", "Teacher", "Zed"}));
    clickColumn(scores, 3);   // by the date key

    // Dropping on another test moves nothing; on this test in another class moves the rows.
    scores->Items().Item(1)->setSelected(true);
    prompts().answer(vb::vbOK, QStringLiteral("You can only move the score to a shared Test in a different class."));
    panel->moveUserScoreToOtherTest(tst[QStringLiteral("Gamma")], cls[QStringLiteral("BIO101")]);
    EXPECT_EQ(count(QStringLiteral("summary"), QStringLiteral("cl_id = %1").arg(cls[QStringLiteral("BIO101")])), 3);
    scores->Items().Item(1)->setSelected(true);
    EXPECT_EQ(column(scores, 7), (QStringList{QString::number(c), QString::number(a), QString::number(b)}));   // by date
    // A drag from the list by the mouse carries the selected attempts' users in the suite's format.
    QByteArray dragged;
    int effects = 0;
    auto savedRunner = platform::ui::dragRunner();
    platform::ui::dragRunner() = [&](QWidget*, QMimeData* mime, int allowed) {
        dragged = mime->data(QString::fromLatin1(platform::ui::kSuiteDragFormat));
        effects = allowed;
        delete mime;
        return int(platform::ui::vbDropEffectMove);
    };
    const QRect at = scores->visualItemRect(scores->Items().Item(1));
    QTest::mousePress(scores->viewport(), Qt::LeftButton, {}, at.center());
    QMouseEvent move(QEvent::MouseMove, QPointF(at.center() + QPoint(0, QApplication::startDragDistance() + 4)),
                     scores->viewport()->mapToGlobal(QPointF(at.center())), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(scores->viewport(), &move);
    QTest::mouseRelease(scores->viewport(), Qt::LeftButton, {}, at.center());
    platform::ui::dragRunner() = savedRunner;
    EXPECT_EQ(QString::fromUtf8(dragged), QStringLiteral("USCOR%1,").arg(user[QStringLiteral("teach")]));
    EXPECT_EQ(effects, int(platform::ui::vbDropEffectMove));
    panel->moveUserScoreToOtherTest(tst[QStringLiteral("Alpha")], cls[QStringLiteral("CHEM200")]);
    EXPECT_EQ(count(QStringLiteral("summary"), QStringLiteral("cl_id = %1").arg(cls[QStringLiteral("CHEM200")])), 2);
    EXPECT_EQ(scores->Items().Count(), 2);

    // Deleting the two left: their rows, details and sections go, one log entry each.
    for (int i = 1; i <= 2; ++i)
        scores->Items().Item(i)->setSelected(true);
    prompts().answer(vb::vbNo, QStringLiteral("Are you sure you want to delete the selected score(s)?"));
    child<QPushButton>("cmdDeleteScore")->click();
    EXPECT_EQ(scores->Items().Count(), 2);
    prompts().answer(vb::vbYes);
    child<QPushButton>("cmdDeleteScore")->click();
    EXPECT_EQ(scores->Items().Count(), 0);
    EXPECT_EQ(count(QStringLiteral("summary"), QStringLiteral("cl_id = %1").arg(cls[QStringLiteral("BIO101")])), 0);
    EXPECT_EQ(count(QStringLiteral("detail"), QStringLiteral("su_id in (%1, %2)").arg(a).arg(b)), 0);
    EXPECT_EQ(count(QStringLiteral("summary_section"), QStringLiteral("su_id in (%1, %2)").arg(a).arg(b)), 0);
    EXPECT_EQ(count(QStringLiteral("detail"), QStringLiteral("su_id = %1").arg(c)), 1);
    EXPECT_EQ(count(QStringLiteral("logs"), QStringLiteral("log_type = 153")), 2);
}

TEST_P(TestPanel, EnrolmentThroughTheTakersTab)
{
    for (const char* u : {"jsmith", "zz"})
        exec(QStringLiteral("insert into takers_classes (ta_id, cl_id) values (%1, %2)").arg(user[QLatin1String(u)]).arg(cls[QStringLiteral("BIO101")]));
    exec(QStringLiteral("update tests set tst_schedule_opts = '7,d' where tst_id = %1").arg(tst[QStringLiteral("Gamma")]));
    show(QStringLiteral("Gamma"), QStringLiteral("BIO101"));
    auto* all = child<ListView>("AllTakers");
    auto* enrolled = child<ListView>("SelectTakers");
    auto* kind = child<QComboBox>("cmbEnrollType");
    EXPECT_EQ(column(all, 0), (QStringList{"Smith", "Teacher", "Zed"}));
    ASSERT_EQ(kind->count(), 2);
    EXPECT_EQ(kind->itemText(1), QStringLiteral("Deadline"));
    EXPECT_EQ(child<QLabel>("lblScheduleInfo")->text(), QStringLiteral("Deadline: 7 days"));
    child<platform::ui::DTPicker>("DTEnrollment1")->setValue(QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
    child<platform::ui::DTPicker>("DTEnrollment3")->setValue(QDateTime(QDate(2000, 1, 1), QTime(9, 0, 0)));
    all->setSelectedItem(all->Items().Item(1));
    child<QPushButton>("btnAddTaker")->click();
    ASSERT_EQ(enrolled->Items().Count(), 1);
    EXPECT_EQ(enrolled->Items().Item(1)->SubItems(4), QStringLiteral("2026-03-01 09:00:00"));
    EXPECT_FALSE(all->Items().Item(1)->Selected());
    // Enrolling again keeps the first moment.
    child<platform::ui::DTPicker>("DTEnrollment1")->setValue(QDateTime(QDate(2026, 3, 20), QTime(0, 0)));
    child<platform::ui::DTPicker>("DTEnrollment3")->setValue(QDateTime(QDate(2000, 1, 1), QTime(17, 0, 0)));
    all->setSelectedItem(all->Items().Item(1));
    all->Items().Item(3)->setSelected(true);
    kind->setCurrentIndex(1);
    child<QPushButton>("btnAddTaker")->click();
    ASSERT_EQ(enrolled->Items().Count(), 2);
    EXPECT_EQ(count(QStringLiteral("takers_tests"), QStringLiteral("tst_id = %1").arg(tst[QStringLiteral("Gamma")])), 2);
    QStringList eligible = column(enrolled, 4);
    eligible.sort();
    EXPECT_EQ(eligible, (QStringList{"2026-03-01 09:00:00", "2026-03-13 17:00:00"}));
    QStringList deadlines = column(enrolled, 5);
    deadlines.sort();
    EXPECT_EQ(deadlines, (QStringList{"2026-03-08 09:00:00", "2026-03-20 17:00:00"}));
    enrolled->Items().Item(1)->setSelected(true);
    child<QPushButton>("btnRemoveTaker")->click();
    EXPECT_EQ(enrolled->Items().Count(), 1);
}

TEST_P(TestPanel, TheScanAddOnGetsItsArgumentsOrIsRefused)
{
    show(QStringLiteral("Gamma"), QStringLiteral("BIO101"));
    prompts().answer(vb::vbOK, QStringLiteral("VLScan add-on not found.  Please install the VLScan package and try again."));
    child<QPushButton>("cmdScanResponses")->click();

    const QString script = program.filePath(QStringLiteral("VLScan"));
    const QString record = program.filePath(QStringLiteral("args.txt"));
    {
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s|' \"$a\"; done > '%1'\n").arg(record).toUtf8());
    }
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    prompts().input(QStringLiteral("12, 14"), QStringLiteral("Please enter the Test Number"));
    prompts().answer(vb::vbOK, QStringLiteral("Please do not enter any spaces in the test number."));
    child<QPushButton>("cmdScanResponses")->click();
    EXPECT_FALSE(QFile::exists(record));
    prompts().input(QStringLiteral("12,14"));
    child<QPushButton>("cmdScanResponses")->click();
    QFile f(record);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), QStringLiteral("%1|%2|12,14|").arg(tst[QStringLiteral("Gamma")]).arg(cls[QStringLiteral("BIO101")]));
    f.close();
    QFile::remove(record);
    prompts().input(std::nullopt);
    child<QPushButton>("cmdScanResponses")->click();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), QStringLiteral("%1|%2||").arg(tst[QStringLiteral("Gamma")]).arg(cls[QStringLiteral("BIO101")]));
}

TEST_P(TestPanel, RemovingFromTheClassUpdatesTheTree)
{
    // Shared Gamma leaves BIO101.
    show(QStringLiteral("Gamma"), QStringLiteral("BIO101"));
    prompts().answer(vb::vbYes, QStringLiteral("Are you sure you want to delete Test Gamma?"))
        .answer(vb::vbOK, QStringLiteral("is shared with other"));
    EXPECT_FALSE(panel->deleteCurrentRecord());
    EXPECT_EQ(node(key(QStringLiteral("Gamma"), QStringLiteral("BIO101"))), nullptr);
    EXPECT_NE(node(key(QStringLiteral("Gamma"), QStringLiteral("HIST300"))), nullptr);
    // Beta, in CHEM200 only, moves under ARCHIVE; deleted there for good.
    show(QStringLiteral("Beta"), QStringLiteral("CHEM200"));
    prompts().answer(vb::vbYes, QStringLiteral("Are you sure you want to delete Survey Beta?"));
    EXPECT_FALSE(panel->deleteCurrentRecord());
    platform::ui::Node* moved = node(key(QStringLiteral("Beta"), QStringLiteral("ARCHIVE")));
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->Parent()->Key(), QStringLiteral("k%1").arg(cls[QStringLiteral("ARCHIVE")]));
    EXPECT_EQ(vldb().SelectSingletonField(QStringLiteral("log_message"), QStringLiteral("logs"), QStringLiteral("log_type = 133 and log_message like 'Beta%'")).toString(),
              QStringLiteral("Beta:ARCHIVE"));
    show(QStringLiteral("Beta"), QStringLiteral("ARCHIVE"));
    prompts().answer(vb::vbYes);
    EXPECT_TRUE(panel->deleteCurrentRecord());
    EXPECT_EQ(count(QStringLiteral("tests"), QStringLiteral("tst_id = %1").arg(tst[QStringLiteral("Beta")])), 0);
}

TEST_P(TestPanel, CertificatesNeedATextAndAHighlightedRow)
{
    addAttempt(QStringLiteral("Gamma"), QStringLiteral("BIO101"), QStringLiteral("jsmith"), 8, 10, QStringLiteral("2026-03-09T09:30:15"));
    show(QStringLiteral("Gamma"), QStringLiteral("BIO101"));
    prompts().answer(vb::vbOK, QStringLiteral("This test does not have a Certificate specified in the Rizode Options folder of Test Properties."));
    child<QPushButton>("btnPrintCertificate")->click();
    exec(QStringLiteral("update tests set tst_certificatetext = '{\\rtf1 Well done [FIRSTNAME]}' where tst_id = %1").arg(tst[QStringLiteral("Gamma")]));
    show(QStringLiteral("Gamma"), QStringLiteral("BIO101"));
    prompts().answer(vb::vbOK, QStringLiteral("Highlight a ") + vldb().TakerReferenceSingular() + QStringLiteral(" or ") + vldb().TakerReferencePlural()
                                   + QStringLiteral(" from the list above."));
    child<QPushButton>("btnPrintCertificate")->click();
    auto* scores = child<ListView>("lstScores");
    scores->setSelectedItem(scores->Items().Item(1));
    prompts().answer(vb::vbNo, QStringLiteral("Print certificates for the selected users?"));
    child<QPushButton>("btnPrintCertificate")->click();
}

INSTANTIATE_TEST_SUITE_P(Engines, TestPanel, VTS_ALL_DB_ENGINES);

} // namespace
