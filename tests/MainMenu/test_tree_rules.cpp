// The navigation tree's rules without widgets: log types, drag texts, the drag-over
// table case by case, the ids of a drop, the auto-scroll band and the pop-up menus.
#include "MainMenu/TreeRules.h"

#include <gtest/gtest.h>

namespace {

using namespace TreeRules;

TEST(TreeRules, LogTypesByTag)
{
    // For tags that have a base, the deletion type is the base plus 3, as in 20 and 23 for Tests.
    // Logs and Top have no base and fall back to a bare 3. The empty optional keeps "no base"
    // apart from a base of 0.
    struct Case {
        const char* tag;
        int deletion;
        std::optional<int32_t> base;
    };
    for (const Case& c :
         {Case {"Tests", 23, 20}, Case {"Surveys", 23, 20}, Case {"Class", 33, 30}, Case {"Classes", 33, 30},
          Case {"User", 43, 40}, Case {"QBTopic", 63, 60}, Case {"ZWX", 93, 90}, Case {"MediaTopic", 263, 260},
          Case {"UserTopic", 273, 270}, Case {"Logs", 3, std::nullopt}, Case {"Top", 3, std::nullopt}}) {
        EXPECT_EQ(DeletionLogType(QLatin1String(c.tag)), c.deletion) << c.tag;
        EXPECT_EQ(ActionLogBase(QLatin1String(c.tag)), c.base) << c.tag;
    }
}

TEST(TreeRules, DragTexts)
{
    // A drag text is a code of five letters followed by the row id. For users and folders the
    // branch picks the code (1 UADM, 2 UINS, 3 UTAK) and the fifth letter tells a user (U) from a
    // folder (F), so u5 in branch 2 becomes UINSU5. An empty text means that the node cannot be
    // dragged.
    struct Case {
        const char *tag, *key;
        int branch;
        const char* text;
    };
    // The last argument of DragText is the id of the catch-all subject, here 99, so q99 gives no
    // text while q4 does. A user outside the three type branches and a key without a number, such
    // as ux, give none either.
    for (const Case& c :
         {Case {"MediaTopic", "m12", 0, "UMTOP12"}, Case {"SWX", "x7", 0, "UMEDI7"}, Case {"PWX", "x8", 0, "UMEDI8"},
          Case {"User", "u5", 2, "UINSU5"}, Case {"UserTopic", "r9", 2, "UINSF9"}, Case {"User", "u5", 1, "UADMU5"},
          Case {"UserTopic", "r3", 3, "UTAKF3"}, Case {"User", "u5", 0, ""}, Case {"QBTopic", "q4", 0, "QBTOP4"},
          Case {"QBTopic", "q99", 0, ""}, Case {"Class", "k1", 0, ""}, Case {"User", "ux", 3, ""}})
        EXPECT_EQ(DragText(QLatin1String(c.tag), QLatin1String(c.key), c.branch, 99), QLatin1String(c.text))
            << c.tag << c.key;
}

TEST(TreeRules, DragOverTableCaseByCase)
{
    // The first two fields describe what is dragged, either a text or files. The tag, key and
    // branch describe the node under the mouse.
    struct Case {
        const char* text;
        bool files;
        const char *tag, *key;
        int branch;
        bool ctrl;
        DropAction action;
        DropEffect effect;
    };
    // Users and folders may only land within their own type, on the type's node or on a folder,
    // never on a single user. Scores go onto Tests but not onto Surveys. Ctrl turns a move of bank
    // questions into a copy. Media items and files share the action Media, but files give the copy
    // effect because their source stays where it is.
    const Case cases[] = {
        {"QBANK1,2", false, "QBTopic", "q4", 0, false, MoveBankQuestions, EffectMove},
        {"QBANK1,2", false, "QBTopic", "q4", 0, true, CopyBankQuestions, EffectCopy},
        {"QBANK1,2", false, "QB", "QB", 0, false, NoDrop, EffectNone},
        {"USCOR15", false, "Tests", "t1k2", 0, false, MoveScore, EffectMove},
        {"USCOR15", false, "Surveys", "t1k2", 0, false, NoDrop, EffectNone},
        {"UMEDI3", false, "Media", "Media", 0, false, Media, EffectMove},
        {"UMTOP3", false, "MediaTopic", "m2", 0, false, Media, EffectMove},
        {"UMEDI3", false, "PWX", "x2", 0, false, NoDrop, EffectNone},
        {"UINSU5", false, "Instructors", "Instructors", 2, false, Users, EffectMove},
        {"UINSU5", false, "Takers", "Takers", 3, false, NoDrop, EffectNone}, // an instructor onto the takers
        {"UINSF5", false, "UserTopic", "r8", 2, false, Users, EffectMove},
        {"UINSF5", false, "UserTopic", "r8", 3, false, NoDrop, EffectNone},
        {"UTAKU5", false, "Admins", "Admins", 1, false, NoDrop, EffectNone},
        {"UADMU5", false, "Admins", "Admins", 1, false, Users, EffectMove},
        {"UTAKF5", false, "User", "u4", 3, false, NoDrop, EffectNone},
        {"QBTOP4", false, "QB", "QB", 0, false, Subjects, EffectMove},
        {"QBTOP4", false, "QBTopic", "q5", 0, false, Subjects, EffectMove},
        {"QBTOP4", false, "QBTopic", "q99", 0, false, NoDrop, EffectNone}, // the catch-all subject
        {"", true, "MediaTopic", "m2", 0, false, Media, EffectCopy},
        {"", true, "ZWX", "x2", 0, false, Media, EffectCopy},
        {"", true, "Takers", "Takers", 3, false, NoDrop, EffectNone},
        {"", false, "Media", "Media", 0, false, NoDrop, EffectNone},
        {"XXXXX1", false, "Media", "Media", 0, false, NoDrop, EffectNone},
    };
    for (const Case& c : cases) {
        // The 99 is again the catch-all subject. That is why QBTOP4 may be dropped on q5 but not
        // on q99, although both nodes carry the same tag.
        const DropDecision d =
            DragOver(QLatin1String(c.text), c.files, QLatin1String(c.tag), QLatin1String(c.key), c.branch, 99, c.ctrl);
        EXPECT_EQ(d.action, c.action) << c.text << " onto " << c.tag;
        EXPECT_EQ(d.effect, c.effect) << c.text << " onto " << c.tag;
    }
}

TEST(TreeRules, DroppedIdsMustBeWholeNumbers)
{
    // The five letters of the code are cut off and the rest is read as a list of decimal numbers
    // separated by commas.
    EXPECT_EQ(DraggedIds(QStringLiteral("UTAKU42")), (std::optional<QList<qint64>>(QList<qint64> {42})));
    EXPECT_EQ(DraggedIds(QStringLiteral("QBANK1,22,333")), (std::optional<QList<qint64>>(QList<qint64> {1, 22, 333})));
    // One bad part refuses the whole text. "UTAKU4 or 1=1" is not shortened to 4, and "QBANK1,,2"
    // does not yield 1 and 2. A caller gets either the complete list or no value at all.
    for (const char* bad :
         {"UTAKU", "UTAKU4; drop table takers", "UTAKU4 or 1=1", "QBANK1,,2", "QBANK1,x", "UTAKU0x10"})
        EXPECT_FALSE(DraggedIds(QLatin1String(bad)).has_value()) << bad;
    // Only the first four letters decide the type, so the user and folder codes of a type give the
    // same number. Codes that are not about users give 0.
    EXPECT_EQ(UserTypeOfCode(QStringLiteral("UADMF")), 1);
    EXPECT_EQ(UserTypeOfCode(QStringLiteral("UINSU")), 2);
    EXPECT_EQ(UserTypeOfCode(QStringLiteral("UTAKF")), 3);
    EXPECT_EQ(UserTypeOfCode(QStringLiteral("QBTOP")), 0);
    // The type nodes have no row behind them, so their target id is the negated user type: -3 for
    // takers. The type survives this way and cannot be mistaken for a folder id. Media and QB give
    // 0, the top level, and a folder gives the digits of its key.
    EXPECT_EQ(DropTargetId(QStringLiteral("Takers"), QStringLiteral("Takers")), QStringLiteral("-3"));
    EXPECT_EQ(DropTargetId(QStringLiteral("Instructors"), QStringLiteral("Instructors")), QStringLiteral("-2"));
    EXPECT_EQ(DropTargetId(QStringLiteral("Admins"), QStringLiteral("Admins")), QStringLiteral("-1"));
    EXPECT_EQ(DropTargetId(QStringLiteral("Media"), QStringLiteral("Media")), QStringLiteral("0"));
    EXPECT_EQ(DropTargetId(QStringLiteral("QB"), QStringLiteral("QB")), QStringLiteral("0"));
    EXPECT_EQ(DropTargetId(QStringLiteral("UserTopic"), QStringLiteral("r17")), QStringLiteral("17"));
}

TEST(TreeRules, AutoScrollBands)
{
    // The two bands differ in depth: 1 to 99 scrolls up, 2801 to 2999 scrolls down, and everything
    // from 100 to 2800 stays still. The edges 0 and 3000 and positions outside also give 0, so
    // scrolling stops once the mouse reaches the border.
    const int h = 3000;
    for (const auto& [y, dir] : {std::pair {0, 0},
                                 {1, -1},
                                 {99, -1},
                                 {100, 0},
                                 {1500, 0},
                                 {2800, 0},
                                 {2801, 1},
                                 {2999, 1},
                                 {3000, 0},
                                 {-5, 0}})
        EXPECT_EQ(AutoScrollDirection(y, h), dir) << y;
}

TEST(TreeRules, MenuItemStates)
{
    // The item is returned by value, so the menu may be a temporary, as in several calls below. A
    // missing name is recorded with ADD_FAILURE because the fatal assertions of googletest need a
    // function that returns void. The default item then lets the remaining checks run.
    auto item = [](const NodeMenu& m, const char* name) {
        for (const MenuItem& i : m.items)
            if (i.name == QLatin1String(name))
                return i;
        ADD_FAILURE() << "no item " << name;
        return MenuItem {};
    };
    // On a single user the folder item is disabled and its caption keeps the dots: the user's name
    // must not appear as if a folder could be made under it.
    const NodeMenu user = MenuOf(QStringLiteral("User"), QStringLiteral("Smith, John"));
    EXPECT_EQ(user.band, QStringLiteral("mnuUser"));
    EXPECT_TRUE(item(user, "mnuURemove").enabled);
    EXPECT_FALSE(item(user, "mnuURefresh").visible);
    EXPECT_FALSE(item(user, "mnuNewUserFolder").enabled);
    EXPECT_EQ(item(user, "mnuNewUserFolderUnder").caption, QStringLiteral("New User Folder Under ..."));
    const NodeMenu takers = MenuOf(QStringLiteral("Takers"), QStringLiteral("Students"));
    EXPECT_TRUE(item(takers, "mnuNewUserFolder").enabled);
    EXPECT_FALSE(item(takers, "mnuURemove").enabled);
    // Refresh is shown or hidden, while the other items stay in the menu and are only disabled. A
    // check of enabled alone would miss the difference.
    EXPECT_TRUE(item(takers, "mnuURefresh").visible);
    EXPECT_FALSE(item(MenuOf(QStringLiteral("Users"), QString()), "mnuNewUserFolder").enabled);
    // On a folder the caption names the node under which the new folder will be made, so the
    // node's text has to be passed to MenuOf.
    const NodeMenu folder = MenuOf(QStringLiteral("UserTopic"), QStringLiteral("Group A"));
    EXPECT_TRUE(item(folder, "mnuNewUserFolderUnder").enabled);
    EXPECT_EQ(item(folder, "mnuNewUserFolderUnder").caption, QStringLiteral("New User Folder Under: Group A"));
    EXPECT_TRUE(item(folder, "mnuRemoveUserFolder").enabled);
    const NodeMenu qb = MenuOf(QStringLiteral("QB"), QString());
    EXPECT_FALSE(item(qb, "mnuEditSubject").enabled);
    EXPECT_TRUE(item(qb, "mnuNewSubj").enabled);
    EXPECT_EQ(item(MenuOf(QStringLiteral("QBTopic"), QStringLiteral("Algebra")), "mnuNewSubjUnder").caption,
              QStringLiteral("New Subject Under: Algebra"));
    // The root of the media branch cannot be removed, only the folders below it.
    EXPECT_FALSE(item(MenuOf(QStringLiteral("Media"), QString()), "mnuMediaFolderRemove").enabled);
    EXPECT_TRUE(item(MenuOf(QStringLiteral("MediaTopic"), QStringLiteral("Pics")), "mnuMediaFolderRemove").enabled);
    EXPECT_EQ(MenuOf(QStringLiteral("Class"), QString()).band, QStringLiteral("mnuClass"));
    EXPECT_EQ(MenuOf(QStringLiteral("Surveys"), QString()).band, QStringLiteral("mnuSurveys"));
    EXPECT_TRUE(MenuOf(QStringLiteral("Logs"), QString()).band.isEmpty());
}

} // namespace
