/*
 * Sets up a session with a hand-moved clock, one class and one user, writes a test to the database
 * and walks that user to its first question. SetUp runs first, then a case calls makeTest to
 * insert the sections and questions, and take to log in and open the window; take relies on the
 * test name that makeTest uses. After that the short helpers find controls, press keys and click,
 * while rec reads the attempt held in memory and stored and timesAnswered read the detail table.
 * The ids in cls, me, test and sectionIds tie these steps together.
 */
#pragma once
// An attempt taken through the log-in and the main window up to the question
// window, on a test whose questions each case lists; the window is then driven
// through its controls by their names.
#include "Rizode/AttemptQuestion.h"
#include "Rizode/modAttemptStart.h"
#include "common/VLSection.h"
#include "common/modRTF.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/VBTimer.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/Toolbar.h"
#include "tests/Rizode/MediaItems.h"
#include "tests/Rizode/RizodeFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace vts::test {

// A clock the test moves on by hand.
class HandClock : public vb::Clock {
public:
    explicit HandClock(QDateTime t) : m_t(std::move(t)) {}
    QDateTime now() const override { return m_t; }
    // Time stands still between calls, so a case decides exactly how many seconds pass:
    // advance(90) from 09:00:00 makes now() give 09:01:30.
    void advance(int seconds) { m_t = m_t.addSecs(seconds); }

private:
    QDateTime m_t;
};

// One row of vl_questions in short form. The count of answers becomes q_numberofanswers, key
// becomes q_correct, and answers[0] goes to q_answer1, answers[1] to q_answer2 and so on.
struct QuestionDef {
    QString type;
    QStringList answers;
    QString key;
    QString extra;   // "col = value, ..." set after the insert
};

class QuestionWindowTest : public RizodeTest {
protected:
    // RizodeTest::SetUp calls this after creating the session but before StartUp, so the data
    // folder is already set when the session starts. Returning true lets StartUp go ahead.
    bool beforeStart() override
    {
        setDataFolder(data.path());
        return true;
    }
    int32_t media(const QString& name, int kind, const QByteArray& bytes) { return addCachedMedia(vl(), src, name, kind, bytes); }
    void SetUp() override
    {
        RizodeTest::SetUp();
        // A failed ASSERT or a skip in the base SetUp only leaves that function, so it has to be
        // checked here; otherwise vl() below would be used without a started session.
        if (IsSkipped() || HasFatalFailure())
            return;
        start = QDateTime(QDate(2026, 3, 10), QTime(9, 0, 0));
        // The same object is kept here and given to vb, so clock->advance() moves the time the
        // program reads. The base TearDown takes it out again.
        clock = std::make_shared<HandClock>(start);
        vb::setClock(clock);
        vl().setLogLevel(-1);
        cls = addClass(QStringLiteral("BIO1"));
        me = addUser(QStringLiteral("kim"), QStringLiteral("pw"), 3);
    }
    // The test with one section per list of questions; testExtra and the
    // sections' extra columns are set after the inserts.
    void makeTest(const QList<QList<QuestionDef>>& sections, const QString& testExtra = QString(), const QStringList& sectionExtra = {})
    {
        // The test is open from a day before to a day after the clock's start, so advancing the
        // clock by more than 86400 seconds passes its end. testExtra joins the two retake columns
        // in one update and should not name them again, since PostgreSQL refuses to set a column
        // twice in one statement.
        test = addTest(QStringLiteral("Cells"), start.addDays(-1), start.addDays(1), cls,
                       QStringLiteral("tst_retake_options = 1, tst_retake_when = 2") + (testExtra.isEmpty() ? QString() : QStringLiteral(", ") + testExtra));
        enrol(me, cls, test, start.addDays(-1));
        // A second call starts a new list, and test then holds the newer test's id, so the readers
        // below look at the latest test only.
        sectionIds.clear();
        for (int s = 0; s < sections.size(); ++s) {
            db().RunSQL(QStringLiteral("insert into sections (section_num, tst_id, section_name, pass_fail_percent) values (%1, %2, 'S%1', '0')")
                            .arg(s + 1)
                            .arg(test));
            // Must directly follow the insert, because lastId takes the highest id in the table.
            const int32_t sid = lastId(QStringLiteral("sections"), QStringLiteral("section_id"));
            // sectionExtra may be shorter than sections; a section with no entry, or an empty one,
            // stays as inserted.
            if (s < sectionExtra.size() && !sectionExtra[s].isEmpty())
                db().RunSQL(QStringLiteral("update sections set %1 where section_id = %2").arg(sectionExtra[s]).arg(sid));
            sectionIds << sid;
            // Question numbers start again at 1 in each section, so a question is identified by
            // its section id and number together.
            int num = 0;
            for (const QuestionDef& q : sections[s])
                addTyped(sid, ++num, q);
        }
    }
    void addTyped(int32_t sid, int num, const QuestionDef& q)
    {
        // Columns and values grow in step: two answers give ", q_answer1, q_answer2" and ", 'x',
        // 'y'". With no answers both stay empty and the insert is still well formed.
        QString cols, vals;
        for (int i = 0; i < q.answers.size(); ++i) {
            cols += QStringLiteral(", q_answer%1").arg(i + 1);
            vals += QStringLiteral(", '%1'").arg(db().EscapeSQL(q.answers[i]));
        }
        // The values must keep the column order: q_correct, then q_random, then the answers. The
        // answers are joined on after the arg() chain, so a percent sign and digit in an answer is
        // not taken for a place marker.
        db().RunSQL(QStringLiteral("insert into vl_questions (tst_id, section_id, q_number, q_text, q_points, q_type, q_numberofanswers, pic_id, "
                                   "q_correct, q_random%1) values (%2, %3, %4, 'Question %4', 1, '%5', %6, 0, '%7', ")
                        .arg(cols)
                        .arg(test)
                        .arg(sid)
                        .arg(num)
                        .arg(q.type)
                        .arg(q.answers.size())
                        .arg(q.key)
                    + b(false) + vals + QStringLiteral(")"));
        if (!q.extra.isEmpty())
            db().RunSQL(QStringLiteral("update vl_questions set %1 where section_id = %2 and q_number = %3").arg(q.extra).arg(sid).arg(num));
    }
    // Logs in and takes the test; the question window shows the first question.
    void take()
    {
        // Needs makeTest to have run. An ASSERT that fails in here only leaves take(), so a caller
        // that must not go on has to check HasFatalFailure().
        type(QStringLiteral("kim"), QStringLiteral("pw"));
        login().executeOK_Click();
        ASSERT_TRUE(mainWin().isVisible());
        // The reply is set up before chooseTest() because the question comes up during that call.
        // Its text holds the name "Cells" from makeTest, so the two must change together.
        prompts().answer(vb::vbYes, QStringLiteral("Are you sure you want to take the test Cells?"));
        mainWin().chooseTest();
        // Past the information pages (the test's features).
        for (int page = 0; page < 5 && !w().isVisible() && mainWin().isVisible(); ++page)
            mainWin().btnOKInform_Click();
        // The loop above gives up after five pages or once the main window is hidden, so an
        // attempt that does not get through fails here instead of looping forever.
        ASSERT_TRUE(w().isVisible());
        w().activateWindow();
        // Key events go to the focus widget, and Qt reports one only while a window of the
        // application is active, hence the wait of up to ten seconds.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w(), 10000));
        QApplication::processEvents();
    }
    rizode::frmQuestions& w() { return *rizode::Forms().QuestionsForm(); }
    // The question comes first here and the section second, with section 1 as default; item()
    // takes them the other way round.
    rizode::AttemptQuestion& rec(int q, int s = 1) { return rizode::AttemptLists().item(s, q); }
    platform::ui::Button* button(const char* key) { return w().Toolbar1->Buttons().Item(QLatin1String(key)); }
    void click(const char* key) { w().Toolbar1_ButtonClick(QLatin1String(key)); }
    // findChild gives null when no child has both this name and this class, so a case can test for
    // a control's absence, but must not use the result unchecked if it may be missing.
    template <class T> T* ctl(const QString& name) { return w().findChild<T*>(name); }
    QRadioButton* opt(int i) { return ctl<QRadioButton>(QStringLiteral("oAnswer(%1)").arg(i)); }
    QCheckBox* box(int i) { return ctl<QCheckBox>(QStringLiteral("cbAnswer(%1)").arg(i)); }
    QPushButton* mark(int i) { return ctl<QPushButton>(QStringLiteral("btnAnswer(%1)").arg(i)); }
    platform::ui::RichTextBox* rich(const QString& name) { return ctl<platform::ui::RichTextBox>(name); }
    platform::ui::RichTextBox* blank(int i) { return rich(QStringLiteral("Blank(%1)").arg(i)); }
    platform::ui::RichTextBox* answerBox(int i) { return rich(QStringLiteral("rtbAnswer(%1)").arg(i)); }
    QString panel(const char* key) { return w().StatusBar1->Panels().Item(QLatin1String(key))->Text(); }
    int current() { return rizode::Session().currQuestion; }
    // Reads what was saved, where rec() shows what is in memory. Sections count from 1 and the
    // list from 0, hence s - 1; value() gives 0 for a section out of range, so the query simply
    // looks for section_id 0.
    QString stored(int q, int s = 1)
    {
        return vl().SelectSingletonField(QStringLiteral("de_answerrtf"), QStringLiteral("detail"),
                                         QStringLiteral("section_id = %1 and de_id = %2").arg(sectionIds.value(s - 1)).arg(q))
            .toString();
    }
    int timesAnswered(int q, int s = 1)
    {
        return vl().SelectSingletonField(QStringLiteral("de_timesanswered"), QStringLiteral("detail"),
                                         QStringLiteral("section_id = %1 and de_id = %2").arg(sectionIds.value(s - 1)).arg(q))
            .toInt();
    }
    // A key event as the taker types it, to the widget that has the focus.
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier, const QString& text = QString())
    {
        // Without a focus widget the event goes to the question window itself.
        QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : &w();
        // When text is given, it is typed character by character and k and m are ignored.
        if (!text.isEmpty())
            QTest::keyClicks(to, text);
        else
            QTest::keyClick(to, k, m);
    }
    // Sends the key to a given widget, whichever one has the focus.
    void keyTo(QWidget* to, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(to, k, m); }
    static QString plain(platform::ui::RichTextBox* b) { return b->Text(); }

    QTemporaryDir src, data;
    QDateTime start;
    std::shared_ptr<HandClock> clock;
    int32_t cls = 0, me = 0, test = 0;
    QList<int32_t> sectionIds;
};

} // namespace vts::test
