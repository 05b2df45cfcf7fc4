// The start of an attempt killed half-way through its writes leaves the attempt
// whole or absent on every engine, and the next log-in starts afresh.
#include "Rizode/AttemptQuestion.h"
#include "Rizode/modAttemptStart.h"
#include "Rizode/modProgressSave.h"
#include "common/VLLock.h"
#include "common/VLSection.h"
#include "common/modQBank.h"
#include "platform/rtf/RichTextModel.h"
#include "tests/Rizode/RizodeFixture.h"

#include <csignal>
#include <sys/wait.h>

namespace {

// Forks a child process that starts an attempt on its own database connection and dies by SIGKILL
// after a chosen number of detail rows. The parent waits for it, then counts what is left in
// summary, summary_section and detail. SetUp builds one test of two sections with 20 questions
// each. Child and parent run the same start(), so the unkilled run at the end shows that those
// steps do write the rows found absent before.
class StartKill : public vts::test::RizodeTest {
protected:
    void SetUp() override
    {
        RizodeTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it is
        // checked here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        const int32_t cls = addClass(QStringLiteral("BIO1"));
        test = addTest(QStringLiteral("Cells"), vb::Now().addDays(-1), vb::Now().addDays(1), cls);
        // Two sections of 20 questions give the 40 detail rows expected at the end.
        for (int s = 1; s <= 2; ++s) {
            db().RunSQL(QStringLiteral("insert into sections (section_num, tst_id, section_name) values (%1, %2, 'S%1')").arg(s).arg(test));
            const int32_t id = lastId(QStringLiteral("sections"), QStringLiteral("section_id"));
            for (int q = 1; q <= 20; ++q)
                addQuestion(test, id, q);
        }
    }
    // Loads and starts a first attempt; killAfter detail rows (0: never) the process dies.
    void start(VLDatabase& v, VLLock& lock, int killAfter)
    {
        VLTest t;
        t.InitFromDB(v, test);
        t.ExitOK = true;
        t.Attempts = 0;
        std::vector<VLSection> sections;
        rizode::AttemptQuestionLists lists;
        int16_t tot = 0;
        rizode::LoadSectionQuestions(v, t, 0, sections, lists, tot, [&v](const QString& bank, int32_t tst, int32_t sec) {
            return modQBank::GetBankFilter(v, bank, tst, sec);
        });
        rtf::RichTextModel a, b;
        rizode::WorkBoxes boxes{a, b};
        rizode::StartState st;
        st.userTAID = 1;
        st.totSections = tot;
        st.questionsLoaded = true;
        // Declared outside the callback, so it counts on across sections: with killAfter 25, 20
        // rows fall in the first section and the kill comes at the fifth row of the second.
        int written = 0;
        rizode::StartAttemptRows(v, t, sections, lists, st, 1, [&](int section) {
            rizode::AttemptState state(v, lock, lists, boxes, t, sections[size_t(section)]);
            state.currSection = section;
            // Read inside the callback because start() never sets suID itself; before the call st
            // holds just its initial value.
            state.suID = st.suID;
            for (int i = 1; i <= lists.count(section); ++i) {
                rizode::SaveDetailToDB(state, i);
                // The count is raised before the comparison, so it is at least 1 and a killAfter
                // of 0 never matches.
                if (++written == killAfter)
                    ::raise(SIGKILL);
            }
        });
    }
    int32_t test = 0;
};

TEST_P(StartKill, AKilledStartLeavesNothingAndTheNextStartsAfresh)
{
    for (int killAfter : {1, 25}) {
        SCOPED_TRACE(killAfter);
        const pid_t child = fork();
        if (child == 0) {
            // The child's own connection: the parent's is not shared across the fork.
            try {
                VLDatabase own(&params);
                VLLock lock;
                lock.setDB(&own);
                start(own, lock, killAfter);
            } catch (...) {
            }
            // Leaves without destructors or exit handlers, so the child does not tear down its
            // copy of the parent's objects.
            std::_Exit(3);   // not killed: the test fails below
        }
        int status = 0;
        // The child must have ended before the rows are counted.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);
        EXPECT_EQ(count(QStringLiteral("summary")), 0);
        EXPECT_EQ(count(QStringLiteral("summary_section")), 0);
        EXPECT_EQ(count(QStringLiteral("detail")), 0);
    }
    // Runs in the parent on the fixture's connection, over the same test the killed children used.
    start(vl(), *rizode::Session().curLock(), 0);
    EXPECT_EQ(count(QStringLiteral("summary")), 1);
    EXPECT_EQ(count(QStringLiteral("summary_section")), 2);
    EXPECT_EQ(count(QStringLiteral("detail")), 40);
}

INSTANTIATE_TEST_SUITE_P(Engines, StartKill, VTS_ALL_DB_ENGINES);

} // namespace
