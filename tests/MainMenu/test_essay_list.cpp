// The essay list filling a grading window that offers just the members the list
// uses (its grid, the hidden rich-text box, the window shown again, class and test).
#include "MainMenu/CSession.h"
#include "MainMenu/ui/clsGradeEssay.h"
#include "common/CDAC_ADO_Params.h"
#include "common/VLDatabase.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/RichTextBox.h"
#include "tests/MainMenu/ScoresFixture.h"

#include <QWidget>

using namespace vts::test;

namespace {

// The least a window must offer for the list to fill it. The window member is declared before the
// two pointers, so it exists when they are built with it as parent, and it deletes them.
class PlainGradingWindow : public EssayGradingWindow {
public:
    PlainGradingWindow() : grid(new platform::ui::FlexGrid(&window, QStringLiteral("MSFlexGrid1"))), rtb(new platform::ui::RichTextBox(&window))
    {
        // The list writes to columns as high as 12, so the grid is given its width beforehand.
        grid->setCols(14);
        grid->setRows(2);
        rtb->setVisible(false);
    }
    QWidget* form() override { return &window; }
    platform::ui::FlexGrid* MSFlexGrid1() override { return grid; }
    platform::ui::RichTextBox* rtbTemp() override { return rtb; }
    QWidget window;
    platform::ui::FlexGrid* grid;
    platform::ui::RichTextBox* rtb;
};

class EssayList : public ScoresDbTest {
protected:
    void SetUp() override
    {
        ScoresDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The list reads the session's database.
        fillParams(sessionParams);
        // The session keeps this pointer. The parameters are a member for that reason, and
        // TearDown releases the session before they go.
        Session().params = &sessionParams;
        // Replaced by an empty function so that starting the session brings up no login window.
        Session().showLogin = [] {};
        ASSERT_TRUE(Session().StartUp());
    }
    void TearDown() override
    {
        ReleaseSession();
        ScoresDbTest::TearDown();
    }
    CDAC_ADO_Params sessionParams;
};

TEST_P(EssayList, RowsInSectionOrderHideTheMainWindowAndNoEssaysSaySo)
{
    const int32_t cl = addClass(QStringLiteral("A"));
    const int32_t other = addClass(QStringLiteral("B"));
    const int32_t test = addTest(QStringLiteral("Quiz"), cl);
    QWidget main;
    main.setGeometry(30, 40, 640, 480);
    main.show();
    {
        // With no answers in the test the load returns false, shows its message and leaves both
        // windows as they were.
        PlainGradingWindow w;
        prompts().answer(vb::vbOK, QStringLiteral("There are no essays."));
        clsGradeEssay grade;
        EXPECT_FALSE(grade.loadEssays(test, cl, &main, w));
        EXPECT_TRUE(main.isVisible());
        EXPECT_FALSE(w.window.isVisible());
    }
    // Section 2 is created before section 1, and its answer is added first as well. Neither the
    // ids nor the order of entry would give the expected rows; the section's position has to.
    const int32_t s2 = addSection(test, 2, QStringLiteral("Second"));
    const int32_t s1 = addSection(test, 1);
    addQuestion(test, s1, {1, 5, QStringLiteral("Essay")});
    addQuestion(test, s2, {1, 5, QStringLiteral("Essay")});
    const int32_t ann = addTaker(QStringLiteral("ann"), QStringLiteral("Lee"), QStringLiteral("Ann"));
    const int32_t su = addAttempt(test, cl, ann, {{QStringLiteral("su_datestarted"), QDateTime(QDate(2026, 3, 9), QTime(9, 30))}});
    for (int32_t s : {s2, s1}) {
        addAttemptSection(su, s, 0, 0, 0);
        addAnswer(su, s, 1, 0, s == s1 ? 3 : 4, QStringLiteral("{\\rtf1\\ansi The membrane \\b controls\\b0  what enters.}"));
    }
    // The same taker and test in another class. This answer must stay out, or the grid would have
    // four rows instead of three.
    const int32_t elsewhere = addAttempt(test, other, ann);
    addAttemptSection(elsewhere, s1, 0, 0, 0);
    addAnswer(elsewhere, s1, 1, 0, 1);

    PlainGradingWindow w;
    clsGradeEssay grade;
    ASSERT_TRUE(grade.loadEssays(test, cl, &main, w));
    platform::ui::FlexGrid* g = w.grid;
    ASSERT_EQ(g->Rows(), 3);
    EXPECT_EQ(g->TextMatrix(0, 2), QStringLiteral("Section"));
    EXPECT_EQ(g->TextMatrix(0, 6), QStringLiteral("Student Text"));
    EXPECT_EQ(g->ColWidth(1), 0);   // no names shown
    EXPECT_EQ(g->TextMatrix(1, 1), QStringLiteral("Lee,Ann"));
    EXPECT_TRUE(g->TextMatrix(1, 2).isEmpty());   // the first section has no name
    EXPECT_EQ(g->TextMatrix(1, 4), QStringLiteral("3"));
    EXPECT_EQ(g->TextMatrix(2, 2), QStringLiteral("Second"));
    // The formatting is gone. The first blank after a control word belongs to that word, so two
    // blanks in the source leave one.
    EXPECT_EQ(g->TextMatrix(1, 6).trimmed(), QStringLiteral("The membrane controls what enters."));
    EXPECT_EQ(g->TextMatrix(1, 11), QString::number(su));
    EXPECT_EQ(g->TextMatrix(1, 12), QString::number(s1));
    EXPECT_EQ(w.parentForm, &main);
    EXPECT_EQ(w.ClassID, cl);
    EXPECT_EQ(w.TestID, test);
    EXPECT_FALSE(main.isVisible());
    EXPECT_TRUE(w.window.isVisible());
    // The grading window takes over the place and size of the window it hides.
    EXPECT_EQ(w.window.geometry(), main.geometry());
}

INSTANTIATE_TEST_SUITE_P(Engines, EssayList, VTS_ALL_DB_ENGINES);

} // namespace
