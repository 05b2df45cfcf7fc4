// User and class records, permissions, recent tests and the login checks, on every engine.
#include "common/CMD5.h"
#include "common/VLClass.h"
#include "common/VLDatabase.h"
#include "common/VLTaker.h"
#include "tests/support/FacadeFixture.h"

#include <gtest/gtest.h>

namespace {

// Runs user and class records through a database on each engine and checks the permission text,
// the recent-test list and the login check against exact values. The cases write through
// CommitToDB, change the row behind the object's back with raw SQL where a Null or malformed value
// is needed, then load with InitFromDB and compare. A commit with ID 0 inserts and fills in ID; a
// commit with any other ID expects the row to exist. Permissions and names are plain text work on
// VLTaker, so that case uses no database.
class Records : public vts::test::FacadeDbTest {
protected:
    void sql(const QString& s) { vldb->ExecuteSQL(s); }
    QString b(bool v) { return vldb->Database().EscapeBoolDB(v, true); }

    // The plain password goes into NewPassword; the commit stores its MD5 digest, which later
    // loads show in Password. The returned ID is the one the commit assigned, so callers can
    // change the new row with SQL.
    int32_t addUser(const QString& name, const QString& password, int type, bool disabled = false)
    {
        VLTaker t;
        t.Username = name;
        t.NewPassword = password;
        t.UserType = type;
        t.LastName = name + QStringLiteral(" Last");
        t.IsDisabled = disabled;
        t.LoginDisabled = false;
        t.CommitToDB(*vldb);
        return t.ID;
    }

};

// The permission text is read by position, and the user type decides what a letter grants, so the
// same text is tried under several types.
TEST(VLTakerPlain, FullNameAndPermissions)
{
    VLTaker t;
    t.FirstName = QStringLiteral("Ann");
    t.LastName = QStringLiteral("Lee");
    EXPECT_EQ(t.FullName(), QStringLiteral("Ann Lee"));
    t.MiddleName = QStringLiteral("B");
    EXPECT_EQ(t.FullName(), QStringLiteral("Ann B Lee"));
    t.FirstName.clear();
    t.MiddleName.clear();
    EXPECT_EQ(t.FullName(), QStringLiteral("Lee"));

    t.UserType = 1;
    QString perms = QStringLiteral("Y");
    t.processPermissions(perms);
    // The caller's text is changed in place: a single Y is filled up with N to six letters.
    EXPECT_EQ(perms, QStringLiteral("YNNNNN"));
    // Only the first letter was Y, so the viewing, editing and deleting rights here come from user
    // type 1 itself.
    EXPECT_TRUE(t.canCreateNewClasses && t.canViewLogs && t.canViewLocks && t.canDeleteQB && t.canEditAllTests && t.canDeleteTopics);
    EXPECT_FALSE(t.canDeleteLogs || t.canDeleteLocks || t.canDeleteOtherClasses || t.canAddOwnClasses || t.canAddAllClasses);

    t.UserType = 2;
    t.processPermissions(QStringLiteral("YNYYY"));
    EXPECT_TRUE(t.canCreateNewClasses && t.canViewLogs && t.canViewLocks && t.canDeleteOtherClasses);
    // For type 2 the text YNYYY gives the right to see logs and locks but not to delete them; the
    // same text under type 1 below does allow deleting.
    EXPECT_FALSE(t.canDeleteLogs || t.canDeleteLocks || t.canDeleteTopics);
    EXPECT_EQ(t.PrintPermissions(), QStringLiteral("YNYYY"));
    t.UserType = 1;
    t.processPermissions(QStringLiteral("YNYYY"));
    EXPECT_TRUE(t.canDeleteLogs && t.canDeleteLocks);
    // Position 2 goes back as loaded; lower case does not count.
    t.processPermissions(QStringLiteral("yYnnn"));
    EXPECT_FALSE(t.canCreateNewClasses);
    EXPECT_EQ(t.PrintPermissions(), QStringLiteral("NYNNN"));
    t.UserType = 3;
    t.canCreateNewClasses = true;
    // For type 3 the printed text is all N even though a flag was just set, so the type overrides
    // the members.
    EXPECT_EQ(t.PrintPermissions(), QStringLiteral("NNNNN"));
}

TEST_P(Records, TakerRoundTripKeepsFolderAndDigest)
{
    const int32_t id = addUser(QStringLiteral("jlee"), QStringLiteral("secret"), 2);
    ASSERT_NE(id, 0);
    // The folder is set outside the object. Still finding 17 after the second commit shows that
    // saving a loaded user does not move it.
    sql(QStringLiteral("update takers set hier_id = 17 where ta_id = %1").arg(id));
    VLTaker t;
    t.InitFromDB(*vldb, id);
    ASSERT_TRUE(t.IsValid());
    EXPECT_EQ(t.Username, QStringLiteral("jlee"));
    EXPECT_EQ(t.Password, CMD5().md5(QStringLiteral("secret")));
    EXPECT_EQ(t.hier_id, 17);
    EXPECT_EQ(t.UserType, 2);
    EXPECT_FALSE(t.IsDisabled);
    // Quote, backslash and accented letter together cover the escaping: MySQL by default treats a
    // backslash in a literal as an escape, other engines may not.
    t.Note = QStringLiteral("O'Brien \\ caf\u00e9");
    t.CommitToDB(*vldb);
    VLTaker again;
    again.InitFromDB(*vldb, id);
    // NewPassword was not set on this object, so the commit must keep the stored digest and not
    // hash it again.
    EXPECT_EQ(again.Password, CMD5().md5(QStringLiteral("secret")));
    EXPECT_EQ(again.hier_id, 17);
    EXPECT_EQ(again.Note, QStringLiteral("O'Brien \\ caf\u00e9"));

    // A new user with no last name stores Null.
    VLTaker fresh;
    fresh.Username = QStringLiteral("nolast");
    fresh.CommitToDB(*vldb);
    EXPECT_NE(fresh.ID, 0);
    EXPECT_EQ(vldb->Count(QStringLiteral("takers"), QStringLiteral("ta_id = %1 and ta_last is null").arg(fresh.ID)), 1);

    // Unknown id: reset.
    VLTaker none;
    none.InitFromDB(*vldb, 999999);
    EXPECT_FALSE(none.IsValid());
    // 3 is the reset type. A stored row whose type is Null gives 0 instead, as the Null case below
    // shows.
    EXPECT_EQ(none.UserType, 3);
}

// An ID that is set but has no row must raise an error and not insert a new record under another
// ID.
TEST_P(Records, CommitErrors)
{
    VLTaker t;
    t.ID = 555555;
    try {
        t.CommitToDB(*vldb);
        // FAIL returns from the test, so reaching it means that the commit did not throw.
        FAIL();
    } catch (const vb::VLError& e) {
        EXPECT_EQ(e.Number(), vb::vbObjectError + 524);
        EXPECT_EQ(e.Description(), QStringLiteral("There should already be a Taker with ID 555555 in the database, but it could not be found."));
    }
    VLClass c;
    c.ID = 4444;
    try {
        c.CommitToDB(*vldb);
        FAIL();
    } catch (const vb::VLError& e) {
        EXPECT_TRUE(e.Description().startsWith(QStringLiteral("There should already be a Class with ID 4444")));
    }
}

TEST_P(Records, NullFlagsAndTypeReadAsFalseAndZero)
{
    sql(QStringLiteral("insert into takers (ta_username, ta_password) values ('bare', 'x')"));
    const int32_t id = vldb->SelectSingletonField(QStringLiteral("ta_id"), QStringLiteral("takers"), QStringLiteral("ta_username = 'bare'")).toInt();
    // The Nulls are written explicitly, because the insert may have filled these columns with
    // their defaults.
    sql(QStringLiteral("update takers set ta_logindisabled = NULL, ta_isdisabled = NULL, ta_usertype = NULL, ta_last5tests = '1,2' where ta_id = %1").arg(id));
    VLTaker t;
    t.InitFromDB(*vldb, id);
    ASSERT_TRUE(t.IsValid());
    EXPECT_FALSE(t.LoginDisabled);
    EXPECT_FALSE(t.IsDisabled);
    EXPECT_EQ(t.UserType, 0);
    EXPECT_EQ(t.GetMRUCount(), 0);   // malformed recent list: empty
    sql(QStringLiteral("insert into classes (cl_code) values (NULL)"));
    const int32_t cl = vldb->SelectSingletonField(QStringLiteral("cl_id"), QStringLiteral("classes"), QStringLiteral("cl_code is null")).toInt();
    VLClass c;
    c.InitFromDB(*vldb, cl);
    EXPECT_TRUE(c.IsValid());
    EXPECT_EQ(c.code, QString());
}

TEST_P(Records, RecentTests)
{
    // AddMRUTest keeps only tests that are linked to the class, so the links must exist before the
    // first call.
    for (int t = 1; t <= 7; ++t)
        sql(QStringLiteral("insert into tests_classes (tst_id, cl_id) values (%1, 3)").arg(t));
    VLTaker u;
    for (int t = 1; t <= 6; ++t)
        u.AddMRUTest(t, 3, *vldb);
    // Adding 1 to 6 leaves 6,5,4,3,2: newest first, at most five, positions counted from 1.
    ASSERT_EQ(u.GetMRUCount(), 5);
    EXPECT_EQ(u.GetMRUTestID(1), 6);
    EXPECT_EQ(u.GetMRUTestID(5), 2);   // the oldest dropped
    u.AddMRUTest(4, 3, *vldb);         // moves to the front
    // The text holds test and class pairs and a closing 0. The order is now 4,6,5,3,2, each with
    // class 3, which makes eleven parts.
    EXPECT_EQ(u.MRUText(), QStringLiteral("4,3,6,3,5,3,3,3,2,3,0"));
    sql(QStringLiteral("delete from tests_classes where tst_id = 5"));
    u.AddMRUTest(5, 3, *vldb);         // no longer linked: removed, not added
    EXPECT_EQ(u.GetMRUCount(), 4);
    int32_t test = 0, cls = 0;
    EXPECT_TRUE(u.GetMRUTestClassPair(2, test, cls));
    EXPECT_EQ(test, 6);
    // Asking for a pair past the end returns false, while a position of 0 in GetMRUClassID throws.
    EXPECT_FALSE(u.GetMRUTestClassPair(5, test, cls));
    EXPECT_THROW(u.GetMRUClassID(0), vb::VLError);

    u.Username = QStringLiteral("mru");
    u.CommitToDB(*vldb);
    VLTaker back;
    back.InitFromDB(*vldb, u.ID);
    EXPECT_EQ(back.MRUText(), QStringLiteral("4,3,6,3,3,3,2,3,0"));
    // Stored texts with an even number of parts or not ending in 0 load empty.
    for (const char* bad : {"1,3,0,0", "1,3,7"}) {
        sql(QStringLiteral("update takers set ta_last5tests = '%1' where ta_id = %2").arg(QLatin1String(bad)).arg(u.ID));
        back.InitFromDB(*vldb, u.ID);
        // The object still held entries from an earlier load, so 0 also shows that a bad text
        // clears the old list.
        EXPECT_EQ(back.GetMRUCount(), 0) << bad;
    }
}

TEST_P(Records, ClassRoundTrip)
{
    VLClass c;
    c.code = QStringLiteral("BIO-101");
    c.Description = QStringLiteral("Biology");
    c.AutoEnroll = true;
    // The two flags get opposite values so that swapped columns would be noticed.
    c.Enrollment = false;
    c.CommitToDB(*vldb);
    ASSERT_NE(c.ID, 0);
    VLClass back;
    back.InitFromDB(*vldb, c.ID);
    EXPECT_EQ(back.code, QStringLiteral("BIO-101"));
    EXPECT_EQ(back.Description, QStringLiteral("Biology"));
    EXPECT_TRUE(back.AutoEnroll);
    EXPECT_FALSE(back.Enrollment);
    EXPECT_EQ(vldb->Count(QStringLiteral("classes"), QStringLiteral("cl_id = %1 and cl_note is null").arg(c.ID)), 1);
}

TEST_P(Records, LocalLogin)
{
    const int32_t jo = addUser(QStringLiteral("Jo"), QStringLiteral("pw1"), 3);
    const int32_t off = addUser(QStringLiteral("off"), QStringLiteral("pw2"), 2, true);
    // Both start with values the first login must change, which shows that they are written on
    // success.
    int32_t uid = -1;
    bool disabled = true;
    EXPECT_EQ(vldb->VerifyUserLogin(QStringLiteral("jo"), QStringLiteral("pw1"), uid, disabled), 3);   // case of the name ignored
    EXPECT_EQ(uid, jo);
    EXPECT_FALSE(disabled);
    // A disabled user with the right password still gets the type back; the caller has to look at
    // the flag.
    EXPECT_EQ(vldb->VerifyUserLogin(QStringLiteral("off"), QStringLiteral("pw2"), uid, disabled), 2);
    EXPECT_EQ(uid, off);
    EXPECT_TRUE(disabled);
    uid = -1;
    EXPECT_EQ(vldb->VerifyUserLogin(QStringLiteral("jo"), QStringLiteral("PW1"), uid, disabled), 0);
    EXPECT_EQ(vldb->VerifyUserLogin(QStringLiteral("jo"), QString(), uid, disabled), 0);
    // The quotes must be compared as plain text. Read as SQL, the or condition would be true for
    // every row.
    EXPECT_EQ(vldb->VerifyUserLogin(QStringLiteral("' or '1'='1"), QStringLiteral("x' or '1'='1"), uid, disabled), 0);
    EXPECT_EQ(uid, -1);   // left as it was
    // A stored digest in capitals does not match.
    sql(QStringLiteral("update takers set ta_password = upper(ta_password) where ta_id = %1").arg(jo));
    EXPECT_EQ(vldb->VerifyUserLogin(QStringLiteral("jo"), QStringLiteral("pw1"), uid, disabled), 0);
    // The initial administrator.
    EXPECT_EQ(vldb->VerifyUserLogin(QStringLiteral("ADMIN"), adminPassword(), uid, disabled), 1);
}

TEST_P(Records, DirectoryRowsAndTheLocalFallback)
{
    // This user exists locally throughout, so a refusal below is due to the authentication rows.
    addUser(QStringLiteral("kim"), QStringLiteral("local-pw"), 3);
    // A directory that cannot be reached refuses; the local row after it accepts.
    sql(QStringLiteral("insert into authentication (try_order, dir_type, url) values (1, 1, 'ldap://127.0.0.1:1/dc=x??sub?(uid=<USERNAME>)')"));
    int32_t uid = 0;
    bool disabled = false;
    // The right local password does not help while the directory row stands alone.
    EXPECT_EQ(vldb->VerifyUserLogin(QStringLiteral("kim"), QStringLiteral("local-pw"), uid, disabled), 0);
    sql(QStringLiteral("insert into authentication (try_order, dir_type, url) values (2, 0, '')"));
    // The rows are tried by try_order: the directory at 1 fails, then the row of type 0 at 2
    // checks the local users.
    EXPECT_EQ(vldb->VerifyUserLogin(QStringLiteral("kim"), QStringLiteral("local-pw"), uid, disabled), 3);
    // Administrator names always check the local users.
    sql(QStringLiteral("delete from authentication where dir_type = 0"));
    EXPECT_EQ(vldb->VerifyUserLogin(QStringLiteral("Admin"), adminPassword(), uid, disabled), 1);
    // A row whose type is Null makes the whole check refuse.
    sql(QStringLiteral("update authentication set dir_type = NULL"));
    EXPECT_EQ(vldb->VerifyUserLogin(QStringLiteral("kim"), QStringLiteral("local-pw"), uid, disabled), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, Records, VTS_ALL_DB_ENGINES);

} // namespace
