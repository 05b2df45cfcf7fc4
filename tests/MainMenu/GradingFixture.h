/*
 * Prepares a graded situation on top of the scores rows: a session is started on the suite
 * database with a scratch program folder, a new user becomes the current one, and two takers each
 * get a failed attempt at the same two essay questions. Tests start from the stored ids and change
 * scores from there. The session and the current user are shared by the process, so TearDown
 * resets both before the base class cleans up.
 */
#pragma once
// A suite database with the session open on it, the logged-in user, and a test
// of a class with essay answers of two takers, for the grading tests.
#include "MainMenu/CSession.h"
#include "MainMenu/Module1.h"
#include "common/CDAC_ADO_Params.h"
#include "common/modRegistry.h"
#include "tests/MainMenu/ScoresFixture.h"

#include <QFile>
#include <QTemporaryDir>

namespace vts::test {

class GradingDbTest : public ScoresDbTest {
protected:
    void SetUp() override
    {
        ScoresDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The program folder: the report templates in its "Reports".
        ASSERT_TRUE(QDir(programFolder.path()).mkpath(QStringLiteral("Reports")));
        // The copy needs the Reports folder made just before, since QFile::copy creates no
        // directories.
        ASSERT_TRUE(QFile::copy(sourceDir() + QStringLiteral("/MainMenu/Reports/Essay.RPT"), programFolder.filePath(QStringLiteral("Reports/Essay.RPT"))));
        modRegistry::CreateKey(modRegistry::SuiteKey(), modRegistry::Hive::LocalMachine);
        modRegistry::SetHKLMValue(modRegistry::SuiteKey(), QStringLiteral("myPath"), programFolder.path(), modRegistry::REG_SZ);
        fillParams(sessionParams);
        Session().params = &sessionParams;
        // Replaces the login window with nothing, so StartUp cannot wait for input; the current
        // user is set by hand below.
        Session().showLogin = [] {};
        ASSERT_TRUE(Session().StartUp());
        grader = addTaker(QStringLiteral("grader"), QStringLiteral("Grey"), QStringLiteral("Gail"));
        // Only the id is set; the user's other fields are not loaded from the new row.
        CurrentUser().ID = grader;

        cl = addClass(QStringLiteral("BIO-1"), QStringLiteral("Biology"));
        test = addTest(QStringLiteral("Cells"), cl, {{QStringLiteral("tst_passfailpercent"), QStringLiteral("50")}});
        s1 = addSection(test, 1, QStringLiteral("Membranes"), QStringLiteral("50"));
        addQuestion(test, s1, {1, 5, QStringLiteral("Essay")});
        addQuestion(test, s1, {2, 5, QStringLiteral("Essay")});
        ann = addTaker(QStringLiteral("ann"), QStringLiteral("Lee"), QStringLiteral("Ann"));
        bob = addTaker(QStringLiteral("bob"), QStringLiteral("Moss"), QStringLiteral("Bob"));
        // The two attempts differ in their essay texts, so a test can tell from a text whose
        // answer it was given.
        suAnn = essayAttempt(ann, QStringLiteral("{\\rtf1\\ansi Ann wrote about osmosis.}"), QStringLiteral("{\\rtf1\\ansi Ann on transport.}"));
        suBob = essayAttempt(bob, QStringLiteral("{\\rtf1\\ansi Bob wrote about ribosomes.}"), QStringLiteral("{\\rtf1\\ansi Bob on mitochondria.}"));
    }
    void TearDown() override
    {
        CurrentUser().Reset();
        ReleaseSession();
        ScoresDbTest::TearDown();
    }
    // An attempt worth 10 with two essays scored 1 each (2 of 10: failed).
    int32_t essayAttempt(int32_t taker, const QString& first, const QString& second)
    {
        // The attempt's totals are written directly, not computed, and must agree with the answers
        // below: 1 + 1 = 2 of 10 points is 20 percent, under the test's 50, hence su_passed is
        // false.
        const int32_t su = addAttempt(test, cl, taker,
                                      {{QStringLiteral("su_lastscore"), 2}, {QStringLiteral("su_q_bank_score"), 10}, {QStringLiteral("su_passed"), false},
                                       {QStringLiteral("su_datestarted"), QDateTime(QDate(2026, 3, 9), QTime(9, 30))}});
        addAttemptSection(su, s1, 2, 0, 10);
        // Each question is worth 5 points, so a score of 1 goes with the share 1 / 5 = 0.2.
        addAnswer(su, s1, 1, 0.2, 1, first);
        addAnswer(su, s1, 2, 0.2, 1, second);
        return su;
    }

    QTemporaryDir programFolder;
    CDAC_ADO_Params sessionParams;
    int32_t grader = 0, cl = 0, test = 0, s1 = 0, ann = 0, bob = 0, suAnn = 0, suBob = 0;
};

} // namespace vts::test
