// Users and user folders in the database on each engine: new user names, new users
// with Null flags, deletion in one transaction, folders created, renamed, moved (never
// into a descendant or across types) and deleted, leaving nothing on the deleted id.
#include "MainMenu/UsersModel.h"
#include "common/VLTaker.h"
#include "tests/support/FacadeFixture.h"

#include <gtest/gtest.h>

namespace {

using UsersModel::NameProblem;

// Thin forwards to the fixture's vldb and ado(), so the tests read as plain checks on table,
// column and condition.
class UsersDb : public vts::test::FacadeDbTest {
protected:
    int32_t count(const QString& table, const QString& where) { return vldb->Count(table, where); }
    // Gives back the new folder's id. Parent 0 is the root, and the type (2 or 3 in these tests)
    // decides which folders and users may go into it.
    int32_t folder(const QString& name, int parent, int type)
    {
        return UsersModel::InsertFolder(ado(), name, parent, type);
    }
    // The value stays a QVariant so that one helper serves both ids (toInt) and names (toString).
    QVariant field(const QString& column, const QString& table, const QString& where)
    {
        return vldb->SelectSingletonField(column, table, where);
    }
};

TEST(UsersRules, MoveDestinations)
{
    struct Case {
        const char* text;
        int type;
        std::optional<int32_t> folder;
    };
    // A positive number is a folder id, so "12" gives 12. A negative number is the root of the
    // type with that number: "-3" gives 0 for type 3, but "-1" gives nothing for type 3. Text that
    // is not a number gives nothing, which must stay distinct from 0, the root.
    for (const Case& c : {Case {"12", 3, 12}, Case {"-3", 3, 0}, Case {"-1", 3, std::nullopt}, Case {"-2", 2, 0},
                          Case {"x7", 3, std::nullopt}, Case {"", 1, std::nullopt}, Case {"0", 1, 0}})
        EXPECT_EQ(UsersModel::DestinationFolder(QLatin1String(c.text), c.type), c.folder) << c.text;
}

TEST_P(UsersDb, NewUserNamesAreCheckedTrimmedAndInAnyCase)
{
    struct Case {
        QString typed;
        NameProblem problem;
        QString name;
    };
    // The limit is 16 characters: the first name has 16 and passes, the next has 17. A refused
    // name still comes back trimmed, and the quote in o'hara must get through the SQL of the
    // lookup.
    const Case cases[] = {
        {QStringLiteral("   "), NameProblem::Empty, QString()},
        {QStringLiteral("abcdefghijklmnop"), NameProblem::None, QStringLiteral("abcdefghijklmnop")},
        {QStringLiteral("abcdefghijklmnopq"), NameProblem::TooLong, QStringLiteral("abcdefghijklmnopq")},
        {QStringLiteral("  newbie "), NameProblem::None, QStringLiteral("newbie")},
        {QStringLiteral("ADMIN"), NameProblem::Taken, QStringLiteral("ADMIN")},
        {QStringLiteral("o'hara"), NameProblem::None, QStringLiteral("o'hara")}};
    for (const Case& c : cases) {
        const UsersModel::NameCheck check = UsersModel::CheckNewUserName(ado(), c.typed);
        EXPECT_EQ(check.problem, c.problem) << c.typed.toStdString();
        EXPECT_EQ(check.name, c.name) << c.typed.toStdString();
    }
    // Passing the user's own id leaves that row out of the search; otherwise saving a user under
    // an unchanged name would be refused as taken.
    const int32_t admin =
        field(QStringLiteral("ta_id"), QStringLiteral("takers"), QStringLiteral("ta_username = 'admin'")).toInt();
    EXPECT_FALSE(UsersModel::UserNameTaken(ado(), QStringLiteral("Admin"), admin)); // its own name
}

TEST_P(UsersDb, ANewUserStartsWithNullFlagsAndCanBeLoaded)
{
    const int32_t f = folder(QStringLiteral("Group A"), 0, 3);
    const int32_t id = UsersModel::InsertUser(ado(), QStringLiteral("newbie"), 3, f);
    ASSERT_GT(id, 0);
    // The flags are tested with "is null" because a stored 0 or false would not match. Only a row
    // that meets the whole condition makes the count 1.
    EXPECT_EQ(count(QStringLiteral("takers"),
                    QStringLiteral("ta_id = %1 and ta_isdisabled is null and ta_logindisabled is null "
                                   "and ta_resetpassword is null and ta_permissions = 'NNNNN' and "
                                   "hier_id = %2 and ta_usertype = 3")
                        .arg(id)
                        .arg(f)),
              1);
    // Loading the row shows that VLTaker reads the Null flags as false.
    VLTaker t;
    t.InitFromDB(*vldb, id);
    EXPECT_EQ(t.Username, QStringLiteral("newbie"));
    EXPECT_FALSE(t.IsDisabled);
    EXPECT_FALSE(t.LoginDisabled);
    EXPECT_FALSE(t.ResetPassword);
    // A second user gets its own id.
    EXPECT_NE(UsersModel::InsertUser(ado(), QStringLiteral("second"), 3, 0), id);
}

TEST_P(UsersDb, DeletingAUserTakesItsMembershipsAlong)
{
    const int32_t id = UsersModel::InsertUser(ado(), QStringLiteral("leaver"), 3, 0);
    // The second user gets the same rows as the first, so a delete with too wide a condition shows
    // up as a missing row here.
    const int32_t other = UsersModel::InsertUser(ado(), QStringLiteral("stayer"), 3, 0);
    vldb->ExecuteSQL(QStringLiteral("insert into classes (cl_code) values ('C1')"));
    const int32_t cl =
        field(QStringLiteral("cl_id"), QStringLiteral("classes"), QStringLiteral("cl_code = 'C1'")).toInt();
    for (int32_t u : {id, other}) {
        vldb->ExecuteSQL(QStringLiteral("insert into takers_classes (ta_id, cl_id) values (%1, %2)").arg(u).arg(cl));
        // The test id 5 is just a number to fill the column; this test adds no row to tests for
        // it.
        vldb->ExecuteSQL(
            QStringLiteral("insert into takers_tests (ta_id, tst_id, cl_id) values (%1, 5, %2)").arg(u).arg(cl));
    }
    UsersModel::DeleteUser(ado(), id);
    for (const char* table : {"takers", "takers_classes", "takers_tests"}) {
        EXPECT_EQ(count(QLatin1String(table), QStringLiteral("ta_id = %1").arg(id)), 0) << table;
        EXPECT_EQ(count(QLatin1String(table), QStringLiteral("ta_id = %1").arg(other)), 1) << table;
    }
}

TEST_P(UsersDb, FoldersMoveNeverIntoADescendantOrAcrossTypes)
{
    // The tree is A > A1 > A11, with B beside A at the root. Staff also lies at the root but has
    // type 2, while the others have type 3.
    const int32_t a = folder(QStringLiteral("A"), 0, 3);
    const int32_t a1 = folder(QStringLiteral("A1"), a, 3);
    const int32_t a11 = folder(QStringLiteral("A11"), a1, 3);
    const int32_t b = folder(QStringLiteral("B"), 0, 3);
    const int32_t staff = folder(QStringLiteral("Staff"), 0, 2);
    // A folder without a parent value reads as -99, which cannot be confused with 0, the root.
    auto parent = [&](int32_t f) { return UsersModel::ParentOf(ado(), f).value_or(-99); };

    EXPECT_FALSE(UsersModel::MoveFolder(ado(), a, a11, 3)); // its own descendant
    EXPECT_FALSE(UsersModel::MoveFolder(ado(), a, a, 3));
    EXPECT_FALSE(UsersModel::MoveFolder(ado(), a1, a, 3));     // already there
    EXPECT_FALSE(UsersModel::MoveFolder(ado(), a1, staff, 3)); // another type's folder
    // The same rule the other way round: a type 2 folder may not go into B, which has type 3.
    EXPECT_FALSE(UsersModel::MoveFolder(ado(), staff, b, 2));
    EXPECT_FALSE(UsersModel::MoveFolder(ado(), a1, 987654, 3)); // no such folder
    // The refused moves must also have written nothing, so the parents are read back before the
    // first move that succeeds.
    EXPECT_EQ(parent(a), 0);
    EXPECT_EQ(parent(a1), a);
    EXPECT_TRUE(UsersModel::MoveFolder(ado(), a1, b, 3));
    EXPECT_EQ(parent(a1), b);
    // The key "-3" resolves to 0 for type 3, so the optional holds a value and A1 goes to the
    // root.
    EXPECT_TRUE(UsersModel::MoveFolder(ado(), a1, *UsersModel::DestinationFolder(QStringLiteral("-3"), 3), 3));
    EXPECT_EQ(parent(a1), 0);
    // A11 points at A1's id, so it travels with its parent and its own row stays as it was.
    EXPECT_EQ(parent(a11), a1);

    // The apostrophe checks that the name is quoted properly in the update.
    UsersModel::RenameFolder(ado(), b, QStringLiteral("B's new name"));
    EXPECT_EQ(field(QStringLiteral("hier_name"), QStringLiteral("taker_hier"), QStringLiteral("hier_id = %1").arg(b))
                  .toString(),
              QStringLiteral("B's new name"));

    // Users: only into folders of their own type.
    const int32_t u = UsersModel::InsertUser(ado(), QStringLiteral("mover"), 3, 0);
    // The user was inserted into folder 0, so a move to 0 changes nothing and reports false, as
    // does the second move into A11 below.
    EXPECT_FALSE(UsersModel::MoveUser(ado(), u, 0, 3));
    EXPECT_FALSE(UsersModel::MoveUser(ado(), u, staff, 3));
    EXPECT_TRUE(UsersModel::MoveUser(ado(), u, a11, 3));
    EXPECT_FALSE(UsersModel::MoveUser(ado(), u, a11, 3));
    EXPECT_EQ(field(QStringLiteral("hier_id"), QStringLiteral("takers"), QStringLiteral("ta_id = %1").arg(u)).toInt(),
              a11);
}

TEST_P(UsersDb, DeletingAFolderLeavesNothingOnItsId)
{
    // Top > Mid > Sub1 and Sub2, with three users in Mid and one in Sub1. Deleting Mid must lift
    // its direct contents one level and no more.
    const int32_t top = folder(QStringLiteral("Top"), 0, 3);
    const int32_t mid = folder(QStringLiteral("Mid"), top, 3);
    const int32_t sub1 = folder(QStringLiteral("Sub1"), mid, 3);
    const int32_t sub2 = folder(QStringLiteral("Sub2"), mid, 3);
    QList<int32_t> users;
    for (int i = 0; i < 3; ++i)
        users << UsersModel::InsertUser(ado(), QStringLiteral("in%1").arg(i), 3, mid);
    const int32_t elsewhere = UsersModel::InsertUser(ado(), QStringLiteral("elsewhere"), 3, sub1);
    // The return value is the deleted folder's parent, which is also where its users and
    // subfolders now are.
    EXPECT_EQ(UsersModel::DeleteFolder(ado(), mid), top);
    EXPECT_EQ(count(QStringLiteral("taker_hier"), QStringLiteral("hier_id = %1").arg(mid)), 0);
    EXPECT_EQ(count(QStringLiteral("taker_hier"), QStringLiteral("parent_id = %1").arg(mid)), 0);
    EXPECT_EQ(count(QStringLiteral("takers"), QStringLiteral("hier_id = %1").arg(mid)), 0);
    for (int32_t u : users)
        EXPECT_EQ(
            field(QStringLiteral("hier_id"), QStringLiteral("takers"), QStringLiteral("ta_id = %1").arg(u)).toInt(),
            top);
    for (int32_t s : {sub1, sub2})
        EXPECT_EQ(UsersModel::ParentOf(ado(), s), std::optional<int32_t>(top));
    // This user sat in Sub1, which still exists, so its folder id must not change.
    EXPECT_EQ(
        field(QStringLiteral("hier_id"), QStringLiteral("takers"), QStringLiteral("ta_id = %1").arg(elsewhere)).toInt(),
        sub1);
    // A folder at the root gives its users to the root.
    EXPECT_EQ(UsersModel::DeleteFolder(ado(), top), 0);
    // The first deletion moved these users from Mid to Top, and the second moves them from Top to
    // 0.
    for (int32_t u : users)
        EXPECT_EQ(
            field(QStringLiteral("hier_id"), QStringLiteral("takers"), QStringLiteral("ta_id = %1").arg(u)).toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, UsersDb, VTS_ALL_DB_ENGINES);

} // namespace
