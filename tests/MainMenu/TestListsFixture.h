#pragma once
// The tree's suite database with a survey and a test followed by a survey added,
// for the lists of tests and surveys the detail pages offer; users log in without
// the tree.
#include "tests/MainMenu/TreeFixture.h"

namespace vts::test {

class TestListsDbTest : public TreeDbTest {
protected:
    void SetUp() override
    {
        TreeDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        seed(false);
        // Alpha (BIO101, CHEM200), Beta survey (CHEM200), Gamma (BIO101, HIST300),
        // Delta (HIST300, linked twice); and here Omega survey and Kappa, test then survey, both in BIO101.
        for (const auto& [name, type] : {std::pair{"Omega", 1}, std::pair{"Kappa", 2}}) {
            exec(QStringLiteral("insert into tests (tst_name, tst_testtype) values ('%1', %2)").arg(QLatin1String(name)).arg(type));
            tst[QLatin1String(name)] = idOf(QStringLiteral("tst_id"), QStringLiteral("tests"),
                                            QStringLiteral("tst_name = '%1'").arg(QLatin1String(name)));
            exec(QStringLiteral("insert into tests_classes (tst_id, cl_id) values (%1, %2)")
                     .arg(tst[QLatin1String(name)])
                     .arg(cls[QStringLiteral("BIO101")]));
        }
        // jsmith, a plain user, belongs to CHEM200.
        exec(QStringLiteral("insert into takers_classes (ta_id, cl_id) values (%1, %2)")
                 .arg(user[QStringLiteral("jsmith")])
                 .arg(cls[QStringLiteral("CHEM200")]));
    }

    void logIn(const QString& userName) { CurrentUser().InitFromDB(vldb(), user.value(userName)); }

    // "name/code" of a test in a class, as the lists show them.
    QString row(const char* test, const char* cl) const { return QLatin1String(test) + u'/' + QLatin1String(cl); }
};

} // namespace vts::test
