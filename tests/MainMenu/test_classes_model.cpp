// Classes in the database on each engine: codes checked in any letter case, the
// creator a member, the permission cases, and a deletion with an unshared and a
// shared test and their attempts, the archive class already linking one.
#include "MainMenu/ClassesModel.h"
#include "tests/support/FacadeFixture.h"

#include <gtest/gtest.h>

namespace {

using ClassesModel::CodeProblem;

// Seeds rows with plain SQL, calls ClassesModel, and counts the rows it leaves behind. The helpers
// write through vldb while the calls being tested go through ado(), so the checks hold only when
// both see the same database. Ids are read back by code or name, which must therefore be unique
// within a test. The permission table touches no database and runs once; the tests built on the
// fixture run for each engine.
class ClassesDb : public vts::test::FacadeDbTest {
protected:
    int32_t count(const QString& table, const QString& where) { return vldb->Count(table, where); }
    // Yields 0 when the lookup gives nothing that converts to a number. The code goes between the
    // SQL quotes as it is, so pass one without an apostrophe.
    int32_t classId(const QString& code)
    {
        return vldb
            ->SelectSingletonField(QStringLiteral("cl_id"), QStringLiteral("classes"),
                                   QStringLiteral("cl_code = '%1'").arg(code))
            .toInt();
    }
    // Sets the code alone and leaves the other columns to their defaults, then finds the new id by
    // that code.
    int32_t addClass(const QString& code)
    {
        vldb->ExecuteSQL(QStringLiteral("insert into classes (cl_code) values ('%1')").arg(code));
        return classId(code);
    }
    int32_t addTest(const QString& name)
    {
        vldb->ExecuteSQL(QStringLiteral("insert into tests (tst_name, tst_testtype) values ('%1', 0)").arg(name));
        return vldb
            ->SelectSingletonField(QStringLiteral("tst_id"), QStringLiteral("tests"),
                                   QStringLiteral("tst_name = '%1'").arg(name))
            .toInt();
    }
    // The number of these rows is what makes a test shared: one link means its class owns it
    // alone, two mean that another class still needs it.
    void link(int32_t test, int32_t cls)
    {
        vldb->ExecuteSQL(
            QStringLiteral("insert into tests_classes (tst_id, cl_id) values (%1, %2)").arg(test).arg(cls));
    }
    // Writes the same test, class and taker to both summary and takers_tests, because a deletion
    // treats the two tables differently for a shared test.
    void attempt(int32_t test, int32_t cls, int32_t taker)
    {
        vldb->ExecuteSQL(QStringLiteral("insert into summary (tst_id, cl_id, ta_id) values (%1, %2, %3)")
                             .arg(test)
                             .arg(cls)
                             .arg(taker));
        vldb->ExecuteSQL(QStringLiteral("insert into takers_tests (tst_id, cl_id, ta_id) values (%1, %2, %3)")
                             .arg(test)
                             .arg(cls)
                             .arg(taker));
    }
};

// Type 1 needs either flag, type 2 needs both, and type 3 is refused even with both.
TEST(ClassRules, WhoMayDelete)
{
    struct Case {
        int type;
        // The first two are the inputs, in the order MayDelete takes them; may is the expected
        // answer.
        bool others, manages, may;
    };
    for (const Case& c : {Case {1, false, true, true}, Case {1, true, false, true}, Case {1, false, false, false},
                          Case {2, true, false, false}, Case {2, true, true, true}, Case {2, false, true, false},
                          Case {3, true, true, false}})
        EXPECT_EQ(ClassesModel::MayDelete(c.type, c.others, c.manages), c.may)
            << "type " << c.type << " others " << c.others << " manages " << c.manages;
}

TEST_P(ClassesDb, CodesAreCheckedAndTheCreatorIsAMember)
{
    const int32_t bio = addClass(QStringLiteral("BIO101"));
    struct Case {
        QString typed;
        // Id of the class whose own code does not count as taken; 0 exempts none.
        int32_t except;
        CodeProblem problem;
    };
    // Blanks count as empty. The limit lies between the second and third codes: 16 letters pass,
    // 17 are too long. The apostrophe in the last one must neither be refused nor upset the
    // lookup.
    const Case cases[] = {{QStringLiteral("  "), 0, CodeProblem::Empty},
                          {QStringLiteral("ABCDEFGHIJKLMNOP"), 0, CodeProblem::None},
                          {QStringLiteral("ABCDEFGHIJKLMNOPQ"), 0, CodeProblem::TooLong},
                          {QStringLiteral("bio101"), 0, CodeProblem::Taken},
                          {QStringLiteral(" bio101 "), bio, CodeProblem::None}, // its own code when renamed
                          {QStringLiteral("O'Neil"), 0, CodeProblem::None}};
    for (const Case& c : cases)
        EXPECT_EQ(ClassesModel::CheckCode(ado(), c.typed, c.except).problem, c.problem) << c.typed.toStdString();
    // Relies on the fixture's database already holding a user named admin.
    const int32_t creator = vldb->SelectSingletonField(QStringLiteral("ta_id"), QStringLiteral("takers"),
                                                       QStringLiteral("ta_username = 'admin'"))
                                .toInt();
    const int32_t id = ClassesModel::InsertClass(ado(), QStringLiteral("CHEM200"), creator);
    EXPECT_EQ(id, classId(QStringLiteral("CHEM200")));
    EXPECT_EQ(count(QStringLiteral("takers_classes"), QStringLiteral("cl_id = %1 and ta_id = %2").arg(id).arg(creator)),
              1);
    // A new class has enrollment switched on. EscapeBoolDB supplies the true value in the form the
    // engine's SQL expects.
    EXPECT_EQ(count(QStringLiteral("classes"),
                    QStringLiteral("cl_id = %1 and cl_enrollment = %2").arg(id).arg(ado().EscapeBoolDB(true, true))),
              1);
}

TEST_P(ClassesDb, DeletingMovesOwnTestsToTheArchiveAndUnlinksSharedOnes)
{
    const int32_t archive = addClass(QStringLiteral("ARCHIVE"));
    const int32_t gone = addClass(QStringLiteral("GONE"));
    const int32_t other = addClass(QStringLiteral("OTHER"));
    const int32_t own = addTest(QStringLiteral("Own"));
    const int32_t shared = addTest(QStringLiteral("Shared"));
    const int32_t archived = addTest(QStringLiteral("InArchive"));
    link(own, gone);
    link(shared, gone);
    link(shared, other);
    link(archived, gone);
    link(archived, archive);
    // Taker 501 attempts all three tests in the class to be deleted; 502 takes the shared test in
    // the other class, as a row the deletion must not touch.
    for (int32_t t : {own, shared, archived})
        attempt(t, gone, 501);
    attempt(shared, other, 502);
    vldb->ExecuteSQL(QStringLiteral("insert into takers_classes (ta_id, cl_id) values (501, %1)").arg(gone));

    // The returned list covers all the tests the class had, whether they were moved, unlinked or
    // already archived.
    const QList<int32_t> tests = ClassesModel::DeleteClass(ado(), gone, archive);
    EXPECT_EQ(tests.size(), 3);
    EXPECT_EQ(count(QStringLiteral("classes"), QStringLiteral("cl_id = %1").arg(gone)), 0);
    // summary is left out of this list because the shared test's attempt keeps the deleted class's
    // id there.
    for (const char* table : {"tests_classes", "takers_classes", "takers_tests"})
        EXPECT_EQ(count(QLatin1String(table), QStringLiteral("cl_id = %1").arg(gone)), 0) << table;
    // The unshared test went to the archive with its enrolment and attempt.
    EXPECT_EQ(count(QStringLiteral("tests_classes"), QStringLiteral("tst_id = %1").arg(own)), 1);
    // Together with the total of 1 above, this proves that the one remaining link is the
    // archive's.
    EXPECT_EQ(
        count(QStringLiteral("tests_classes"), QStringLiteral("tst_id = %1 and cl_id = %2").arg(own).arg(archive)), 1);
    EXPECT_EQ(count(QStringLiteral("summary"), QStringLiteral("tst_id = %1 and cl_id = %2").arg(own).arg(archive)), 1);
    EXPECT_EQ(count(QStringLiteral("takers_tests"), QStringLiteral("tst_id = %1 and cl_id = %2").arg(own).arg(archive)),
              1);
    // The shared test keeps its other class only; its attempt in the deleted class stays as it was.
    EXPECT_EQ(count(QStringLiteral("tests_classes"), QStringLiteral("tst_id = %1").arg(shared)), 1);
    EXPECT_EQ(
        count(QStringLiteral("tests_classes"), QStringLiteral("tst_id = %1 and cl_id = %2").arg(shared).arg(other)), 1);
    EXPECT_EQ(count(QStringLiteral("summary"), QStringLiteral("tst_id = %1 and cl_id = %2").arg(shared).arg(gone)), 1);
    EXPECT_EQ(count(QStringLiteral("summary"), QStringLiteral("tst_id = %1 and cl_id = %2").arg(shared).arg(other)), 1);
    // Already in the archive: one link, no second one.
    EXPECT_EQ(count(QStringLiteral("tests_classes"), QStringLiteral("tst_id = %1").arg(archived)), 1);
    EXPECT_EQ(
        count(QStringLiteral("tests_classes"), QStringLiteral("tst_id = %1 and cl_id = %2").arg(archived).arg(archive)),
        1);

    // A class without tests goes with its members.
    const int32_t empty = addClass(QStringLiteral("EMPTY"));
    vldb->ExecuteSQL(QStringLiteral("insert into takers_classes (ta_id, cl_id) values (501, %1)").arg(empty));
    // With no tests to move the result is an empty list, yet the class and its membership row must
    // still go.
    EXPECT_TRUE(ClassesModel::DeleteClass(ado(), empty, archive).isEmpty());
    EXPECT_EQ(count(QStringLiteral("takers_classes"), QStringLiteral("cl_id = %1").arg(empty)), 0);
    EXPECT_EQ(count(QStringLiteral("classes"), QStringLiteral("cl_id = %1").arg(empty)), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, ClassesDb, VTS_ALL_DB_ENGINES);

} // namespace
