// Veltora's reader of the Rizode's scores files: files written by the Rizode's
// writer from an attempt, imported back into the central database on each engine.
#include "Rizode/ScoresFile.h"
#include "common/UserMatcher.h"
#include "common/VLScoresFile.h"
#include "platform/VLError.h"
#include "tests/MainMenu/ScoresFixture.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

using namespace vts::test;

namespace {

// Answers from a queue and counts the questions; a test failure when nothing is queued.
class QueueMatcher : public UserMatcher {
public:
    // The text is recorded before the queue is looked at, so texts.size() counts the questions
    // even when no answer was ready. A return of 0 means "no existing user", upon which the import
    // makes a new one.
    int32_t MatchExistingUser(const QString& text, VLDatabase&, QObject*) override
    {
        texts << text;
        if (answers.isEmpty()) {
            if (failWhenEmpty)
                ADD_FAILURE() << "matcher asked: " << text.toStdString();
            return 0;
        }
        return answers.takeFirst();
    }
    QList<int32_t> answers;
    QStringList texts;
    // Switched off by the test with mutated files, where a question may come up in any round and 0
    // is an acceptable reply.
    bool failWhenEmpty = true;
};

// The file by a connection of its own.
class Plain {
public:
    // Qt keeps connections in a process-wide table by name, so a fresh UUID keeps this one apart
    // from the reader's and from other Plain objects.
    explicit Plain(const QString& file) : m_name(QUuid::createUuid().toString())
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        d.setDatabaseName(file);
        EXPECT_TRUE(d.open());
    }
    // removeDatabase needs every QSqlDatabase and QSqlQuery of the connection to be gone. That is
    // why the class stores just the name and each method looks the connection up in a local. The
    // tests put Plain in a block of its own so that the connection is closed before a reader opens
    // the file.
    ~Plain() { QSqlDatabase::removeDatabase(m_name); }
    // Returns false when the statement fails and reports nothing. The callers choose: most assert
    // on it, the mutation test skips the change.
    bool exec(const QString& sql)
    {
        QSqlQuery q(QSqlDatabase::database(m_name));
        return q.exec(sql);
    }
    // A failed statement is a test failure, but a query without rows gives an invalid QVariant,
    // which toInt() turns into 0.
    QVariant value(const QString& sql)
    {
        QSqlQuery q(QSqlDatabase::database(m_name));
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        return q.next() ? q.value(0) : QVariant();
    }

private:
    QString m_name;
};

// Each test starts from one class, one test with a single section, and one enrolled user. The
// three questions are worth 2, 4 and 6 points, 12 in all; the test passes at 50 percent and the
// section at 60, so a score of 6 passes the one and fails the other.
class ScoresFileImport : public ScoresDbTest {
protected:
    void SetUp() override
    {
        ScoresDbTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone. Without
        // this check the inserts below would run with no usable database.
        if (IsSkipped() || HasFatalFailure())
            return;
        cl = addClass(QStringLiteral("ALG"), QStringLiteral("Algebra"));
        test = addTest(QStringLiteral("Unit 3"), cl, {{QStringLiteral("tst_passfailpercent"), QStringLiteral("50")}});
        section = addSection(test, 1, QStringLiteral("One"), QStringLiteral("60"));
        for (int q = 1; q <= 3; ++q)
            addQuestion(test, section, {q, 2.0 * q, q == 3 ? QStringLiteral("Essay") : QStringLiteral("True/False")});
        ann = addTaker(QStringLiteral("ann"), QStringLiteral("Lee"), QStringLiteral("Ann"), QStringLiteral("S100"));
        // These two values let later tests see whether an import overwrote the central user: the
        // e-mail must survive a Null in the file, and the city is part of centralState().
        sql(QStringLiteral("update takers set ta_email = 'a@example.org', ta_city = 'Oslo' where ta_id = %1").arg(ann));
        member(ann);
        ASSERT_TRUE(dir.isValid());
    }
    void member(int32_t ta) { insert(QStringLiteral("takers_classes"), {{QStringLiteral("ta_id"), ta}, {QStringLiteral("cl_id"), cl}}); }
    // An attempt written to a scores file by the Rizode's writer, then removed from
    // the central database, as if it had been taken on a stand-alone machine.
    QString writeFile(const QString& name, int32_t testId, const QList<QPair<int32_t, int>>& answers = {})
    {
        // The totals agree with the answers added below: 2 + 0 + 4 = 6 points, of which 2 are
        // objective, out of a bank of 12.
        const int32_t su = addAttempt(testId, cl, ann,
                                      {{QStringLiteral("su_lastscore"), 6.0}, {QStringLiteral("su_objective_score"), 2.0}, {QStringLiteral("su_q_bank_score"), 12.0},
                                       {QStringLiteral("su_datestarted"), QDateTime(QDate(2026, 3, 9), QTime(9, 30, 15))},
                                       {QStringLiteral("su_dateended"), QDateTime(QDate(2026, 3, 9), QTime(9, 50, 0))}, {QStringLiteral("su_timeused"), 612.0},
                                       {QStringLiteral("su_test_center"), QStringLiteral("Room 4")}, {QStringLiteral("su_passed"), true},
                                       {QStringLiteral("su_finished"), true}, {QStringLiteral("su_exit_ok"), true}});
        // An empty list stands for the three questions of the fixture's own section, so a caller
        // passing another test has to give its answers too.
        const QList<QPair<int32_t, int>> rows = answers.isEmpty() ? QList<QPair<int32_t, int>>{{section, 1}, {section, 2}, {section, 3}} : answers;
        for (const auto& [sec, q] : rows) {
            addAnswer(su, sec, q, q == 1 ? 1 : 0, q == 1 ? 2 : (q == 3 ? 4 : 0));
            // Runs after each answer but has an effect only once the row with de_id 2 exists;
            // repeating it sets the same values again. The marks give the import test something to
            // find in columns other than the scores.
            sql(QStringLiteral("update detail set de_bookmark = %1, de_feedbackrtf = 'fb' where su_id = %2 and de_id = 2")
                    .arg(ado().EscapeBoolDB(true, true))
                    .arg(su));
        }
        // The row that ties the file to its test and class. The reader compares these ids and
        // names with the central database, and the imported flag is what it sets after an import.
        insert(QStringLiteral("standalone"), {{QStringLiteral("tst_id"), testId}, {QStringLiteral("cl_id"), cl}, {QStringLiteral("cl_name"), QStringLiteral("ALG")},
                                              {QStringLiteral("tst_name"), field(QStringLiteral("select tst_name from tests where tst_id = %1").arg(testId))},
                                              {QStringLiteral("new_tst_id"), testId}, {QStringLiteral("imported"), false}});
        const QString path = dir.filePath(name);
        rizode::ScoresFile::WriteScoresFile(ado(), path, su, ann, testId);
        // The answers refer to the attempt by su_id, so they go first. With both gone, the tests
        // can count summary rows from zero.
        sql(QStringLiteral("delete from detail where su_id = %1").arg(su));
        sql(QStringLiteral("delete from summary where su_id = %1").arg(su));
        sql("delete from standalone");
        // The id the attempt has inside the file, which is what ImportSummary takes. The imported
        // row's own id is read back from the central database instead.
        fileSu = su;
        return path;
    }
    // Imports; the error number, 0 when it went through.
    int import(VLScoresFile& reader, int32_t su, std::unique_ptr<UserMatcher>& matcher, QString* message = nullptr)
    {
        try {
            reader.ImportSummary(su, matcher);
            return 0;
        } catch (const vb::VLError& e) {
            if (message)
                *message = e.Description();
            return e.Number() - vb::AppError(0);
        }
    }
    // The returned pointer owns the matcher; out is a plain view of it for setting answers and
    // reading texts, valid only as long as the owner lives.
    std::unique_ptr<UserMatcher> queue(QueueMatcher** out)
    {
        auto m = std::make_unique<QueueMatcher>();
        *out = m.get();
        return m;
    }
    // A fingerprint to compare before and after an import that must leave nothing. The row counts
    // show added or removed rows, the city shows an update to the user. After one import of the
    // fixture's attempt it begins "1,3,1": one attempt, three answers, one section row.
    QString centralState()
    {
        QStringList parts;
        for (const char* t : {"summary", "detail", "summary_section", "takers", "takers_classes"})
            parts << QString::number(count(QString::fromLatin1(t)));
        parts << field(QStringLiteral("select ta_city from takers where ta_id = %1").arg(ann)).toString();
        return parts.join(u',');
    }

    // Holds the scores files and is deleted with its contents when the fixture goes.
    QTemporaryDir dir;
    int32_t cl = 0, test = 0, section = 0, ann = 0, fileSu = 0;
};

TEST_P(ScoresFileImport, AnAutomaticMatchImportsTheAttemptWholeAndMarksTheFile)
{
    const QString path = writeFile(QStringLiteral("a.mdb"), test);
    VLScoresFile reader;
    EXPECT_FALSE(reader.IsInitialized());
    reader.Setup(path, *vldb);
    EXPECT_EQ(reader.FileName(), path);
    // A reader is bound to one file: a second Setup throws, even with the same path. The calls
    // that follow also show that the refusal leaves the reader usable.
    try {
        reader.Setup(path, *vldb);
        ADD_FAILURE() << "second Setup";
    } catch (const vb::VLError& e) {
        EXPECT_EQ(e.Number(), vb::AppError(33));
    }
    QList<VLScoresFile::Info> info;
    reader.GetScoresInfo(info);
    ASSERT_EQ(info.size(), 1);
    // The entry points back at its reader rather than owning it, so the reader has to outlive the
    // list.
    EXPECT_EQ(info[0].scoresfile, &reader);
    EXPECT_EQ(info[0].summaryid, QString::number(fileSu));
    EXPECT_EQ(info[0].testname, QStringLiteral("Unit 3"));
    EXPECT_EQ(info[0].classname, QStringLiteral("ALG"));
    EXPECT_EQ(info[0].takername, QStringLiteral("Ann Lee"));
    EXPECT_EQ(info[0].datetaken, QDateTime(QDate(2026, 3, 9), QTime(9, 30, 15)));
    EXPECT_FALSE(info[0].alreadyimported);

    QueueMatcher* m = nullptr;
    std::unique_ptr<UserMatcher> matcher = queue(&m);
    ASSERT_EQ(import(reader, fileSu, matcher), 0);
    // The file's user is still the same as the central one, so the match is found without a
    // question.
    EXPECT_TRUE(m->texts.isEmpty());
    ASSERT_EQ(count(QStringLiteral("summary")), 1);
    const int32_t su = field(QStringLiteral("select su_id from summary")).toInt();
    EXPECT_EQ(field(QStringLiteral("select ta_id from summary")).toInt(), ann);
    EXPECT_EQ(field(QStringLiteral("select su_attempts from summary")).toInt(), 1);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select su_lastscore from summary")), 6);
    EXPECT_EQ(field(QStringLiteral("select su_test_center from summary")).toString(), QStringLiteral("Room 4"));
    // The attempt as a whole passed, 6 of 12 being exactly the 50 percent the test asks for, while
    // its section row further down has not.
    EXPECT_TRUE(field(QStringLiteral("select su_passed from summary")).toBool());
    EXPECT_EQ(count(QStringLiteral("detail"), QStringLiteral("su_id = %1 and section_id = %2").arg(su).arg(section)), 3);
    EXPECT_TRUE(field(QStringLiteral("select de_bookmark from detail where de_id = 2")).toBool());
    EXPECT_EQ(field(QStringLiteral("select de_feedbackrtf from detail where de_id = 2")).toString(), QStringLiteral("fb"));
    // One section row: 6 earned (2 objective, 4 essay) of the 12 its answered questions hold.
    EXPECT_EQ(count(QStringLiteral("summary_section")), 1);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select su_s_lastscore from summary_section")), 6);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select su_s_objective_score from summary_section")), 2);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select su_s_q_bank_score from summary_section")), 12);
    EXPECT_FALSE(field(QStringLiteral("select su_s_passed from summary_section")).toBool());   // 50% under 60
    {
        Plain file(path);
        EXPECT_EQ(file.value(QStringLiteral("select imported from standalone")).toInt(), 1);
    }
    // Emptied first so that info[0] comes from the second reading, whether the call appends to the
    // list or replaces it.
    info.clear();
    reader.GetScoresInfo(info);
    EXPECT_TRUE(info[0].alreadyimported);
}

TEST_P(ScoresFileImport, TheMatcherIsAskedOncePerFileUserAndANewUserIsMadeAndEnrolled)
{
    const QString path = writeFile(QStringLiteral("b.mdb"), test);
    {
        Plain file(path);
        // Name, last name, e-mail and ID all have to differ from ann's, or the automatic match
        // could still find her and the matcher would not be asked.
        ASSERT_TRUE(file.exec(QStringLiteral("update takers set ta_username = 'ann2', ta_last = 'Lie', ta_email = 'other@example.org', ta_id1 = 'S200'")));
        // A second attempt by the same file user, one day later and without answers of its own. It
        // takes the next su_id, which is why fileSu + 1 is imported below.
        ASSERT_TRUE(file.exec(QStringLiteral("insert into summary (su_id, tst_id, ta_id, su_lastscore, su_datestarted, su_q_bank_score, su_timeused) "
                                             "select su_id + 1, tst_id, ta_id, 1, '2026-03-10 08:00:00', su_q_bank_score, 5 from summary")));
    }
    VLScoresFile reader;
    reader.Setup(path, *vldb);
    QueueMatcher* m = nullptr;
    std::unique_ptr<UserMatcher> matcher = queue(&m);
    // A single reply, 0, for a new user. If the second import asked again, the queue would be
    // empty and the matcher would fail the test.
    m->answers = {0};
    ASSERT_EQ(import(reader, fileSu, matcher), 0);
    ASSERT_EQ(m->texts.size(), 1);
    EXPECT_TRUE(m->texts[0].startsWith(QStringLiteral("You need to connect this user from the scores file with a user from the root database.\r\n"
                                                      "The user in the scores file has the following ")));
    EXPECT_TRUE(m->texts[0].contains(QStringLiteral("ta_username = ann2\r\n")));
    EXPECT_FALSE(m->texts[0].contains(QStringLiteral("ta_password")));
    // The first import marked every attempt of the test in the file.
    prompts().answer(vb::vbOK, QStringLiteral("is marked as already having been imported."));
    ASSERT_EQ(import(reader, fileSu + 1, matcher), 0);
    // Still one question: the reader remembers whom the file's user was connected with and uses
    // the new user for the second attempt.
    EXPECT_EQ(m->texts.size(), 1);
    const int32_t made = field(QStringLiteral("select ta_id from takers where ta_username = 'ann2'")).toInt();
    ASSERT_GT(made, 0);
    EXPECT_EQ(field(QStringLiteral("select ta_id1 from takers where ta_id = %1").arg(made)).toString(), QStringLiteral("S200"));
    EXPECT_EQ(field(QStringLiteral("select ta_usertype from takers where ta_id = %1").arg(made)).toInt(), 3);
    EXPECT_EQ(count(QStringLiteral("summary"), QStringLiteral("ta_id = %1").arg(made)), 2);
    // Attempts are numbered per user, so the second import becomes attempt 2.
    EXPECT_EQ(field(QStringLiteral("select max(su_attempts) from summary")).toInt(), 2);
    // Two imports, but one enrolment: the second must not add the user to the class again.
    EXPECT_EQ(count(QStringLiteral("takers_classes"), QStringLiteral("ta_id = %1 and cl_id = %2").arg(made).arg(cl)), 1);
}

TEST_P(ScoresFileImport, WithoutAMatcherTheRegisteredMakerIsUsedAndKept)
{
    const QString path = writeFile(QStringLiteral("c.mdb"), test);
    {
        Plain file(path);
        ASSERT_TRUE(file.exec(QStringLiteral("update takers set ta_id1 = 'S300', ta_username = 'x', ta_last = 'y', ta_email = null")));
    }
    QueueMatcher* made = nullptr;
    // The maker is registered on the class, not on a reader, and captures locals by reference. It
    // has to be cleared before this test returns, or a later import could call it with dangling
    // references.
    VLScoresFile::SetMatcherMaker([&] {
        auto m = std::make_unique<QueueMatcher>();
        // The reply connects the file's unknown user with ann, so this import updates an existing
        // user instead of making one.
        m->answers = {ann};
        made = m.get();
        return std::unique_ptr<UserMatcher>(std::move(m));
    });
    VLScoresFile reader;
    reader.Setup(path, *vldb);
    std::unique_ptr<UserMatcher> matcher;
    prompts().answer(vb::vbOK, QStringLiteral("This will change the data for user 'ann' in the following ways:\r\n"));
    // EXPECT and not ASSERT, so that a failure still reaches the line that clears the maker.
    EXPECT_EQ(import(reader, fileSu, matcher), 0);
    VLScoresFile::SetMatcherMaker({});
    // The matcher that was made is handed back through the caller's pointer, ready for the next
    // import.
    EXPECT_EQ(matcher.get(), made);
    // The user's changed fields were listed; the Null e-mail left as it was.
    EXPECT_TRUE(prompts().lastText().contains(QStringLiteral("Last Name will change to 'y' (was 'Lee')\r\n")));
    EXPECT_FALSE(prompts().lastText().contains(QStringLiteral("E-mail")));
    EXPECT_EQ(field(QStringLiteral("select ta_last from takers where ta_id = %1").arg(ann)).toString(), QStringLiteral("y"));
    EXPECT_EQ(field(QStringLiteral("select ta_email from takers where ta_id = %1").arg(ann)).toString(), QStringLiteral("a@example.org"));
}

TEST_P(ScoresFileImport, DuplicatesRetakesAndACancelledChangeNoticeLeaveNothing)
{
    const QString path = writeFile(QStringLiteral("d.mdb"), test);
    QueueMatcher* m = nullptr;
    std::unique_ptr<UserMatcher> matcher = queue(&m);
    {
        VLScoresFile reader;
        reader.Setup(path, *vldb);
        ASSERT_EQ(import(reader, fileSu, matcher), 0);
    }
    // The state after one good import. Both cancelled imports below must come back to exactly
    // this.
    const QString before = centralState();
    {
        VLScoresFile reader;
        reader.Setup(path, *vldb);
        // The mark in the file and the likeness to the stored attempt are put in one question.
        // Cancelling it gives error 38.
        prompts().answer(vb::vbCancel, QStringLiteral("is marked as already having been imported.\r\nFurthermore, It is possible that the summary with ID "));
        QString message;
        EXPECT_EQ(import(reader, fileSu, matcher, &message), 38);
        EXPECT_EQ(message, QStringLiteral("User Canceled Scores File import operation for summary ID %1 because of possible duplicate importing.").arg(fileSu));
        EXPECT_EQ(prompts().shown().last().title, QStringLiteral("Possible Duplicate Importing"));
    }
    EXPECT_EQ(centralState(), before);

    // No retakes: a second take is asked about.
    sql(QStringLiteral("update tests set tst_retake_options = 0 where tst_id = %1").arg(test));
    // The file's attempt says 612, so the stored row now differs from it and the import can get
    // past the duplicate check to the retake question.
    sql("update summary set su_timeused = 1");
    {
        Plain file(path);
        ASSERT_TRUE(file.exec(QStringLiteral("update takers set ta_city = 'Bergen'")));
    }
    {
        VLScoresFile reader;
        reader.Setup(path, *vldb);
        // The order of the questions matters: mark, retake, then changes to the user. Accepting
        // the first two and cancelling the last shows that a late cancel still undoes everything.
        prompts()
            .answer(vb::vbOK, QStringLiteral("marked as already having been imported"))
            .answer(vb::vbOK, QStringLiteral("This will count as take #2 and this test is only supposed to be taken 1 time.\r\n"))
            .answer(vb::vbCancel, QStringLiteral("City will change to 'Bergen' (was 'Oslo')"));
        QString message;
        EXPECT_EQ(import(reader, fileSu, matcher, &message), 38);
        EXPECT_EQ(message, QStringLiteral("User Canceled Scores File import because of changes to user 'ann'."));
    }
    // The earlier baseline still holds, since the two updates to the central database touched
    // neither a row count nor the city.
    EXPECT_EQ(centralState(), before);
    EXPECT_TRUE(m->texts.isEmpty());
}

// The sections are created against their numbers: the one made first has number 2, the one made
// second has number 1. Mapping by id and mapping by number therefore give different results.
TEST_P(ScoresFileImport, AttemptsOverSeveralSectionsAreMappedByNumberOrRefused)
{
    const int32_t two = addTest(QStringLiteral("Two parts"), cl);
    const int32_t first = addSection(two, 2, QStringLiteral("Second"));
    const int32_t second = addSection(two, 1, QStringLiteral("First"));
    for (int32_t s : {first, second})
        for (int q = 1; q <= 2; ++q)
            addQuestion(two, s, {q, 1});
    const QString path = writeFile(QStringLiteral("e.mdb"), two, {{first, 1}, {first, 2}, {second, 1}});
    // The stand-alone database numbered its sections its own way.
    {
        Plain file(path);
        // After this no section id in the file exists centrally, so the reader cannot simply take
        // the ids over.
        ASSERT_TRUE(file.exec(QStringLiteral("update detail set section_id = section_id + 1000")));
    }
    QueueMatcher* m = nullptr;
    std::unique_ptr<UserMatcher> matcher = queue(&m);
    // Added after the file was written: three central sections against answers of two leave no
    // clear pairing, and the import has to refuse with error 12.
    const int32_t third = addSection(two, 3);
    {
        VLScoresFile reader;
        reader.Setup(path, *vldb);
        QString message;
        EXPECT_EQ(import(reader, fileSu, matcher, &message), 12);
        EXPECT_TRUE(message.contains(QStringLiteral("holds answers of 2 sections"))) << message.toStdString();
        EXPECT_EQ(count(QStringLiteral("summary")), 0);
    }
    // With two sections on both sides again, the same file can be mapped.
    sql(QStringLiteral("delete from sections where section_id = %1").arg(third));
    {
        VLScoresFile reader;
        reader.Setup(path, *vldb);
        ASSERT_EQ(import(reader, fileSu, matcher), 0);
    }
    // File ids ascending (first < second) go to the sections by number: second (1), then first (2).
    const QList<int32_t> ordered = first < second ? QList<int32_t>{second, first} : QList<int32_t>{first, second};
    // Say first is 11 and second 12. The file then has 1011 with two answers and 1012 with one; in
    // ascending order they go to number 1 (id 12) and number 2 (id 11). So second receives two
    // answers and first one.
    EXPECT_EQ(count(QStringLiteral("detail"), QStringLiteral("section_id = %1").arg(ordered[0])), 2);
    EXPECT_EQ(count(QStringLiteral("detail"), QStringLiteral("section_id = %1").arg(ordered[1])), 1);
    EXPECT_EQ(count(QStringLiteral("summary_section")), 2);
}

TEST_P(ScoresFileImport, TestAndClassChecksAndFilesThatRun)
{
    const QString path = writeFile(QStringLiteral("f.mdb"), test);
    QueueMatcher* m = nullptr;
    std::unique_ptr<UserMatcher> matcher = queue(&m);
    // One statement run on a copy of the file, the error number it must lead to, and a part of the
    // message.
    struct Case {
        const char* change;
        int error;
        const char* text;
    };
    const Case cases[] = {
        {"update standalone set tst_name = 'Unit 4'", 42, "thinks it is named 'Unit 4', but the test with the same ID in the Root DB is named 'Unit 3'."},
        {"update standalone set cl_name = 'GEO'", 41, "thinks it should have the name 'GEO' but in the root DB, that class is named 'Algebra'."},
        {"update standalone set tst_id = 99999", 44, "The Test with ID 99999 in this Scores File doesn't exist in the Root Database."},
        {"insert into standalone select * from standalone", 13, "There was more than one listing in the Scores File to describe TST_ID"},
        {"delete from takers", 12, "There is Missing information in the Scores File about summary"},
        {"create view v as select 1", 12, "holds views or triggers"},
        {"create trigger t after update on standalone begin delete from summary; end", 12, "holds views or triggers"},
    };
    for (const Case& c : cases) {
        const QString copy = dir.filePath(QStringLiteral("copy.mdb"));
        // QFile::copy does not overwrite, so the copy of the previous case has to go first. Each
        // case thus starts from the unchanged file.
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(path, copy));
        {
            Plain file(copy);
            ASSERT_TRUE(file.exec(QString::fromLatin1(c.change))) << c.change;
        }
        VLScoresFile reader;
        QString message;
        int error = 0;
        // Setup is inside the try as well, so a case passes whether the file is refused on opening
        // or during the import.
        try {
            reader.Setup(copy, *vldb);
            reader.ImportSummary(fileSu, matcher);
        } catch (const vb::VLError& e) {
            error = e.Number() - vb::AppError(0);
            message = e.Description();
        }
        EXPECT_EQ(error, c.error) << c.change;
        EXPECT_TRUE(message.contains(QString::fromLatin1(c.text))) << c.change << ": " << message.toStdString();
        EXPECT_EQ(count(QStringLiteral("summary")), 0) << c.change;
    }
    // Here the file is unchanged and the central side is altered: test and class both exist, but
    // the link between them is gone.
    sql(QStringLiteral("delete from tests_classes where tst_id = %1").arg(test));
    VLScoresFile reader;
    reader.Setup(path, *vldb);
    QString message;
    EXPECT_EQ(import(reader, fileSu, matcher, &message), 40);
    EXPECT_EQ(message, QStringLiteral("The Scores File claims that Test ID %1 is in Class ID %2, but the Root DB has no connection between this test and this class.")
                           .arg(test)
                           .arg(cl));
}

// Whatever is done to the file, two outcomes are allowed: an error that leaves the central state
// as it was, or an attempt with all its answers.
TEST_P(ScoresFileImport, MutatedFilesAreRefusedOrImportedWhole)
{
    const QString path = writeFile(QStringLiteral("g.mdb"), test);
    QueueMatcher* m = nullptr;
    std::unique_ptr<UserMatcher> matcher = queue(&m);
    m->failWhenEmpty = false;
    prompts().onUnexpected = [](const QString&) {};   // every question takes its default
    // A fixed seed makes a failing round repeatable. Each engine starts from the same seed, so the
    // shorter runs see the same changes as the first 100 rounds of the longer one.
    QRandomGenerator rng(4711);
    const QStringList tables = {QStringLiteral("summary"), QStringLiteral("detail"), QStringLiteral("takers"), QStringLiteral("standalone")};
    // SQL literals put as they are into the update statement. The one with the embedded quote
    // stores text that looks like a statement; the count of tests at the end of each round shows
    // that it was never run on the central database.
    const QStringList values = {QStringLiteral("NULL"), QStringLiteral("''"), QStringLiteral("'x''; drop table tests; --'"), QStringLiteral("-1"),
                                QStringLiteral("99999999999"), QStringLiteral("1e308"), QStringLiteral("'2026-13-45'"), QStringLiteral("X'00ff'"),
                                QStringLiteral("0"), QStringLiteral("'\\\\'")};
    const int rounds = GetParam() == DbEngine::SQLite ? 300 : 100;
    int refused = 0, imported = 0;
    for (int round = 0; round < rounds; ++round) {
        const QString copy = dir.filePath(QStringLiteral("m%1.mdb").arg(round));
        ASSERT_TRUE(QFile::copy(path, copy));
        QStringList changes;
        {
            Plain file(copy);
            // One to three changes, as bounded(3) gives 0 to 2.
            const int n = 1 + int(rng.bounded(3));
            for (int k = 0; k < n; ++k) {
                const QString table = tables.at(int(rng.bounded(tables.size())));
                // One list for all four tables, so many pairs of table and column do not exist and
                // the statement fails.
                const QStringList columns = {QStringLiteral("su_id"), QStringLiteral("tst_id"), QStringLiteral("ta_id"), QStringLiteral("ta_id1"),
                                             QStringLiteral("cl_id"), QStringLiteral("new_tst_id"), QStringLiteral("de_id"), QStringLiteral("section_id"),
                                             QStringLiteral("de_score"), QStringLiteral("su_datestarted"), QStringLiteral("su_q_bank_score"),
                                             QStringLiteral("tst_name"), QStringLiteral("cl_name"), QStringLiteral("ta_username"), QStringLiteral("imported")};
                const QString column = columns.at(int(rng.bounded(columns.size())));
                QString change;
                switch (rng.bounded(4)) {
                case 0: change = QStringLiteral("update %1 set %2 = %3").arg(table, column, values.at(int(rng.bounded(values.size())))); break;
                case 1: change = QStringLiteral("alter table %1 drop column %2").arg(table, column); break;
                case 2: change = QStringLiteral("insert into %1 select * from %1").arg(table); break;
                default: change = QStringLiteral("delete from %1").arg(table); break;
                }
                // Only changes that took effect are kept, for the failure messages. If none did,
                // the copy is as good as the original and the round tests a plain import.
                if (file.exec(change))
                    changes << change;
            }
        }
        // Taken anew in each round, because the attempts imported in earlier rounds stay in the
        // central database.
        const QString before = centralState();
        const int summaries = count(QStringLiteral("summary"));
        VLScoresFile reader;
        try {
            reader.Setup(copy, *vldb);
            reader.ImportSummary(fileSu, matcher);
            ++imported;
            // Imported whole: one more attempt with every answer row of the file.
            EXPECT_EQ(count(QStringLiteral("summary")), summaries + 1) << changes.join(u';').toStdString();
            // The highest id is taken to be the attempt just imported.
            const int32_t su = field(QStringLiteral("select max(su_id) from summary")).toInt();
            Plain file(copy);
            // Compared with the file as it now is, so rows that a change doubled or deleted count
            // as well.
            EXPECT_EQ(count(QStringLiteral("detail"), QStringLiteral("su_id = %1").arg(su)),
                      file.value(QStringLiteral("select count(*) from detail where su_id = %1").arg(fileSu)).toInt())
                << changes.join(u';').toStdString();
        } catch (const vb::VLError& e) {
            ++refused;
            EXPECT_FALSE(e.Description().isEmpty());
            EXPECT_EQ(centralState(), before) << changes.join(u';').toStdString() << " -> " << e.Description().toStdString();
        }
        EXPECT_EQ(count(QStringLiteral("tests")), 1);
    }
    // Both outcomes must have occurred, or the loop would have checked only one of its two
    // branches.
    EXPECT_GT(refused, 0);
    EXPECT_GT(imported, 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, ScoresFileImport, VTS_ALL_DB_ENGINES);

} // namespace
