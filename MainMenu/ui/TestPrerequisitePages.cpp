/*
 * Lets the user pick one other test, as a prerequisite or as the survey that follows, from a list
 * loaded from the database. The base class keeps the list and the chosen pair of test id and class
 * id as texts, where empty means none; the two pages add the radio buttons that decide whether a
 * choice applies. Loading fills the rows before it marks the chosen one, since marking compares
 * the ids with rows already there. A click replaces the pair, and accepting turns it back into
 * numbers on the test.
 */
#include "MainMenu/ui/TestPrerequisitePages.h"

#include "MainMenu/Module1.h"
#include "MainMenu/TestChoiceList.h"
#include "MainMenu/ui/TestOptionParts.h"
#include "common/VLDatabase.h"
#include "common/VLTest.h"
#include "platform/Prompt.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListView.h"

#include <QBoxLayout>
#include <QLabel>
#include <QRadioButton>

using namespace TestOptionParts;
using platform::ui::ListItem;
using platform::ui::ListView;

namespace {
// A stored id as the page keeps it: the empty text for none.
QString idText(int32_t id) { return id > 0 ? QString::number(id) : QString(); }
// The page's id text as the test keeps it: 0 for none (or a text that is no whole number).
int32_t idValue(const QString& text)
{
    // toInt also fails on numbers beyond 32 bits: "12" gives 12, while "", "x" and "3000000000"
    // give 0.
    bool ok = false;
    const int32_t v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}
// Tells a real "0" from a text that is no number, which idValue cannot do.
bool isWholeNumber(const QString& text)
{
    bool ok = false;
    text.trimmed().toInt(&ok);
    return ok;
}
} // namespace

TestChoicePage::TestChoicePage(QWidget* parent, const QString& frameName, const QString& title, const QString& listName,
                               const QString& firstHeader)
    : TestDetailPage(parent)
{
    // The controls are created here without a layout; a derived constructor has to add lblTitle
    // and m_list to its own.
    setObjectName(frameName);
    lblTitle = Heading(this, QStringLiteral("lblTitle"), title);
    m_images = new platform::ui::ImageList(this, QStringLiteral("ImageList1"));
    // Rows refer to the picture by this key, so it must match the one given to setSmallIcon.
    m_images->Add(QStringLiteral("tick"), TickPicture());
    m_list = new ListView(this, listName);
    m_list->setSmallIcons(m_images);
    m_list->setFullRowSelect(true);
    // This plain word stays as the header when there is no session.
    QString classHeader = QStringLiteral("Class");
    if (VLDatabase* db = Database())
        classHeader = db->ClassReferenceSingular();
    m_list->Columns().Add(0, QString(), firstHeader, 3600);
    m_list->Columns().Add(0, QString(), classHeader, 2000);
    // The ids ride along in hidden columns.
    m_list->Columns().Add(0, QString(), QStringLiteral("TSTID"), 0);
    // The row's name fills the first column, so this fourth column is SubItems(3) and TSTID before
    // it is SubItems(2).
    m_list->Columns().Add(0, QString(), QStringLiteral("CLID"), 0);
    m_list->setMinimumSize(platform::ui::TwipsToPixels(6000), platform::ui::TwipsToPixels(3000));
    connect(m_list, &ListView::ItemClick, this, &TestChoicePage::itemClicked);
}

QWidget* TestChoicePage::titleControl() { return lblTitle; }

void TestChoicePage::fillList(const VLTest& test, bool surveys)
{
    // Clearing comes before the database check, so without a session the list is empty and keeps
    // no old rows.
    m_list->Items().Clear();
    VLDatabase* db = Database();
    if (!db)
        return;
    const VLTaker& user = CurrentUser();
    for (const TestChoiceList::Row& r : TestChoiceList::Load(db->Database(), surveys, user.UserType == 1, user.ID, test.ID)) {
        ListItem* item = m_list->Items().Add(0, QString(), r.name);
        item->setSubItems(1, r.classCode);
        item->setSubItems(2, r.testId);
        item->setSubItems(3, r.classId);
    }
}

void TestChoicePage::clearMarks()
{
    // Items are counted from 1. An empty QVariant takes the icon away, while the selection stays
    // as it is.
    for (int i = 1; i <= m_list->Items().Count(); ++i)
        m_list->Items().Item(i)->setSmallIcon(QVariant());
}

void TestChoicePage::markChosen()
{
    for (int i = 1; i <= m_list->Items().Count(); ++i) {
        ListItem* item = m_list->Items().Item(i);
        // The same test under another class is a different row, so both ids must match. The empty
        // check keeps rows with blank ids from matching when nothing is chosen.
        if (!m_chosenTestId.isEmpty() && item->SubItems(2) == m_chosenTestId && item->SubItems(3) == m_chosenClassId) {
            item->setSelected(true);
            item->setSmallIcon(QStringLiteral("tick"));
        }
    }
}

void TestChoicePage::itemClicked(ListItem* item)
{
    if (!item)
        return;
    // The old tick goes before the ids are checked, so a row that chooses nothing leaves no tick
    // behind either.
    clearMarks();
    // Ids reach the test only as whole numbers; a row without them chooses nothing.
    if (!isWholeNumber(item->SubItems(2)) || !isWholeNumber(item->SubItems(3))) {
        m_chosenTestId.clear();
        m_chosenClassId.clear();
        return;
    }
    m_chosenTestId = item->SubItems(2);
    m_chosenClassId = item->SubItems(3);
    item->setSmallIcon(QStringLiteral("tick"));
}

// ---- page 3 -------------------------------------------------------------------------------------------------

TestPrerequisitePage::TestPrerequisitePage(QWidget* parent)
    : TestChoicePage(parent, QStringLiteral("fraPrerequisite"), QStringLiteral("Prerequisite"), QStringLiteral("lvwTests"),
                     QStringLiteral("Test"))
{
    auto* v = new QVBoxLayout(this);
    v->addWidget(lblTitle);
    optPrerequisite = MakeOptions(this, v, QStringLiteral("optPrerequisite"),
                                  {QStringLiteral("This test does not have a Prerequisite"),
                                   QStringLiteral("This test has the following Prerequisite:")});
    v->addWidget(Text(this, QStringLiteral("lblChoose"),
                      QStringLiteral("From the table below, select (check) which test must be passed before the test that "
                                     "you are currently editing, can be taken.")));
    v->addWidget(m_list, 1);
    for (int i = 0; i < optPrerequisite.size(); ++i)
        connect(optPrerequisite[i], &QRadioButton::clicked, this, [this, i] { optionRule(i); });
    // The size is fixed last because sizeHint has to cover the finished layout.
    setFixedSize(sizeHint());
}

void TestPrerequisitePage::loadPage(TestDetailContext& ctx)
{
    fillList(*ctx.test, false);
    // The class id must be set before the call below, which ends in markChosen and needs both ids.
    m_chosenClassId = idText(ctx.test->PreReqTestClassID);
    setChosenTestId(idText(ctx.test->PreReqTestID));
}

void TestPrerequisitePage::setChosenTestId(const QString& id)
{
    m_chosenTestId = id;
    // An id of "42" gives option 1, an enabled list and a ticked row. An empty id gives option 0,
    // and optionRule then empties the class id too.
    const int option = idValue(id) > 0 ? 1 : 0;
    ChooseOnly(optPrerequisite, option);
    // setChecked does not emit clicked, so the rule has to be run by hand here.
    optionRule(option);
    markChosen();
}

void TestPrerequisitePage::optionRule(int option)
{
    // Option 1 just opens the list. A choice dropped by option 0 does not come back, so the user
    // has to click a row again.
    const bool on = option == 1;
    m_list->setEnabled(on);
    if (!on) {
        m_chosenTestId.clear();
        m_chosenClassId.clear();
        // No row stays marked once nothing is chosen.
        clearMarks();
    }
}

bool TestPrerequisitePage::acceptPage(TestDetailContext& ctx)
{
    // Testing the class id is enough: itemClicked and optionRule set or clear both ids together,
    // and a loaded class id survives only beside a test id.
    if (Chosen(optPrerequisite) == 1 && m_chosenClassId.isEmpty()) {
        platform::MsgBox(QStringLiteral("Please choose a Test from the list."), vb::vbExclamation, QString(), ctx.window);
        return false;
    }
    // With option 0 both texts are empty, so 0 is stored for each and an earlier prerequisite is
    // removed.
    ctx.test->PreReqTestClassID = idValue(m_chosenClassId);
    ctx.test->PreReqTestID = idValue(m_chosenTestId);
    return true;
}

// ---- page 7 -------------------------------------------------------------------------------------------------

TestSurveyPage::TestSurveyPage(QWidget* parent)
    : TestChoicePage(parent, QStringLiteral("fraLaunchSurvey"), QStringLiteral("Launch Survey"), QStringLiteral("lvwSurveys"),
                     QStringLiteral("Survey"))
{
    auto* v = new QVBoxLayout(this);
    v->addWidget(lblTitle);
    optSurvey = MakeOptions(this, v, QStringLiteral("optSurvey"),
                            {QStringLiteral("None"), QStringLiteral("This is a Survey"),
                             QStringLiteral("Display this survey following the test:")});
    // The hidden option stays in the array so that the indexes keep matching the stored TestType,
    // with 2 for a following survey.
    optSurvey[1]->hide();
    v->addWidget(m_list, 1);
    for (int i = 0; i < optSurvey.size(); ++i)
        connect(optSurvey[i], &QRadioButton::clicked, this, [this, i] {
            ChooseOnly(optSurvey, i);
            optionRule(i);
        });
    setFixedSize(sizeHint());
}

void TestSurveyPage::loadPage(TestDetailContext& ctx)
{
    fillList(*ctx.test, true);
    // Kept first because setChosenType leaves m_chosenType alone for a type outside 0 to 2. A type
    // of 3 is thus written back unchanged by acceptPage unless the user picks an option.
    m_chosenType = ctx.test->TestType;
    setChosenType(ctx.test->TestType);
    m_chosenClassId = idText(ctx.test->FollowingSurveyClassID);
    m_chosenTestId = idText(ctx.test->FollowingSurveyID);
    markChosen();
}

void TestSurveyPage::setChosenType(int type)
{
    // A type outside the three options (a question bank) chooses nothing and stays.
    if (type < 0 || type > 2) {
        ChooseOnly(optSurvey, -1);
        m_list->setEnabled(false);
        return;
    }
    ChooseOnly(optSurvey, type);
    optionRule(type);
}

void TestSurveyPage::optionRule(int option)
{
    // The ids and the tick are kept when another option is chosen, so going back to option 2 finds
    // the same survey still marked.
    m_list->setEnabled(option == 2);
    m_chosenType = option;
}

bool TestSurveyPage::acceptPage(TestDetailContext& ctx)
{
    // Option 2 is the one that needs a survey. When no option is chosen, Chosen gives -1 and the
    // page accepts without asking.
    if (Chosen(optSurvey) == 2 && m_chosenTestId.isEmpty()) {
        platform::MsgBox(QStringLiteral("Please choose a Survey from the list."), vb::vbExclamation, QString(), ctx.window);
        return false;
    }
    ctx.test->TestType = m_chosenType;
    ctx.test->FollowingSurveyClassID = idValue(m_chosenClassId);
    ctx.test->FollowingSurveyID = idValue(m_chosenTestId);
    return true;
}
