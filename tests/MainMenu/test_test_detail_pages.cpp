// The prerequisite, print template, retake, survey, study guide and certificate
// pages of the test detail window, each in a small host window (the page, OK and
// Cancel laid out as the detail window lays them out, OK running the page's OK),
// driven through their controls with the scripted answerer.
#include "MainMenu/ui/DetailWindowLayout.h"
#include "MainMenu/ui/TestDetailPage.h"
#include "MainMenu/ui/TestOptionPages.h"
#include "MainMenu/ui/ucRTFEditor.h"
#include "common/VLTest.h"
#include "platform/rtf/RichTextModel.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListView.h"
#include "platform/ui/RichTextBox.h"
#include "tests/MainMenu/TestListsFixture.h"
#include "tests/support/TestEnv.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QPixmap>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace vts::test;
using platform::ui::FlexGrid;
using platform::ui::ListItem;
using platform::ui::ListView;

namespace {

// The page in a window of its own, as the detail window shows it.
class PageHost {
public:
    // Builds the window in the order the page needs: pages registered, context filled, frame made,
    // buttons wired, page loaded, then title and layout. An unregistered page leaves frame, ok and
    // cancel null, so tests check frame before they use the rest.
    PageHost(int16_t page, VLTest& test, const QString& typeWord = QStringLiteral("Test"))
    {
        TestOptionPages::registerPages();
        ctx.test = &test;
        ctx.page = page;
        ctx.typeWord = typeWord;
        ctx.window = &dialog;
        frame = TestDetailPages::make(page, &dialog);
        if (!frame)
            return;
        ok = new QPushButton(QStringLiteral("OK"), &dialog);
        ok->setObjectName(QStringLiteral("cmdOK"));
        ok->setDefault(true);
        cancel = new QPushButton(QStringLiteral("Cancel"), &dialog);
        cancel->setObjectName(QStringLiteral("cmdCancel"));
        // The page decides whether the window closes. When acceptPage returns false the dialog
        // stays open, and pressOK() reports that as false. The lambda reads ctx at the time of the
        // click, which is why ctx is a member and not a local.
        QObject::connect(ok, &QPushButton::clicked, &dialog, [this] {
            if (frame->acceptPage(ctx))
                dialog.accept();
        });
        QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
        // Loading comes before the title is read and the window laid out, so both work with the
        // captions and contents the page has set.
        frame->loadPage(ctx);
        QWidget* title = frame->titleControl();
        QString caption;
        if (auto* l = qobject_cast<QLabel*>(title))
            caption = l->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(title))
            caption = b->text();
        // The marker is replaced in a copy of the caption, so a title still holding "[TESTTYPE]"
        // becomes, for example, "After the Survey, Print Certificate".
        dialog.setWindowTitle(caption.replace(QStringLiteral("[TESTTYPE]"), typeWord));
        layoutDetailWindow(dialog, *frame, *ok, *cancel);
        dialog.show();
        dialog.activateWindow();
        // Tests compare QApplication::focusWidget(), which needs an active window. EXPECT is used
        // because the ASSERT macros return from the function and cannot be used in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog, waitLimitMs()));
    }

    // A missing control is reported by name here, so the test log says which one it was before the
    // caller uses the pointer.
    template <class T> T* find(const QString& name)
    {
        T* w = dialog.findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    // Option buttons form arrays whose index is part of the object name, so option("optRetakes",
    // 2) looks for "optRetakes(2)".
    QRadioButton* option(const char* name, int i) { return find<QRadioButton>(QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i)); }
    QCheckBox* box(const char* name) { return find<QCheckBox>(QLatin1String(name)); }
    // OK: true when the window closed.
    bool pressOK()
    {
        // The click runs the page's OK before it returns, messages included, so a test that
        // expects a message must queue its answer first. Cancel hides the window as well, hence
        // the check of result() too.
        ok->click();
        return !dialog.isVisible() && dialog.result() == QDialog::Accepted;
    }
    void pressCancel() { cancel->click(); }

    // The frame and both buttons are children of the dialog and are destroyed with it; the
    // pointers below own nothing. ctx.test points to the caller's test, which must outlive the
    // host.
    QDialog dialog;
    TestDetailContext ctx;
    TestDetailPage* frame = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};

// OK and Cancel side by side below the frame, inside the window; the frame's own
// controls inside it and not narrower than they need.
void expectLaidOut(PageHost& h)
{
    // In Qt, bottom() and right() give the last pixel inside a rectangle, so "greater than" here
    // already means that the button starts below the frame without overlapping it.
    EXPECT_GT(h.ok->y(), h.frame->geometry().bottom());
    EXPECT_LT(h.ok->geometry().right(), h.cancel->x());
    EXPECT_LE(h.cancel->geometry().right(), h.dialog.width());
    EXPECT_LE(h.cancel->geometry().bottom(), h.dialog.height());
    // findChildren also returns nested widgets, whose geometry is relative to their own parent.
    // Only direct children can be compared with the frame's rectangle, and controls the page keeps
    // hidden are passed over.
    for (QWidget* w : h.frame->findChildren<QWidget*>()) {
        if (w->parentWidget() != h.frame || !w->isVisibleTo(h.frame))
            continue;
        EXPECT_TRUE(h.frame->rect().contains(w->geometry())) << w->objectName().toStdString();
        EXPECT_GE(w->width(), w->minimumSizeHint().width()) << w->objectName().toStdString();
    }
}

// Replaces the text the way a user does, so length limits and edit signals apply. The Backspace is
// needed for an empty text, where keyClicks sends nothing and the old contents would stay.
void type(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// Every setting of a test, for comparing a test with its clone.
QStringList settingsOf(const VLTest& t)
{
    QStringList s;
    // Each entry has the form "name=value", so a failed comparison shows which setting differs. A
    // setting added to VLTest is compared only once it is added here. Of the messages just the
    // upper bound is compared, not their texts.
    auto add = [&s](const char* name, const QVariant& v) { s << QLatin1String(name) + u'=' + v.toString(); };
    add("Name", t.Name); add("Description", t.Description); add("TotalScore", t.TotalScore); add("IsRandom", t.IsRandom);
    add("DefaultScore", t.DefaultScore); add("TestingPermitted", t.TestingPermitted); add("ActiveFrom", t.ActiveFrom);
    add("ActiveTo", t.ActiveTo); add("RetakeOptions", t.RetakeOptions); add("RetakeTimes", t.RetakeTimes);
    add("RetakeWhen", t.RetakeWhen); add("RetakeBeginning", t.RetakeBeginning); add("IsTimed", t.IsTimed);
    add("TimeLimit", t.TimeLimit); add("UseDisclaimer", t.UseDisclaimer); add("DisclaimerText", t.DisclaimerText);
    add("ShowCorrectAnswer", t.ShowCorrectAnswer); add("ShowScore", t.ShowScore); add("AnswerOnce", t.AnswerOnce);
    add("ForwardOnly", t.ForwardOnly); add("MultipleScores", t.MultipleScores); add("TestType", t.TestType);
    add("FollowingSurveyID", t.FollowingSurveyID); add("FollowingSurveyClassID", t.FollowingSurveyClassID);
    add("PrintCertificate", t.PrintCertificate); add("CertificateText", t.CertificateText); add("ShowPassFail", t.ShowPassFail);
    add("PassFailPercent", t.PassFailPercent); add("OtherOptions", t.OtherOptions); add("EnablePS", t.EnablePS);
    add("PreReqTestID", t.PreReqTestID); add("PreReqTestClassID", t.PreReqTestClassID); add("AllowReview", t.AllowReview);
    add("DualLogin", t.DualLogin); add("SecureTesting", t.SecureTesting); add("FeedbackQuestion", t.FeedbackQuestion);
    add("FeedbackTest", t.FeedbackTest); add("Notes", t.Notes); add("PassedWhen", t.PassedWhen);
    add("PrintOption", t.PrintOption); add("PrintTemplate", t.PrintTemplate);
    add("schedule", t.scheduleOptionsText()); add("gui", t.guiOptionsText());
    add("messages", t.GetTestMessages().UBound());
    return s;
}

// Rich text as the editor writes it back, so that an untouched editor gives the same text.
QString editorRtf(const QString& plain)
{
    rtf::RichTextModel m;
    m.setText(plain);
    // The second model reads what the first one wrote and writes it again, the same round an
    // editor makes between loading and storing. Tests can then compare stored RTF as plain
    // strings.
    rtf::RichTextModel again;
    again.setTextRTF(m.TextRTF());
    return again.TextRTF();
}

// The placeholder list of an editor given that set.
QStringList placeholders(const std::function<void(ucRTFEditor&)>& prepare)
{
    // A fresh editor prepared in the same way supplies the expected list, so tests need not repeat
    // the placeholder names. The check for an empty list keeps two empty lists from passing as
    // equal.
    ucRTFEditor e;
    prepare(e);
    const QStringList items = e.placeholderItems();
    EXPECT_FALSE(items.isEmpty());
    return items;
}

// Guards the shared prompt script around each test. Old answers are cleared, a message nobody
// expected fails the test with its text, and an answer left over at the end shows that an expected
// message never came.
class PromptedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        prompts().clear();
        prompts().onUnexpected = [](const QString& t) { ADD_FAILURE() << "unexpected prompt: " << t.toStdString(); };
    }
    void TearDown() override { EXPECT_EQ(prompts().pending(), 0) << "prompts left unanswered"; }
};

// ---- retake options ----------------------------------------------------------------------------------------

class RetakePage : public PromptedTest {
protected:
    // The page's state in short: the chosen option of each group ("-" none), whether
    // the count box is enabled, and whether everything under the retakes is.
    static QString state(PageHost& h)
    {
        // Gives the index of the first checked option in a group, or "-" when none is checked, as
        // happens with stored values that match no option.
        auto chosen = [&h](const char* name, int n) {
            for (int i = 0; i < n; ++i)
                if (h.option(name, i)->isChecked())
                    return QString::number(i);
            return QStringLiteral("-");
        };
        // The fourteen controls that depend on retakes being allowed: four "only when" options,
        // three "at beginning" options and seven others. The count box is left out because it
        // depends on one particular option and is reported by itself.
        QList<QWidget*> below;
        for (int i = 0; i < 4; ++i)
            below << h.option("optRetakeWhen", i);
        for (int i = 0; i < 3; ++i)
            below << h.option("optAtBeginning", i);
        for (const char* n : {"chkMultipleScores", "grdStaggered", "cboWaitUnit", "txtWait", "cmdAdd", "cmdClear", "chkMidnight"})
            below << h.find<QWidget>(QLatin1String(n));
        int on = 0;
        // Each enabled control adds 1. A sum of 14 reads "on", 0 reads "off", and a number in
        // between reads "mixed", which no test here expects, so a control left out of the
        // switching shows up in the state text.
        for (QWidget* w : below)
            on += w->isEnabled();
        const QString rest = on == below.size() ? QStringLiteral("on") : on == 0 ? QStringLiteral("off") : QStringLiteral("mixed");
        return QStringLiteral("R%1 W%2 B%3 count:%4 below:%5")
            .arg(chosen("optRetakes", 3), chosen("optRetakeWhen", 4), chosen("optAtBeginning", 3),
                 h.find<QLineEdit>(QStringLiteral("txtRetakeTimes"))->isEnabled() ? QStringLiteral("on") : QStringLiteral("off"),
                 rest);
    }
    static QStringList rows(PageHost& h)
    {
        // Row 0 is the heading, so an empty list still gives one entry. A wait of four days after
        // the first attempt reads "1/4/days".
        FlexGrid* g = h.find<FlexGrid>(QStringLiteral("grdStaggered"));
        QStringList out;
        for (int r = 0; r < g->Rows(); ++r)
            out << QStringList{g->TextMatrix(r, 0), g->TextMatrix(r, 1), g->TextMatrix(r, 2)}.join(u'/');
        return out;
    }
    void addWait(PageHost& h, const QString& wait, int unit)
    {
        // Unit 0 is days and 1 is months; -1 leaves the combo box without a choice. The click may
        // raise a message, so its answer has to be queued before this is called.
        type(h.find<QLineEdit>(QStringLiteral("txtWait")), wait);
        h.find<QComboBox>(QStringLiteral("cboWaitUnit"))->setCurrentIndex(unit);
        h.find<QPushButton>(QStringLiteral("cmdAdd"))->click();
    }
};

TEST_F(RetakePage, ControlsCaptionsAndLimits)
{
    VLTest t;
    PageHost h(6, t);
    ASSERT_NE(h.frame, nullptr);
    EXPECT_EQ(h.dialog.windowTitle(), QStringLiteral("Retake Options"));
    EXPECT_EQ(h.find<QGroupBox>(QStringLiteral("fraRetakesAllowed"))->title(), QStringLiteral("Retakes Allowed"));
    EXPECT_EQ(h.find<QGroupBox>(QStringLiteral("fraOnlyWhen"))->title(), QStringLiteral("Only When..."));
    EXPECT_EQ(h.find<QGroupBox>(QStringLiteral("fraAtBeginning"))->title(), QStringLiteral("At Beginning of Retake"));
    EXPECT_EQ(h.find<QGroupBox>(QStringLiteral("fraStaggered"))->title(), QStringLiteral("Staggered Retakes"));
    const QStringList retakes{"No Retakes (only one attempt)", "Unlimited", "Limit Retakes to:"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(h.option("optRetakes", i)->text(), retakes[i]);
    // "Only When..." shows its options in the order 0, 1, 3, 2.
    const QStringList when{"Some questions are left blank", "All questions are answered", "Any of the above", "Test is not passed"};
    // The tops of the four options are compared because their indexes do not follow the order on
    // screen: option 3 stands above option 2.
    QList<int> tops;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(h.option("optRetakeWhen", i)->text(), when[i]);
        tops << h.option("optRetakeWhen", i)->y();
    }
    EXPECT_LT(tops[0], tops[1]);
    EXPECT_LT(tops[1], tops[3]);
    EXPECT_LT(tops[3], tops[2]);
    const QStringList beginning{"Show old answers", "Show old questions, with no answers", "Give a completely new test"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(h.option("optAtBeginning", i)->text(), beginning[i]);
    EXPECT_EQ(h.box("chkMidnight")->text(), QStringLiteral("Resume retakes at midnight"));
    EXPECT_EQ(h.box("chkMultipleScores")->text(), QStringLiteral("Record score and answers of every attempt"));
    auto* count = h.find<QLineEdit>(QStringLiteral("txtRetakeTimes"));
    EXPECT_EQ(count->maxLength(), 3);
    EXPECT_TRUE(count->alignment() & Qt::AlignRight);
    auto* wait = h.find<QLineEdit>(QStringLiteral("txtWait"));
    EXPECT_EQ(wait->maxLength(), 5);
    EXPECT_TRUE(wait->alignment() & Qt::AlignRight);
    auto* unit = h.find<QComboBox>(QStringLiteral("cboWaitUnit"));
    ASSERT_EQ(unit->count(), 2);
    EXPECT_EQ(unit->itemText(0), QStringLiteral("days"));
    EXPECT_EQ(unit->itemText(1), QStringLiteral("months"));
    EXPECT_EQ(unit->currentIndex(), -1) << "no unit chosen at first";
    EXPECT_EQ(h.find<QLabel>(QStringLiteral("lblRepeatNote"))->text(),
              QStringLiteral("Last entry repeats once number of attempts exceeds list above."));
    FlexGrid* g = h.find<FlexGrid>(QStringLiteral("grdStaggered"));
    EXPECT_EQ(g->Cols(), 3);
    EXPECT_EQ(g->FixedRows(), 1);
    EXPECT_EQ(g->ColWidth(0), 1500);
    EXPECT_EQ(g->ColWidth(1), 600);
    EXPECT_EQ(g->ColWidth(2), 1000);
    EXPECT_EQ(rows(h), QStringList{"After attempt #/Wait/"});
}

TEST_F(RetakePage, ChoosingRetakeOptionsEnablesAndForcesTheDependentChoices)
{
    VLTest t;   // a new test: no retakes
    t.RetakeWhen = 0;
    t.RetakeBeginning = 0;
    PageHost h(6, t);
    ASSERT_NE(h.frame, nullptr);
    auto* count = h.find<QLineEdit>(QStringLiteral("txtRetakeTimes"));
    // The steps run on one window, so each starts from the state the step before left. Leaving
    // option 0 sets the other two groups to 2, moving between options 1 and 2 keeps what was
    // chosen, and going back to option 0 disables the choices without clearing them.
    const struct {
        const char* click;   // option "name(i)" to click, empty for the loaded state
        int index;
        const char* expected;
    } steps[] = {
        {"", 0, "R0 W0 B0 count:off below:off"},
        {"optRetakes", 1, "R1 W2 B2 count:off below:on"},
        {"optRetakes", 2, "R2 W2 B2 count:on below:on"},
        {"optRetakeWhen", 3, "R2 W3 B2 count:on below:on"},
        {"optAtBeginning", 1, "R2 W3 B1 count:on below:on"},
        {"optRetakes", 1, "R1 W3 B1 count:off below:on"},
        {"optRetakes", 0, "R0 W3 B1 count:off below:off"},
        // Leaving "No Retakes" again starts from "Any of the above" and a new test.
        {"optRetakes", 2, "R2 W2 B2 count:on below:on"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(s.click) + "(" + std::to_string(s.index) + ")");
        if (*s.click)
            h.option(s.click, s.index)->click();
        EXPECT_EQ(state(h), QLatin1String(s.expected));
        // The number is typed on the first visit to "Limit Retakes to:", while the box still shows
        // 0. By the last step it holds 12 already, so it is not typed again and the checks below
        // see the kept value.
        if (QByteArray(s.click) == "optRetakes" && s.index == 2 && count->text() == QLatin1String("0"))
            type(count, QStringLiteral("12"));
    }
    // The count box keeps its number while disabled, and OK stores it.
    h.option("optRetakes", 1)->click();
    EXPECT_FALSE(count->isEnabled());
    EXPECT_EQ(count->text(), QStringLiteral("12"));
    ASSERT_TRUE(h.pressOK());
    EXPECT_EQ(t.RetakeOptions, 1);
    // The count is stored although "Unlimited" is chosen, so it is there again if the limit is
    // chosen later.
    EXPECT_EQ(t.RetakeTimes, 12);
    EXPECT_EQ(t.RetakeWhen, 2);
    EXPECT_EQ(t.RetakeBeginning, 2);
}

TEST_F(RetakePage, TheCountIsLimitedTo255AndLeavingTheBoxFixesIt)
{
    // Text that is not a number from 0 upwards turns into 0 on leaving the box. 256 and 999 fit
    // the three characters allowed and stay as typed; they are refused only on OK, so their stored
    // column is not used.
    const struct {
        const char* typed;
        const char* afterLeaving;
        bool refused;
        int stored;
    } cases[] = {
        {"255", "255", false, 255}, {"256", "256", true, 0}, {"999", "999", true, 0},
        {"ab", "0", false, 0},      {"", "0", false, 0},     {"-1", "0", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        VLTest t;
        t.RetakeOptions = 2;
        t.RetakeTimes = 3;
        PageHost h(6, t);
        auto* count = h.find<QLineEdit>(QStringLiteral("txtRetakeTimes"));
        ASSERT_TRUE(count->isEnabled());
        EXPECT_EQ(count->text(), QStringLiteral("3"));
        type(count, QLatin1String(c.typed));
        // Moving the focus to another control sets off the correction of the count; the value is
        // checked before OK is pressed, to show that it does not wait for OK.
        h.box("chkMidnight")->setFocus();   // leaving the box
        EXPECT_EQ(count->text(), QLatin1String(c.afterLeaving));
        if (c.refused) {
            prompts().answer(vb::vbOK, QStringLiteral("Veltora allows up to 255 retakes. We recommend using the Unlimited Retakes option."));
            EXPECT_FALSE(h.pressOK());
            EXPECT_TRUE(h.dialog.isVisible());
            // The window stays open with the focus back in the count box, so the user can correct
            // the number at once.
            EXPECT_EQ(QApplication::focusWidget(), count);
            // The mask 0xF0 covers the icon bits of a message box style; 0 there means that no
            // icon was asked for.
            EXPECT_EQ(prompts().shown().last().style & 0xF0, 0) << "a plain OK box";
            EXPECT_EQ(t.RetakeTimes, 3) << "nothing reaches the test";
            h.pressCancel();
        } else {
            ASSERT_TRUE(h.pressOK());
            EXPECT_EQ(t.RetakeTimes, c.stored);
        }
    }
}

TEST_F(RetakePage, WaitsAreAddedClearedAndStoredInOrder)
{
    VLTest t;
    t.RetakeOptions = 1;
    PageHost h(6, t);
    // The page numbers the rows itself: the first wait applies after attempt 1, the second after
    // attempt 2.
    addWait(h, QStringLiteral("1"), 0);
    addWait(h, QStringLiteral("2"), 1);
    EXPECT_EQ(rows(h), (QStringList{"After attempt #/Wait/", "1/1/days", "2/2/months"}));
    // A fraction is taken as its whole number.
    addWait(h, QStringLiteral("2.5"), 0);
    EXPECT_EQ(rows(h).last(), QStringLiteral("3/2/days"));
    {
        // acceptPage is called directly with a context that points to a copy. This shows what
        // would be stored, "1,d;2,m;2,d", while the window stays open and t keeps its own settings
        // for the rest of the test.
        VLTest copy = t;
        TestDetailContext c = h.ctx;
        c.test = &copy;
        ASSERT_TRUE(h.frame->acceptPage(c));
        EXPECT_EQ(copy.retakesStaggeredString, QStringLiteral("1,d;2,m;2,d"));
    }
    h.find<QPushButton>(QStringLiteral("cmdClear"))->click();
    EXPECT_EQ(rows(h), QStringList{"After attempt #/Wait/"});
    // The list is filled once more and cleared again, so OK follows a clear and must store an
    // empty string rather than the row just removed.
    addWait(h, QStringLiteral("0"), 1);
    h.find<QPushButton>(QStringLiteral("cmdClear"))->click();
    ASSERT_TRUE(h.pressOK());
    EXPECT_EQ(t.retakesStaggeredString, QString());
}

TEST_F(RetakePage, RefusedWaitsAddNothing)
{
    // An empty box or a word counts as no wait period; a whole number outside 0 to 32767 counts as
    // an invalid one. A missing unit gives the same text as a missing period, so the focus is what
    // tells the user which control is meant.
    const struct {
        const char* wait;
        int unit;
        const char* message;
        const char* focus;
    } cases[] = {
        {"", 0, "Please specify the wait period.", "txtWait"},
        {"soon", 1, "Please specify the wait period.", "txtWait"},
        {"-1", 0, "Please specify a valid number for the wait period.", "txtWait"},
        {"32768", 0, "Please specify a valid number for the wait period.", "txtWait"},
        {"3", -1, "Please specify the wait period.", "cboWaitUnit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wait);
        VLTest t;
        t.RetakeOptions = 1;
        // The list starts with one row so that the check below proves a refused wait leaves
        // existing rows alone, not just that the list is empty.
        t.retakesStaggeredString = QStringLiteral("4,d");
        PageHost h(6, t);
        prompts().answer(vb::vbOK, QLatin1String(c.message));
        addWait(h, QLatin1String(c.wait), c.unit);
        EXPECT_EQ(prompts().lastText(), QLatin1String(c.message));
        EXPECT_EQ(prompts().shown().last().style & 0xF0, int(vb::vbInformation));
        EXPECT_EQ(QApplication::focusWidget(), h.find<QWidget>(QLatin1String(c.focus)));
        EXPECT_EQ(rows(h), (QStringList{"After attempt #/Wait/", "1/4/days"}));
        prompts().clear();
    }
    VLTest t;
    t.RetakeOptions = 1;
    PageHost h(6, t);
    // Both ends of the allowed range are accepted, the limit next to the refused 32768 and a wait
    // of 0.
    addWait(h, QStringLiteral("32767"), 1);
    addWait(h, QStringLiteral("0"), 0);
    EXPECT_EQ(rows(h), (QStringList{"After attempt #/Wait/", "1/32767/months", "2/0/days"}));
}

TEST_F(RetakePage, StoredSettingsAreShownAndKeptByOK)
{
    VLTest t;
    t.RetakeOptions = 2;
    t.RetakeTimes = 4;
    t.RetakeWhen = 3;
    t.RetakeBeginning = 1;
    t.MultipleScores = true;
    t.retakesNextMidnight = true;
    // The second entry has an unknown unit letter. It is shown as months, and OK writes it back as
    // "1,m", so the stored text changes even though the user did not touch that row.
    t.retakesStaggeredString = QStringLiteral("3,d;1,x");
    PageHost h(6, t);
    EXPECT_EQ(state(h), QStringLiteral("R2 W3 B1 count:on below:on"));
    EXPECT_TRUE(h.box("chkMultipleScores")->isChecked());
    EXPECT_TRUE(h.box("chkMidnight")->isChecked());
    EXPECT_EQ(h.find<QLineEdit>(QStringLiteral("txtRetakeTimes"))->text(), QStringLiteral("4"));
    // A unit letter other than "d" shows months.
    EXPECT_EQ(rows(h), (QStringList{"After attempt #/Wait/", "1/3/days", "2/1/months"}));
    h.box("chkMultipleScores")->click();
    h.box("chkMidnight")->click();
    ASSERT_TRUE(h.pressOK());
    EXPECT_FALSE(t.MultipleScores);
    EXPECT_FALSE(t.retakesNextMidnight);
    EXPECT_EQ(t.retakesStaggeredString, QStringLiteral("3,d;1,m"));

    // Values outside the options choose nothing and stay as they were.
    VLTest odd;
    // None of the three values matches an option, so no button is checked. The controls below are
    // enabled since the value is not 0, and the count box is off since it is not 2. OK must not
    // replace such a value by a default.
    odd.RetakeOptions = 5;
    odd.RetakeWhen = 9;
    odd.RetakeBeginning = -1;
    const QStringList oddBefore = settingsOf(odd);
    PageHost o(6, odd);
    EXPECT_EQ(state(o), QStringLiteral("R- W- B- count:off below:on"));
    ASSERT_TRUE(o.pressOK());
    EXPECT_EQ(settingsOf(odd), oddBefore);
}

// The window as a user sees it; saved as a screenshot when VTS_SCREENSHOT_DIR names a folder.
TEST_F(RetakePage, LaidOutInsideTheWindow)
{
    VLTest t;
    t.RetakeOptions = 2;
    t.RetakeTimes = 3;
    t.RetakeWhen = 3;
    t.RetakeBeginning = 2;
    t.retakesNextMidnight = true;
    t.retakesStaggeredString = QStringLiteral("1,d;2,d;1,m");
    PageHost h(6, t);
    expectLaidOut(h);
    const QImage shot = h.dialog.grab().toImage();
    // The grabbed picture is measured in device pixels and the dialog in logical ones, so on a
    // screen with a ratio of 2 the picture is twice as wide and high.
    EXPECT_EQ(shot.size(), h.dialog.size() * h.dialog.devicePixelRatio());
    const QString dir = env("VTS_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        EXPECT_TRUE(shot.save(QDir(dir).filePath(QStringLiteral("test_detail_retake.png"))));
}

// ---- study guide / test key ---------------------------------------------------------------------------------

class StudyGuidePage : public PromptedTest {};

TEST_F(StudyGuidePage, PositionsAreSetAsTheBoxesAreClicked)
{
    // An empty option text is built up to 28 characters, one "N" and these 27. A choice then
    // overwrites a single position: the study guide kind is character 2, "only missed" character
    // 14 and "only feedback" character 15.
    const QString X27(27, u'X');
    // Each case gives the stored text, the clicks made on the opened page and the text expected
    // after OK. Cases without clicks show what opening and confirming alone change.
    const struct {
        const char* name;
        QString before;
        std::function<void(PageHost&)> clicks;
        QString after;
    } cases[] = {
        {"empty, no clicks", QString(), [](PageHost&) {}, u'N' + X27},
        {"empty, missed", QString(),
         [](PageHost& h) { h.box("chkOnlyMissed")->click(); },
         u'N' + QString(12, u'X') + u'Y' + QString(14, u'X')},
        {"empty, study guide and key", QString(), [](PageHost& h) { h.option("optGuideType", 3)->click(); },
         QStringLiteral("N3") + QString(26, u'X')},
        {"twenty, feedback", QStringLiteral("NNXXXXXXXXXXXNNXXXXX"), [](PageHost& h) { h.box("chkOnlyFeedback")->click(); },
         QStringLiteral("NNXXXXXXXXXXXNYXXXXX")},
        {"print at end", QStringLiteral("N1XXXXXXXXXXXNN"), [](PageHost& h) { h.box("chkPrintAtEnd")->click(); },
         QStringLiteral("Y1XXXXXXXXXXXNN")},
        {"unchecking", QStringLiteral("Y2XXXXXXXXXXXYY"),
         [](PageHost& h) {
             h.box("chkOnlyMissed")->click();
             h.box("chkOnlyFeedback")->click();
             h.option("optGuideType", 0)->click();
         },
         QStringLiteral("Y0XXXXXXXXXXXNN")},
        // Character 1 that is not "Y" is written back as "N" on opening.
        {"first character X", QStringLiteral("X2"), [](PageHost&) {}, QStringLiteral("N2")},
    };
    // A text that is not empty keeps its length: the one with twenty characters stays at twenty,
    // and "X2" becomes "N2" without being filled up to 28.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VLTest t;
        t.OtherOptions = c.before;
        PageHost h(9, t);
        c.clicks(h);
        ASSERT_TRUE(h.pressOK());
        EXPECT_EQ(t.OtherOptions, c.after);
    }
}

TEST_F(StudyGuidePage, OpensFromTheStoredCharactersWithTheTypeWord)
{
    VLTest t;
    t.TestType = 1;
    // Read by position: "Y" prints at the end, "3" picks the fourth kind, character 14 is "Y" for
    // missed questions and character 15 is "N" for feedback. OK without a change must give the
    // same text back.
    t.OtherOptions = QStringLiteral("Y3XXXXXXXXXXXYN");
    PageHost h(9, t, QStringLiteral("Survey"));
    EXPECT_EQ(h.dialog.windowTitle(), QStringLiteral("Survey Study Guide / Test Key Options"));
    EXPECT_EQ(h.find<QLabel>(QStringLiteral("lblStudyGuide"))->text(), QStringLiteral("Survey Study Guide / Test Key Options"));
    EXPECT_EQ(h.box("chkPrintAtEnd")->text(), QStringLiteral("Print at the end of the Survey"));
    EXPECT_TRUE(h.box("chkPrintAtEnd")->isChecked());
    EXPECT_EQ(h.find<QGroupBox>(QStringLiteral("fraGuideType"))->title(), QStringLiteral("Study Guide / Test Key Type"));
    const QStringList kinds{"Test", "Test Key", "Study Guide", "Study Guide and Test Key"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(h.option("optGuideType", i)->text(), kinds[i]);
        EXPECT_EQ(h.option("optGuideType", i)->isChecked(), i == 3);
    }
    EXPECT_EQ(h.box("chkOnlyMissed")->text(), QStringLiteral("Only Include Missed Questions"));
    EXPECT_TRUE(h.box("chkOnlyMissed")->isChecked());
    EXPECT_EQ(h.box("chkOnlyFeedback")->text(), QStringLiteral("Only Include Questions with Feedback"));
    EXPECT_FALSE(h.box("chkOnlyFeedback")->isChecked());
    ASSERT_TRUE(h.pressOK());
    EXPECT_EQ(t.OtherOptions, QStringLiteral("Y3XXXXXXXXXXXYN"));

    // A kind that is not an option's digit chooses none.
    VLTest other;
    other.OtherOptions = QStringLiteral("N7");
    PageHost o(9, other);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(o.option("optGuideType", i)->isChecked());
    o.pressCancel();
}

// ---- certificate --------------------------------------------------------------------------------------------

class CertificatePage : public PromptedTest {};

TEST_F(CertificatePage, TheMainBoxEnablesTheEditorAndThePassedBox)
{
    VLTest t;
    t.PrintCertificate = true;
    t.bPrintCertOnlyIfPassed = true;
    // The text is stored in the form the editor itself writes, so that the comparison after OK can
    // ask for exactly the same string.
    t.CertificateText = editorRtf(QStringLiteral("Well done, [FIRSTNAME]"));
    PageHost h(11, t);
    QCheckBox* main = h.box("chkPrintCertificate");
    QCheckBox* passed = h.box("chkOnlyIfPassed");
    auto* editor = h.find<ucRTFEditor>(QStringLiteral("ucCertificate"));
    EXPECT_EQ(h.dialog.windowTitle(), QStringLiteral("After the Test, Print Certificate"));
    EXPECT_EQ(main->text(), QStringLiteral("After the Test, Print Certificate"));
    EXPECT_EQ(passed->text(), QStringLiteral("Only if Test is passed"));
    EXPECT_TRUE(main->isChecked());
    EXPECT_TRUE(passed->isChecked());
    EXPECT_TRUE(passed->isEnabled());
    EXPECT_TRUE(editor->GetRTFControl()->isEnabled());
    EXPECT_EQ(editor->GetText(), QStringLiteral("Well done, [FIRSTNAME]"));
    EXPECT_EQ(editor->placeholderItems(), placeholders([](ucRTFEditor& e) { e.prepareCertificate(0); }));

    // Clearing the main box also clears the dependent one, so a later tick of the main box starts
    // without it. The third click leaves the certificate off for the OK below.
    main->click();
    EXPECT_FALSE(passed->isChecked());
    EXPECT_FALSE(passed->isEnabled());
    EXPECT_FALSE(editor->GetRTFControl()->isEnabled());
    main->click();
    EXPECT_TRUE(passed->isEnabled());
    EXPECT_FALSE(passed->isChecked()) << "cleared while disabled, not restored";
    main->click();
    ASSERT_TRUE(h.pressOK());
    EXPECT_FALSE(t.PrintCertificate);
    EXPECT_FALSE(t.bPrintCertOnlyIfPassed);
    EXPECT_EQ(t.CertificateText, editorRtf(QStringLiteral("Well done, [FIRSTNAME]"))) << "the text is kept";
}

TEST_F(CertificatePage, WithoutACertificateThePassedBoxIsClearedOnOpening)
{
    VLTest t;
    t.PrintCertificate = false;
    // This combination is stored although it has no effect without a certificate. Opening the page
    // clears the dependent box, and OK then writes false even though nothing was clicked.
    t.bPrintCertOnlyIfPassed = true;
    PageHost h(11, t);
    EXPECT_FALSE(h.box("chkOnlyIfPassed")->isChecked());
    EXPECT_FALSE(h.box("chkOnlyIfPassed")->isEnabled());
    ASSERT_TRUE(h.pressOK());
    EXPECT_FALSE(t.bPrintCertOnlyIfPassed);
}

TEST_F(CertificatePage, ACheckedBoxNeedsACertificateText)
{
    VLTest t;
    t.TestType = 1;
    PageHost h(11, t, QStringLiteral("Survey"));
    EXPECT_EQ(h.dialog.windowTitle(), QStringLiteral("After the Survey, Print Certificate"));
    EXPECT_EQ(h.box("chkOnlyIfPassed")->text(), QStringLiteral("Only if Survey is passed"));
    auto* editor = h.find<ucRTFEditor>(QStringLiteral("ucCertificate"));
    EXPECT_FALSE(editor->GetRTFControl()->isEnabled());
    // The order matters: the second box is disabled until the first is ticked, and a click on a
    // disabled button does nothing.
    h.box("chkPrintCertificate")->click();
    h.box("chkOnlyIfPassed")->click();
    prompts().answer(vb::vbOK, QStringLiteral("Please specify a Certificate."));
    EXPECT_FALSE(h.pressOK());
    EXPECT_EQ(prompts().shown().last().style & 0xF0, int(vb::vbExclamation));
    EXPECT_EQ(QApplication::focusWidget(), editor->GetRTFControl());
    EXPECT_FALSE(t.PrintCertificate) << "nothing reaches the test";
    // The keys go into the control that the refusal left with the focus. The same window then
    // accepts, so a refused OK does not block a later one.
    QTest::keyClicks(editor->GetRTFControl(), QStringLiteral("Certified"));
    ASSERT_TRUE(h.pressOK());
    EXPECT_TRUE(t.PrintCertificate);
    EXPECT_TRUE(t.bPrintCertOnlyIfPassed);
    // The stored certificate is RTF with its formatting, so it is read through a model and
    // compared as plain text.
    rtf::RichTextModel stored;
    stored.setTextRTF(t.CertificateText);
    EXPECT_EQ(stored.Text(), QStringLiteral("Certified"));
}

// ---- pages on the database: prerequisite, launch survey, print template ------------------------------------

class DbPages : public TestListsDbTest {
protected:
    void SetUp() override
    {
        TestListsDbTest::SetUp();
        // The base SetUp may skip the test or fail, and returning from it does not end this
        // function, so nothing below may touch the database in that case.
        if (IsSkipped() || HasFatalFailure())
            return;
        prompts().clear();
        prompts().onUnexpected = [](const QString& t) { ADD_FAILURE() << "unexpected prompt: " << t.toStdString(); };
        exec(QStringLiteral("update admin set sclassname = 'Course'"));
        // All tests get the same dates, written as a literal that the current engine understands.
        // The marker %1 occurs four times and one arg() call fills them all.
        const QString d = vldb().Database().EscapeDateDB(QDateTime(QDate(2026, 1, 5), QTime(8, 0)));
        exec(QStringLiteral("update tests set tst_created = %1, tst_modified = %1, tst_active_from = %1, tst_active_to = %1").arg(d));
        logIn(QStringLiteral("admin"));
    }
    void TearDown() override
    {
        EXPECT_EQ(prompts().pending(), 0) << "prompts left unanswered";
        TestListsDbTest::TearDown();
    }
    // The edited test: Alpha as stored.
    VLTest alpha()
    {
        VLTest t;
        t.InitFromDB(vldb(), tst[QStringLiteral("Alpha")]);
        return t;
    }
    // Shows each row as "test/class", followed by " tick" when it carries the mark, for example
    // "Gamma/HIST300 tick". Items are counted from 1.
    static QStringList listed(ListView* l)
    {
        QStringList out;
        for (int i = 1; i <= l->Items().Count(); ++i) {
            ListItem* it = l->Items().Item(i);
            out << it->Text() + u'/' + it->SubItems(1) + (it->SmallIcon().toString() == QLatin1String("tick") ? QStringLiteral(" tick") : QString());
        }
        return out;
    }
    static void clickRow(ListView* l, int index)
    {
        // The item's rectangle is in viewport coordinates, so the click is sent to the viewport
        // and not to the list itself.
        ListItem* it = l->Items().Item(index);
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(it).center());
    }
};

TEST_P(DbPages, PrerequisiteIsChosenFromTheListAndCanBeDropped)
{
    VLTest t = alpha();
    PageHost h(3, t);
    ASSERT_NE(h.frame, nullptr);
    EXPECT_EQ(h.dialog.windowTitle(), QStringLiteral("Prerequisite"));
    EXPECT_EQ(h.option("optPrerequisite", 0)->text(), QStringLiteral("This test does not have a Prerequisite"));
    EXPECT_EQ(h.option("optPrerequisite", 1)->text(), QStringLiteral("This test has the following Prerequisite:"));
    EXPECT_EQ(h.find<QLabel>(QStringLiteral("lblChoose"))->text(),
              QStringLiteral("From the table below, select (check) which test must be passed before the test that you are "
                             "currently editing, can be taken."));
    ListView* l = h.find<ListView>(QStringLiteral("lvwTests"));
    ASSERT_EQ(l->Columns().Count(), 4);
    const QStringList headers{"Test", "Course", "TSTID", "CLID"};
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(l->Columns().Item(i).Text, headers[i - 1]);
    EXPECT_GT(l->Columns().Item(2).Width, 0);
    EXPECT_EQ(l->Columns().Item(3).Width, 0) << "the ids are not shown";
    EXPECT_EQ(l->Columns().Item(4).Width, 0);
    EXPECT_TRUE(h.option("optPrerequisite", 0)->isChecked());
    EXPECT_FALSE(l->isEnabled());
    // Alpha, the test being edited, is not offered as its own prerequisite. Gamma appears once for
    // each of its two classes, so a choice needs the class as well as the test.
    EXPECT_EQ(listed(l), (QStringList{"Delta/HIST300", "Delta/HIST300", "Gamma/BIO101", "Gamma/HIST300", "Kappa/BIO101"}));

    // The option without a row is refused.
    h.option("optPrerequisite", 1)->click();
    EXPECT_TRUE(l->isEnabled());
    prompts().answer(vb::vbOK, QStringLiteral("Please choose a Test from the list."));
    EXPECT_FALSE(h.pressOK());
    EXPECT_EQ(prompts().shown().last().style & 0xF0, int(vb::vbExclamation));
    EXPECT_EQ(t.PreReqTestID, 0);

    // The second click moves the mark from the BIO101 row of Gamma to its HIST300 row, so a single
    // row is marked and OK stores that row's class.
    clickRow(l, 3);
    clickRow(l, 4);
    EXPECT_EQ(listed(l), (QStringList{"Delta/HIST300", "Delta/HIST300", "Gamma/BIO101", "Gamma/HIST300 tick", "Kappa/BIO101"}));
    ASSERT_TRUE(h.pressOK());
    EXPECT_EQ(t.PreReqTestID, tst[QStringLiteral("Gamma")]);
    EXPECT_EQ(t.PreReqTestClassID, cls[QStringLiteral("HIST300")]);

    // Opened again: the stored class's row alone is marked; dropping it stores 0 for both.
    PageHost again(3, t);
    ListView* l2 = again.find<ListView>(QStringLiteral("lvwTests"));
    EXPECT_TRUE(again.option("optPrerequisite", 1)->isChecked());
    EXPECT_TRUE(l2->isEnabled());
    EXPECT_EQ(listed(l2), (QStringList{"Delta/HIST300", "Delta/HIST300", "Gamma/BIO101", "Gamma/HIST300 tick", "Kappa/BIO101"}));
    again.option("optPrerequisite", 0)->click();
    EXPECT_FALSE(l2->isEnabled());
    // The mark is removed as soon as the first option is chosen, not on OK. Going back to the
    // second option therefore gives an empty choice, which is refused like a first visit.
    EXPECT_EQ(listed(l2).filter(QStringLiteral("tick")), QStringList()) << "nothing stays marked";
    // Back to the option: the choice is gone and must be made again.
    again.option("optPrerequisite", 1)->click();
    prompts().answer(vb::vbOK, QStringLiteral("Please choose a Test from the list."));
    EXPECT_FALSE(again.pressOK());
    again.option("optPrerequisite", 0)->click();
    ASSERT_TRUE(again.pressOK());
    EXPECT_EQ(t.PreReqTestID, 0);
    EXPECT_EQ(t.PreReqTestClassID, 0);
}

TEST_P(DbPages, AnInstructorChoosesAmongTheTestsOfTheirClasses)
{
    // The login comes before the page is opened, since the rows are loaded for the current user at
    // that time. The same test then offers two rows to this user, and none to the last one.
    logIn(QStringLiteral("teach"));
    VLTest t = alpha();
    PageHost tests(3, t);
    EXPECT_EQ(listed(tests.find<ListView>(QStringLiteral("lvwTests"))), (QStringList{"Gamma/BIO101", "Kappa/BIO101"}));
    tests.pressCancel();
    PageHost surveys(7, t);
    EXPECT_EQ(listed(surveys.find<ListView>(QStringLiteral("lvwSurveys"))), QStringList{"Omega/BIO101"});
    surveys.pressCancel();
    logIn(QStringLiteral("loner"));
    PageHost none(3, t);
    EXPECT_EQ(none.find<ListView>(QStringLiteral("lvwTests"))->Items().Count(), 0);
}

TEST_P(DbPages, LaunchSurveySetsTheTypeAndTheSurvey)
{
    VLTest t = alpha();
    PageHost h(7, t);
    ASSERT_NE(h.frame, nullptr);
    EXPECT_EQ(h.dialog.windowTitle(), QStringLiteral("Launch Survey"));
    const QStringList captions{"None", "This is a Survey", "Display this survey following the test:"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(h.option("optSurvey", i)->text(), captions[i]);
    EXPECT_FALSE(h.option("optSurvey", 1)->isVisible()) << "never shown";
    ListView* l = h.find<ListView>(QStringLiteral("lvwSurveys"));
    EXPECT_EQ(l->Columns().Item(1).Text, QStringLiteral("Survey"));
    EXPECT_EQ(l->Columns().Item(2).Text, QStringLiteral("Course"));
    EXPECT_TRUE(h.option("optSurvey", 0)->isChecked());
    EXPECT_FALSE(l->isEnabled());
    EXPECT_EQ(listed(l), (QStringList{"Beta/CHEM200", "Omega/BIO101"}));

    // Choosing the option enables the list but selects nothing, so OK is refused and the type
    // stays 0 until a row is marked.
    h.option("optSurvey", 2)->click();
    EXPECT_TRUE(l->isEnabled());
    prompts().answer(vb::vbOK, QStringLiteral("Please choose a Survey from the list."));
    EXPECT_FALSE(h.pressOK());
    EXPECT_EQ(t.TestType, 0);
    clickRow(l, 2);
    EXPECT_EQ(listed(l), (QStringList{"Beta/CHEM200", "Omega/BIO101 tick"}));
    // The keys choose as clicks do.
    l->setFocus();
    // The mark follows the current row when it moves by keyboard. Going up and down again ends on
    // Omega, the survey that OK then stores.
    QTest::keyClick(l, Qt::Key_Up);
    EXPECT_EQ(listed(l), (QStringList{"Beta/CHEM200 tick", "Omega/BIO101"}));
    QTest::keyClick(l, Qt::Key_Down);
    EXPECT_EQ(listed(l), (QStringList{"Beta/CHEM200", "Omega/BIO101 tick"}));
    ASSERT_TRUE(h.pressOK());
    EXPECT_EQ(t.TestType, 2);
    EXPECT_EQ(t.FollowingSurveyID, tst[QStringLiteral("Omega")]);
    EXPECT_EQ(t.FollowingSurveyClassID, cls[QStringLiteral("BIO101")]);

    // "None" stores type 0 and keeps the survey chosen before.
    PageHost again(7, t);
    EXPECT_TRUE(again.option("optSurvey", 2)->isChecked());
    EXPECT_EQ(listed(again.find<ListView>(QStringLiteral("lvwSurveys"))), (QStringList{"Beta/CHEM200", "Omega/BIO101 tick"}));
    again.option("optSurvey", 0)->click();
    EXPECT_FALSE(again.find<ListView>(QStringLiteral("lvwSurveys"))->isEnabled());
    ASSERT_TRUE(again.pressOK());
    EXPECT_EQ(t.TestType, 0);
    // Type 0 and a survey id can be stored together, so the id alone does not say that a survey
    // follows; the type has to be looked at too.
    EXPECT_EQ(t.FollowingSurveyID, tst[QStringLiteral("Omega")]);
    EXPECT_EQ(t.FollowingSurveyClassID, cls[QStringLiteral("BIO101")]);
}

TEST_P(DbPages, TypesWithoutAShownOptionStayAsTheyWere)
{
    const struct {
        int type;
        // Type 1 checks its button although that button is hidden, and type 3 has no button at
        // all. In both cases OK must leave the type unchanged rather than store the first option.
        int chosen;   // -1: no option
    } cases[] = {{1, 1}, {3, -1}, {2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        VLTest t = alpha();
        t.TestType = c.type;
        // Only type 2 names a survey, and without a marked row OK would refuse it; the other types
        // are set up with 0.
        t.FollowingSurveyID = c.type == 2 ? tst[QStringLiteral("Beta")] : 0;
        t.FollowingSurveyClassID = c.type == 2 ? cls[QStringLiteral("CHEM200")] : 0;
        PageHost h(7, t);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(h.option("optSurvey", i)->isChecked(), i == c.chosen) << i;
        EXPECT_EQ(h.find<ListView>(QStringLiteral("lvwSurveys"))->isEnabled(), c.chosen == 2);
        ASSERT_TRUE(h.pressOK());
        EXPECT_EQ(t.TestType, c.type);
    }
}

TEST_P(DbPages, ACustomTemplateWithoutTextStartsAsTheDefault)
{
    exec(QStringLiteral("update admin set print_tmpl = '%1'").arg(vldb().Database().EscapeSQL(editorRtf(QStringLiteral("House style")))));
    VLTest t = alpha();
    // The custom option is set while the test has no template text of its own. The page fills the
    // editor with the default, and OK stores that text in the test, which from then on has its own
    // copy.
    t.PrintOption = 1;
    PageHost h(5, t);
    auto* editor = h.find<ucRTFEditor>(QStringLiteral("ucPrintTemplate"));
    EXPECT_TRUE(h.option("optPrintTemplate", 1)->isChecked());
    EXPECT_TRUE(editor->GetRTFControl()->isEnabled());
    EXPECT_EQ(editor->GetText(), QStringLiteral("House style"));
    ASSERT_TRUE(h.pressOK());
    EXPECT_EQ(t.PrintTemplate, editorRtf(QStringLiteral("House style")));
}

TEST_P(DbPages, PrintTemplateStartsFromTheDefaultAndIsDroppedWithIt)
{
    const QString defaultTemplate = editorRtf(QStringLiteral("Default [TESTNAME]"));
    exec(QStringLiteral("update admin set print_tmpl = '%1'").arg(vldb().Database().EscapeSQL(defaultTemplate)));
    VLTest t = alpha();
    PageHost h(5, t);
    ASSERT_NE(h.frame, nullptr);
    EXPECT_EQ(h.dialog.windowTitle(), QStringLiteral("Print Template"));
    EXPECT_EQ(h.find<QLabel>(QStringLiteral("lblPrintTemplateText"))->text(),
              QStringLiteral("Select the default print template or customize one.  This option influences the the formatting of "
                             "the Print and Study Guide output."));
    EXPECT_EQ(h.option("optPrintTemplate", 0)->text(), QStringLiteral("Use the default print template"));
    EXPECT_EQ(h.option("optPrintTemplate", 1)->text(), QStringLiteral("Use this custom print template"));
    auto* editor = h.find<ucRTFEditor>(QStringLiteral("ucPrintTemplate"));
    EXPECT_TRUE(h.option("optPrintTemplate", 0)->isChecked());
    EXPECT_EQ(editor->GetText(), QStringLiteral("Default [TESTNAME]"));
    EXPECT_FALSE(editor->GetRTFControl()->isEnabled());
    EXPECT_EQ(editor->placeholderItems(), placeholders([](ucRTFEditor& e) { e.PrepareTestKey(0); }));

    h.option("optPrintTemplate", 1)->click();
    EXPECT_TRUE(editor->GetRTFControl()->isEnabled());
    EXPECT_EQ(editor->GetText(), QStringLiteral("Default [TESTNAME]")) << "a copy of the default";
    editor->GetRTFControl()->setFocus();
    // Ctrl+End puts the cursor behind the copied text, so the typed word is added at the end and
    // not at the front.
    QTest::keyClick(editor->GetRTFControl(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(editor->GetRTFControl(), QStringLiteral(" mine"));
    // Back to the default and again to the custom one: what was typed is kept.
    h.option("optPrintTemplate", 0)->click();
    EXPECT_EQ(editor->GetText(), QStringLiteral("Default [TESTNAME]"));
    h.option("optPrintTemplate", 1)->click();
    EXPECT_EQ(editor->GetText(), QStringLiteral("Default [TESTNAME] mine"));
    ASSERT_TRUE(h.pressOK());
    EXPECT_EQ(t.PrintOption, 1);
    rtf::RichTextModel stored;
    stored.setTextRTF(t.PrintTemplate);
    EXPECT_EQ(stored.Text(), QStringLiteral("Default [TESTNAME] mine"));

    PageHost again(5, t);
    EXPECT_TRUE(again.option("optPrintTemplate", 1)->isChecked());
    EXPECT_EQ(again.find<ucRTFEditor>(QStringLiteral("ucPrintTemplate"))->GetText(), QStringLiteral("Default [TESTNAME] mine"));
    again.option("optPrintTemplate", 0)->click();
    ASSERT_TRUE(again.pressOK());
    // Confirming the default empties the template text, so an old custom text does not stay in the
    // test unseen.
    EXPECT_EQ(t.PrintOption, 0);
    EXPECT_EQ(t.PrintTemplate, QString());
}

TEST_P(DbPages, EveryPageConfirmedWithoutChangesLeavesTheTestEqual)
{
    VLTest t = alpha();
    // The settings differ from the defaults wherever a page could write one, so a page that stores
    // a default instead of the loaded value shows up. Both rich texts have the form the editor
    // writes, or rewriting alone would count as a change.
    t.Description = QStringLiteral("All set");
    t.RetakeOptions = 2;
    t.RetakeTimes = 9;
    t.RetakeWhen = 3;
    t.RetakeBeginning = 1;
    t.MultipleScores = true;
    t.retakesNextMidnight = true;
    t.retakesStaggeredString = QStringLiteral("1,d;2,m");
    t.PreReqTestID = tst[QStringLiteral("Gamma")];
    t.PreReqTestClassID = cls[QStringLiteral("HIST300")];
    t.TestType = 2;
    t.FollowingSurveyID = tst[QStringLiteral("Beta")];
    t.FollowingSurveyClassID = cls[QStringLiteral("CHEM200")];
    t.PrintOption = 1;
    t.PrintTemplate = editorRtf(QStringLiteral("Own template [TESTNAME]"));
    t.OtherOptions = QStringLiteral("Y2XXXXXXXXXXXYNXXXXXXXXXXXXX");
    t.PrintCertificate = true;
    t.bPrintCertOnlyIfPassed = true;
    t.CertificateText = editorRtf(QStringLiteral("Certificate of [FIRSTNAME]"));
    // The clone is taken once, before the first page, and the same test then goes through all six
    // pages. It is compared after each one, so the traced page number names the page that changed
    // something.
    const auto clone = t.Clone();
    for (int16_t page : {3, 5, 6, 7, 9, 11}) {
        SCOPED_TRACE(page);
        PageHost h(page, t);
        ASSERT_NE(h.frame, nullptr);
        ASSERT_TRUE(h.pressOK());
        EXPECT_EQ(settingsOf(t), settingsOf(*clone));
    }
}

TEST_P(DbPages, CancelLeavesTheTestAsItWas)
{
    VLTest t = alpha();
    const QStringList before = settingsOf(t);
    {
        // Each block destroys its window before the next opens, and all of them work on the same
        // test. One comparison at the end thus covers the six pages, each cancelled after a real
        // change.
        PageHost h(3, t);
        h.option("optPrerequisite", 1)->click();
        clickRow(h.find<ListView>(QStringLiteral("lvwTests")), 1);
        h.pressCancel();
    }
    {
        PageHost h(7, t);
        h.option("optSurvey", 2)->click();
        clickRow(h.find<ListView>(QStringLiteral("lvwSurveys")), 1);
        h.pressCancel();
    }
    {
        PageHost h(5, t);
        h.option("optPrintTemplate", 1)->click();
        h.pressCancel();
    }
    {
        PageHost h(6, t);
        h.option("optRetakes", 1)->click();
        type(h.find<QLineEdit>(QStringLiteral("txtWait")), QStringLiteral("2"));
        h.find<QComboBox>(QStringLiteral("cboWaitUnit"))->setCurrentIndex(0);
        h.find<QPushButton>(QStringLiteral("cmdAdd"))->click();
        h.pressCancel();
    }
    {
        PageHost h(9, t);
        h.box("chkOnlyMissed")->click();
        h.pressCancel();
    }
    {
        PageHost h(11, t);
        h.box("chkPrintCertificate")->click();
        h.pressCancel();
    }
    EXPECT_EQ(settingsOf(t), before);
}

TEST_P(DbPages, EveryPageFitsItsWindow)
{
    VLTest t = alpha();
    for (int16_t page : {3, 5, 6, 7, 9, 11}) {
        SCOPED_TRACE(page);
        PageHost h(page, t);
        ASSERT_NE(h.frame, nullptr);
        expectLaidOut(h);
        const QString dir = env("VTS_SCREENSHOT_DIR");
        // The file name holds the page number but not the engine, so one engine alone saves the
        // pictures and the others do not overwrite them.
        if (!dir.isEmpty() && GetParam() == DbEngine::SQLite)
            h.dialog.grab().save(QDir(dir).filePath(QStringLiteral("test_detail_page%1.png").arg(page)));
        h.pressCancel();
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, DbPages, VTS_ALL_DB_ENGINES);

TEST(OptionPagesTable, TheSixPagesAreRegistered)
{
    TestOptionPages::registerPages();
    const struct {
        int16_t page;
        const char* frame;
    } pages[] = {{3, "fraPrerequisite"}, {5, "fraPrintTemplate"}, {6, "fraRetakeOptions"},
                 {7, "fraLaunchSurvey"}, {9, "fraStudyGuide"},    {11, "fraCertificate"}};
    // The frames become children of this widget, which is declared before the loop and deletes
    // them all when the test ends.
    QWidget parent;
    for (const auto& p : pages) {
        SCOPED_TRACE(p.page);
        ASSERT_TRUE(TestDetailPages::has(p.page));
        TestDetailPage* f = TestDetailPages::make(p.page, &parent);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->objectName(), QLatin1String(p.frame));
        EXPECT_EQ(f->parentWidget(), &parent);
        // The window takes its title from this control, so each page has to provide one.
        EXPECT_NE(f->titleControl(), nullptr);
    }
}

} // namespace
