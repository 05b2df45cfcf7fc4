// Creating the empty database on SQLite, PostgreSQL and MariaDB, and what it holds.
#include "schema/CreateDatabase.h"

#include "platform/VLError.h"
#include "tests/support/TestEnv.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Both ends are included, and the number replaces the %1 in the pattern: range("q_ans%1_points",
// 1, 10) gives q_ans1_points to q_ans10_points. A from above to gives an empty list.
QStringList range(const QString& pattern, int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << pattern.arg(i);
    return out;
}

QStringList words(const char* text)
{
    // The column lists are written as adjacent string literals, which the compiler joins without a
    // separator. The blank at the end of a piece is therefore what keeps its last name apart from
    // the first name of the next piece. Doubled or trailing blanks do no harm, as empty parts are
    // dropped.
    return QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts);
}

QStringList questionColumns()
{
    // These 49 names (14 + 10 + 8 + 10 + 7) are the common part of three tables: vl_questions has
    // exactly them, qb_questions two more and tmp_questions one more. A column added here is
    // expected in all three.
    return words("q_number q_id tst_id section_id q_text q_textrtf q_type q_points q_random q_partial "
                 "q_numberofanswers q_picturepath q_pictureposition q_pictureminimized")
           + range(QStringLiteral("q_answer%1"), 1, 10)
           + words("q_correct pic_id topic_id q_referencetext q_hint q_timeperquestion q_feedback q_spec_ans_score")
           + range(QStringLiteral("q_ans%1_points"), 1, 10)
           + words("q_inc_points q_count_omit_inc fb_media_id fb_url fb_label q_notes media_opts");
}

QStringList summaryColumns()
{
    // Shared by summary, which has exactly these 20 columns, and tmp_summary, which has currusr_id
    // as well. The order of the names is free, because the column test sorts both sides before
    // comparing.
    return words("su_id tst_id ta_id cl_id su_attempts su_lastscore su_test_center su_q_bank su_q_bank_score "
                 "su_exit_ok su_finished su_datestarted su_dateended su_timeused su_survey su_objective_score "
                 "su_passed su_corrupt su_proctor_id su_current_section");
}

// Every table of the suite and its columns, written out independently of the schema files.
const QMap<QString, QStringList>& expectedTables()
{
    // Built once by the lambda and then handed out by reference. The tests take cbegin() and
    // cend() from separate calls, which works because both calls reach the same map; returning a
    // copy would pair iterators of two different containers.
    static const QMap<QString, QStringList> t = [] {
        QMap<QString, QStringList> m;
        m["admin"] = words("ad_version ad_loglevel ad_institutioninfo ad_institutionaddl ad_genericdisclaimer "
                           "ad_db_update_prompt ad_testlogoshow ad_testlogoname ad_warnoncount ad_logcount "
                           "sadministratorname sadministratorsname sinstructorname sinstructorsname stakername "
                           "stakersname sclassname sclassesname print_tmpl")
                     + range(QStringLiteral("user_custom_%1"), 1, 10)
                     + words("smtp_host smtp_port smtp_user smtp_pass smtp_from");
        m["authentication"] = words("auth_id try_order dir_type url username_dir_mask username_vl_mask taker_hier_id flags");
        m["classes"] = words("cl_id cl_code cl_desc cl_session cl_time cl_days cl_note semester type department "
                             "bln_autoenroll cl_enrollment");
        m["detail"] = words("de_id su_id section_id de_percent de_score de_answer de_answerrtf de_notesrtf "
                            "de_answer_order de_text_supplement de_timespent de_timesanswered de_question_order "
                            "de_qid de_bookmark de_feedbackrtf");
        m["direct_test_link"] = words("link_key tst_id cl_id ta_id last_used expiration");
        // lk_cl_id: the lock list joins classes on it.
        m["locks"] = words("lk_id lk_ta_id lk_tst_id lk_action lk_creation_time lk_location lk_cl_id");
        m["log_types"] = words("log_type log_type_text");
        m["logobin"] = words("pic size");
        m["logs"] = words("log_id log_time log_ta_id log_type log_message log_where");
        m["media"] = words("media_id topic_id media_desc media_filename media_type media_size media_hitcount hier_id");
        m["media_hier"] = words("hier_id hier_name parent_id");
        m["mediabin"] = words("id size pic");
        m["message"] = words("msg_id owner_id msg_owner_type msg_when msg_type msg_text msg_lt_s_type msg_lt_s_val "
                             "msg_gt_s_type msg_gt_s_val msg_lt_at_type msg_lt_at_val msg_gt_at_type msg_gt_at_val "
                             "msg_active msg_options");
        m["qb_questions"] = questionColumns() + words("ta_id cdate");   // a bank row keeps its owner and date
        m["sections"] = words("section_id section_num tst_id ta_id section_name section_total section_timed "
                              "section_timelimit section_bank pass_fail_percent section_random stop_when_pass "
                              "stop_when_corr stop_when_corr_num stop_when_inc stop_when_inc_num stop_partial_inc "
                              "section_guiopts");
        m["standalone"] = words("tst_id cl_id cl_name tst_name new_tst_id imported");
        m["summary"] = summaryColumns();
        m["summary_section"] = words("su_id section_id section_order su_s_lastscore su_s_q_bank su_s_q_bank_score "
                                     "su_s_datestarted su_s_dateended su_s_timeused su_s_objective_score su_s_passed "
                                     "su_s_current_question");
        m["surveyorder"] = words("currusr_id answer fd_order totrecs answertext de_id");
        m["taker_hier"] = words("hier_id hier_name parent_id hier_type");
        m["takers"] = words("ta_id ta_status ta_last ta_first ta_mi ta_id1 ta_id2 ta_phone ta_address ta_city "
                            "ta_state ta_country ta_zip ta_password ta_username ta_logindisabled ta_resetpassword "
                            "ta_note ta_usertype ta_showhelp ta_isdisabled ta_permissions ta_last5tests ta_email "
                            "ta_gender")
                      + range(QStringLiteral("ta_custom%1"), 1, 10) + words("hier_id");
        m["takers_classes"] = words("ta_id cl_id");
        m["takers_tests"] = words("tst_id cl_id ta_id enrolled");
        m["tests"] = words(
            "tst_id tst_name tst_desc tst_ta_id tst_created tst_modified tst_total tst_random tst_bank tst_bank_type "
            "tst_def_score tst_active tst_active_from tst_active_to tst_retake_options tst_retake_times "
            "tst_retake_when tst_at_beginning tst_accumulatetime tst_timed tst_timelimit tst_disc tst_disctext "
            "tst_showcorrectanswer tst_showscore tst_answeronce tst_forwardonly tst_showhint tst_newquestion "
            "tst_gradescale tst_feedbacksoundok tst_feedbacksoundnok tst_feedbacksoundpartial tst_multiplescores "
            "tst_webstatus tst_testtype tst_surveytofollow tst_surveytofollowclass tst_completesurvey "
            "tst_printcertificate tst_certificate tst_certificatetext tst_showpassfail tst_passfailpercent "
            "tst_otheroptions tst_enablecp tst_enableps tst_prereqtest tst_prereqtestclass tst_allowreview "
            "tst_feedbackquestion tst_feedbacktest tst_endpass tst_endfail tst_complete tst_duallogin "
            "tst_securetesting tst_note show_score_during no_omit ans_verify feedback_correct feedback_partial "
            "tst_passed_when tst_pausetime tst_qfeedback_during tst_qfeedback_after tst_print_tmpl tst_print_opt "
            "tst_schedule_opts tst_guiopts");
        m["tests_classes"] = words("tst_id cl_id");
        m["tmp_answer"] = words("tst_id section_id cl_id q_number currusr_id topic_id q_type q_correct "
                                "tot_num_correct tot_num_wrong tot_num_skipped tot_num_other")
                          + range(QStringLiteral("ques%1_wrong"), 1, 10);
        m["tmp_questions"] = QStringList{QStringLiteral("currusr_id")} + questionColumns();
        m["tmp_summary"] = QStringList{QStringLiteral("currusr_id")} + summaryColumns();
        m["topics"] = words("topic_id topic_name parent_topic");
        m["tst_st"] = words("tst_id st option_login option_take option_exit option_other");
        m["uld_history"] = words("uld_date uld_type uld_itemid uld_vlversion");
        m["updatebin"] = words("filename destpath version size data for_rizode for_vl create_date self_register");
        m["vl_questions"] = questionColumns();
        return m;
    }();
    return t;
}

// Log types that the programs write; the log list hides a row whose type has no text.
const QList<int>& writtenLogTypes()
{
    // The seed test looks up each of these in log_types and fails on a missing row as well as on a
    // blank text, so a type added here needs its seeded row too.
    static const QList<int> t = {1, 2, 3, 20, 21, 23, 24, 25, 26, 30, 31, 33, 35, 41, 43, 45, 50, 63, 65, 67, 73,
                                 83, 93, 95, 110, 122, 130, 133, 134, 153, 165, 175, 185, 230, 231, 232, 235, 236,
                                 260, 263, 265, 270, 273, 275, 285};
    return t;
}

// Keys that the programs take from a sequence on PostgreSQL, as table and column.
const QList<QPair<QString, QString>>& sequenceKeys()
{
    // The sequence name is put together from the pair as table_column_seq, so {"takers", "ta_id"}
    // stands for takers_ta_id_seq. On PostgreSQL the key test also stores a row holding nothing
    // but the key in each of these tables, so their other columns must accept being left out.
    static const QList<QPair<QString, QString>> k = {
        {"authentication", "auth_id"}, {"classes", "cl_id"}, {"locks", "lk_id"}, {"logs", "log_id"},
        {"media", "media_id"}, {"media_hier", "hier_id"}, {"message", "msg_id"}, {"qb_questions", "q_id"},
        {"sections", "section_id"}, {"summary", "su_id"}, {"taker_hier", "hier_id"}, {"takers", "ta_id"},
        {"tests", "tst_id"}, {"topics", "topic_id"}, {"vl_questions", "q_id"}};
    return k;
}

// Given to CreateEmptyDatabase for the first administrator, whose stored digest is later compared
// with the MD5 of this text. It must not be empty, since creation refuses an empty password, and
// it stays within Latin-1 so that toLatin1 loses nothing.
const QString kPassword = QStringLiteral("Start#2024");

QString md5Hex(const QByteArray& bytes)
{
    // Gives 32 lower-case hex digits. The expected digests are worked out here with Qt rather than
    // with schema::PasswordDigest, so a mistake in that function cannot cancel itself out in the
    // comparison.
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

QString engineLabel(int engine)
{
    // Every number other than 1 and 15 is labelled MariaDB; the suite passes 10 for it. The label
    // becomes part of a test name, so it has to be unique among the engines and made of letters,
    // digits or underscores.
    return engine == 1 ? QStringLiteral("SQLite") : engine == 15 ? QStringLiteral("PostgreSQL") : QStringLiteral("MariaDB");
}

// A created database of one engine and a connection to it, removed again after the test.
class Created {
public:
    // The body runs before the members are destroyed, so the connection is closed before m_dir
    // deletes the folder with the SQLite files. Calling close() earlier by hand is allowed: the
    // second call finds nothing left to do.
    ~Created() { close(); }

    // False (with the reason in skipReason) when the server's address is not given.
    bool make(int engine, QString* skipReason)
    {
        m_target.engine = engine;
        if (engine == 1) {
            m_dir = std::make_unique<QTemporaryDir>();
            // Nothing here makes the "data" folder inside the temporary one, so
            // CreateEmptyDatabase has to make it itself.
            m_target.dataFolder = m_dir->filePath(QStringLiteral("data"));
        } else {
            // The two servers read the same four settings under different prefixes, for example
            // VTS_TEST_PG_HOST and VTS_TEST_MYSQL_HOST.
            const char* prefix = engine == 15 ? "VTS_TEST_PG_" : "VTS_TEST_MYSQL_";
            auto var = [&](const char* n) { return vts::test::env((QByteArray(prefix) + n).constData()); };
            m_target.host = var("HOST");
            m_target.port = var("PORT").toInt();
            m_target.user = var("USER");
            m_target.password = var("PASSWORD");
            // Host and user decide whether the server counts as given. A missing port or password
            // does not skip the test; it shows up later as a failure to create or connect.
            if (m_target.host.isEmpty() || m_target.user.isEmpty()) {
                *skipReason = QStringLiteral("%1HOST/USER not set").arg(QLatin1String(prefix));
                return false;
            }
            // A random 64-bit number, written as 16 hex digits with leading zeros, keeps test runs
            // that share one server out of each other's databases. The number 255 would give
            // vts_schema_00000000000000ff.
            m_target.database = QStringLiteral("vts_schema_%1")
                                    .arg(QRandomGenerator::global()->generate64(), 16, 16, QChar(u'0'));
        }
        schema::CreateEmptyDatabase(m_target, kPassword);
        // Set after creation has returned. If CreateEmptyDatabase throws, the flag stays false and
        // close() does not try to drop a database that this object did not make.
        m_made = true;
        open();
        return true;
    }

    const schema::Target& target() const { return m_target; }
    // The false keeps Qt from opening the connection as a side effect of looking it up. The handle
    // returned shares the one connection, so handles and queries made from it have to be gone
    // before close() removes the connection by name.
    QSqlDatabase db() const { return QSqlDatabase::database(m_conn, false); }

    // The data layer's view: the main file with the other three attached.
    void open()
    {
        // Qt keeps connections in a table for the whole process, and adding a name that is already
        // there replaces the older connection. A fresh UUID gives each database a name of its own.
        m_conn = QStringLiteral("schema_test_") + QUuid::createUuid().toString(QUuid::Id128);
        const int e = m_target.engine;
        QSqlDatabase db = QSqlDatabase::addDatabase(e == 1 ? "QSQLITE" : e == 15 ? "QPSQL" : "QMYSQL", m_conn);
        if (e == 1) {
            db.setDatabaseName(QDir(m_target.dataFolder).filePath("Veltora.MDB"));
        } else {
            db.setHostName(m_target.host);
            db.setPort(m_target.port);
            db.setUserName(m_target.user);
            db.setPassword(m_target.password);
            db.setDatabaseName(m_target.database);
        }
        // A failed ASSERT leaves open() but not its caller, so make() still returns true. The
        // failure is fatal all the same, and as it happens during SetUp, GoogleTest does not run
        // the test body.
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        if (e == 1) {
            QSqlQuery q(db);
            int n = 0;
            // The files are attached as f1, f2 and f3 in this order. SQLite looks for an
            // unqualified table name in the main file first and then in the attached ones, so the
            // tests can write "FROM qb_questions" on SQLite just as on the servers.
            for (const char* f : {"QBank.MDB", "Media.MDB", "Essay.MDB"})
                ASSERT_TRUE(q.exec(QStringLiteral("ATTACH DATABASE '%1' AS f%2")
                                       .arg(QDir(m_target.dataFolder).filePath(f)).arg(++n)))
                    << q.lastError().text().toStdString();
        }
    }

    void close()
    {
        if (!m_conn.isEmpty()) {
            {
                // The inner block ends the life of this handle before removeDatabase runs. Qt
                // warns that the connection is still in use, and that queries will stop working,
                // when a handle outlives the removal.
                QSqlDatabase d = QSqlDatabase::database(m_conn, false);
                d.close();
            }
            QSqlDatabase::removeDatabase(m_conn);
            m_conn.clear();
        }
        // Comes after the connection is closed, because PostgreSQL by default refuses to drop a
        // database that still has a session. SQLite needs no step here: its files go with the
        // temporary folder.
        if (m_made && m_target.engine != 1) {
            try {
                schema::DropServerDatabase(m_target);
            } catch (const vb::VLError& e) {
                // Reported as a test failure instead of being passed on, since close() also runs
                // from the destructor and an exception leaving a destructor ends the program.
                ADD_FAILURE() << "dropping " << m_target.database.toStdString() << ": " << e.what();
            }
            // Cleared even when the drop failed, so the destructor does not try again and report
            // the same failure twice.
            m_made = false;
        }
    }

private:
    // Filled by make() and kept unchanged afterwards: open() connects with it, close() drops with
    // it, and a test can pass it on to attempt a second creation.
    schema::Target m_target;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_conn;
    // For a server, true from a successful creation until the drop has been attempted.
    bool m_made = false;
};

// Runs each test once per engine, with the engine's number as the parameter. Every run gets a
// newly created database, so tests may insert rows freely and count on seeing just the seed rows
// and their own.
class SchemaOnEngine : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        QString why;
        bool made = false;
        // The exception is turned into a fatal failure with the reason in it. FAIL also returns
        // from SetUp, so the code below sees a target that was either made or lacked its server
        // settings.
        try {
            made = m_db.make(GetParam(), &why);
        } catch (const vb::VLError& e) {
            FAIL() << "CreateEmptyDatabase: " << e.what();
        }
        if (!made) {
            // A missing server is a plain skip on a developer's machine. Where CI is "true" it
            // fails instead, so that a badly configured build cannot pass by quietly skipping the
            // server engines.
            if (qEnvironmentVariable("CI") == QLatin1String("true"))
                FAIL() << why.toStdString();
            GTEST_SKIP() << why.toStdString();
        }
    }

    QSqlDatabase db() const { return m_db.db(); }
    int engine() const { return GetParam(); }
    // The SQLite files hold true as -1 and the servers as 1. Tests put this text into SQL both
    // bare and in quotes, so it must stay a plain number.
    QString trueLiteral() const { return engine() == 1 ? "-1" : "1"; }

    // Returns false for a refused statement without failing the test, which lets tests expect a
    // refusal. The error text is written on failure alone: after a success it may still hold the
    // message of an earlier statement.
    bool exec(const QString& sql, QString* error = nullptr)
    {
        QSqlQuery q(db());
        const bool ok = q.exec(sql);
        if (!ok && error)
            *error = q.lastError().text();
        return ok;
    }

    // A statement that fails is reported and gives an invalid QVariant. A query without rows gives
    // an invalid QVariant too, but without a report, and toInt() then reads 0 and toString() an
    // empty text; expectations on the value have to allow for that.
    QVariant scalar(const QString& sql)
    {
        QSqlQuery q(db());
        if (!q.exec(sql)) {
            ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
            return {};
        }
        return q.next() ? q.value(0) : QVariant();
    }

    // Belongs to the fixture object, of which GoogleTest makes one per test, so the database is
    // removed after each test, including one that failed or stopped halfway.
    Created m_db;
};

TEST_P(SchemaOnEngine, EveryTableHasExactlyItsColumns)
{
    for (auto it = expectedTables().cbegin(); it != expectedTables().cend(); ++it) {
        // The condition 1 = 0 returns no rows, yet the result still describes its columns, and
        // record() reads them from there. Thus empty tables can be checked on all three engines
        // without engine-specific catalogue queries.
        QSqlQuery q(db());
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(it.key())))
            << it.key().toStdString() << ": " << q.lastError().text().toStdString();
        QStringList got;
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i)
            got << r.fieldName(i).toLower();
        QStringList want = it.value();
        for (QString& w : want)
            w = w.toLower();
        // Both lists are sorted, so this checks the set of names and not their order. The order is
        // compared in DeclaredColumnsMatchTheFiles.
        got.sort();
        want.sort();
        EXPECT_EQ(got, want) << "table " << it.key().toStdString();
    }
    // The schema file holds no table beyond these.
    QStringList declared = schema::TableNames(engine());
    // The loop above finds tables that are missing; this comparison finds extra ones, which the
    // loop would not notice.
    declared.sort();
    QStringList expected = expectedTables().keys();
    expected.sort();
    EXPECT_EQ(declared, expected);
}

TEST_P(SchemaOnEngine, SeedRowsAndInitialAdministrator)
{
    QSqlQuery q(db());
    ASSERT_TRUE(q.exec("SELECT ad_version, sadministratorname, sadministratorsname, sinstructorname, "
                       "sinstructorsname, stakername, stakersname, sclassname, sclassesname FROM admin"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), schema::CurrentVersion());
    // The literal is here on purpose beside the comparison with CurrentVersion(): a change of
    // version has to be made in both places.
    EXPECT_EQ(schema::CurrentVersion(), QStringLiteral("2.4.15.0"));
    const QStringList designations = {"Administrator", "Administrators", "Instructor", "Instructors",
                                      "Student", "Students", "Class", "Classes"};
    // Column 0 is the version, so name i stands in column i + 1: designations[2], "Instructor", is
    // compared with column 3, sinstructorname.
    for (int i = 0; i < designations.size(); ++i)
        EXPECT_EQ(q.value(i + 1).toString(), designations[i]);
    EXPECT_FALSE(q.next()) << "admin holds one row";

    // The default print template arrives whole, backslashes and all.
    const QString print = scalar("SELECT print_tmpl FROM admin").toString();
    // Equality alone would also hold if the template were damaged before it was stored, so the
    // checks that follow look at its start, its markers and its formatting codes separately.
    EXPECT_EQ(print, schema::DefaultPrintTemplate());
    EXPECT_TRUE(print.startsWith("{\\rtf1")) << print.left(40).toStdString();
    for (const char* marker : {"[S_BEG]", "[S_END]", "[Q_BEG]", "[Q_END]", "[A_BEG]", "[A_END]", "[IF_G_BEG]", "[IF_GA_END]",
                               "[CLASSNAME]", "[TESTNAME]", "[Q_TEXTRTF]", "[A_TEXTRTF]"})
        EXPECT_TRUE(print.contains(marker)) << marker;
    // MariaDB by default treats a backslash in a string literal as an escape and would store "\fi"
    // as "fi". Finding the codes with their backslashes shows that the template was written with
    // the right quoting for the engine.
    EXPECT_TRUE(print.contains("\\fi-1080\\li1080"));

    for (int type : writtenLogTypes()) {
        const QString text = scalar(QStringLiteral("SELECT log_type_text FROM log_types WHERE log_type = %1").arg(type)).toString();
        EXPECT_FALSE(text.trimmed().isEmpty()) << "log type " << type;
    }
    EXPECT_EQ(scalar("SELECT log_type_text FROM log_types WHERE log_type = 235").toString(), "Took Survey");
    EXPECT_EQ(scalar("SELECT log_type_text FROM log_types WHERE log_type = 236").toString(), "Resumed Survey");

    // One user and no more: the administrator whose fields are checked next.
    EXPECT_EQ(scalar("SELECT count(*) FROM takers").toInt(), 1);
    ASSERT_TRUE(q.exec("SELECT ta_id, ta_username, ta_password, ta_usertype, ta_isdisabled, ta_logindisabled, "
                       "ta_resetpassword FROM takers"));
    ASSERT_TRUE(q.next());
    EXPECT_GT(q.value(0).toInt(), 0);
    EXPECT_EQ(q.value(1).toString(), "admin");
    // The stored value is the digest and not the password itself, taken over the Latin-1 bytes.
    EXPECT_EQ(q.value(2).toString(), md5Hex(kPassword.toLatin1()));
    EXPECT_EQ(q.value(3).toInt(), 1);
    for (int i = 4; i <= 6; ++i)
        EXPECT_EQ(q.value(i).toInt(), 0) << "flag column " << i << " is false";

    // A row whose log type is seeded shows in the log list's join.
    ASSERT_TRUE(exec("INSERT INTO logs (log_time, log_ta_id, log_type, log_message, log_where) "
                     "VALUES ('2024-05-06 07:08:09', 1, 1, '...', 'PC1')"));
    // Both joins are inner joins, so the row counts only if log type 1 is seeded and a user with
    // ta_id 1 exists. The INSERT names that user literally, which means the test also relies on
    // the administrator having received key 1.
    EXPECT_EQ(scalar("SELECT count(*) FROM logs INNER JOIN log_types ON logs.log_type = log_types.log_type "
                     "INNER JOIN takers ON logs.log_ta_id = takers.ta_id").toInt(), 1);
}

TEST_P(SchemaOnEngine, UserNamesAreUniqueWithoutRegardToCase)
{
    QString err;
    // The seeded name is "admin". The loop tries it in two other spellings and in its own, so both
    // a case-sensitive index and a missing one are found.
    for (const char* name : {"ADMIN", "Admin", "admin"}) {
        EXPECT_FALSE(exec(QStringLiteral("INSERT INTO takers (ta_username, ta_usertype) VALUES ('%1', 1)").arg(name), &err))
            << name << " was accepted as a second user";
    }
    EXPECT_TRUE(exec("INSERT INTO takers (ta_username, ta_usertype) VALUES ('jdoe', 3)", &err)) << err.toStdString();
    EXPECT_FALSE(exec("INSERT INTO takers (ta_username, ta_usertype) VALUES ('JDoe', 3)"));
    // Renaming another user onto the administrator's name is refused as well.
    EXPECT_FALSE(exec("UPDATE takers SET ta_username = 'aDmIn' WHERE ta_username = 'jdoe'"));
    // Accents tell names apart.
    EXPECT_TRUE(exec(QString::fromUtf8("INSERT INTO takers (ta_username) VALUES ('Jos\u00e9')"), &err)) << err.toStdString();
    EXPECT_TRUE(exec("INSERT INTO takers (ta_username) VALUES ('Jose')", &err)) << err.toStdString();
    // The administrator, jdoe and the two accent variants. The refused inserts must have left
    // nothing behind.
    EXPECT_EQ(scalar("SELECT count(*) FROM takers").toInt(), 4);
    if (engine() == 10) {
        // In the collation's name, "as" means accent-sensitive and "ci" case-insensitive, the two
        // properties checked above through the inserts.
        EXPECT_EQ(scalar("SELECT TABLE_COLLATION FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                         "AND TABLE_NAME = 'takers'").toString(), "utf8mb4_uca1400_as_ci");
    }
}

TEST_P(SchemaOnEngine, UsersAddedWithoutFlagsCanLogIn)
{
    // The user import sets neither flag; the record loader refuses a Null in either.
    ASSERT_TRUE(exec("INSERT INTO takers (ta_username, ta_usertype, ta_permissions) VALUES ('imported', 3, 'NNNNN')"));
    QSqlQuery q(db());
    ASSERT_TRUE(q.exec("SELECT ta_logindisabled, ta_isdisabled, ta_resetpassword, ta_showhelp FROM takers "
                       "WHERE ta_username = 'imported'"));
    ASSERT_TRUE(q.next());
    for (int i = 0; i < 4; ++i) {
        // Tested separately from the value, because toInt() turns a Null into 0 and the next line
        // alone would accept it.
        EXPECT_FALSE(q.value(i).isNull()) << "column " << i;
        EXPECT_EQ(q.value(i).toInt(), 0) << "column " << i;
    }
}

TEST_P(SchemaOnEngine, ClassCodesAreUnique)
{
    QString err;
    EXPECT_TRUE(exec("INSERT INTO classes (cl_code) VALUES ('MATH101')", &err)) << err.toStdString();
    EXPECT_FALSE(exec("INSERT INTO classes (cl_code) VALUES ('MATH101')"));
    EXPECT_TRUE(exec("INSERT INTO classes (cl_code) VALUES ('MATH102')", &err)) << err.toStdString();
    // Uniqueness has to hold for a changed code as well as for a new one. The refused UPDATE
    // leaves the row as MATH102.
    EXPECT_FALSE(exec("UPDATE classes SET cl_code = 'MATH101' WHERE cl_code = 'MATH102'"));
    // Where the engine finds 'math101' equal to 'MATH101', it refuses it as well.
    if (engine() != 15) {
        // PostgreSQL is left out because it compares text with regard to case by default, so there
        // 'math101' is a different code. The count below is still 1 on every engine.
        EXPECT_FALSE(exec("INSERT INTO classes (cl_code) VALUES ('math101')"));
    }
    EXPECT_EQ(scalar("SELECT count(*) FROM classes WHERE cl_code = 'MATH101'").toInt(), 1);
}

TEST_P(SchemaOnEngine, PrimaryIdIsUniqueWhereNotNull)
{
    QString err;
    EXPECT_TRUE(exec("INSERT INTO takers (ta_username, ta_id1) VALUES ('u1', '123-45-6789')", &err)) << err.toStdString();
    EXPECT_FALSE(exec("INSERT INTO takers (ta_username, ta_id1) VALUES ('u2', '123-45-6789')"));
    // A unique index treats Nulls as different from each other, so any number of users may lack
    // this id. u3 gives the Null openly and u4 leaves the column out; both have to be accepted
    // beside the administrator, who has none either.
    EXPECT_TRUE(exec("INSERT INTO takers (ta_username, ta_id1) VALUES ('u3', NULL)", &err)) << err.toStdString();
    EXPECT_TRUE(exec("INSERT INTO takers (ta_username) VALUES ('u4')", &err)) << err.toStdString();
    EXPECT_TRUE(exec("INSERT INTO takers (ta_username, ta_id1) VALUES ('u5', '987-65-4321')", &err)) << err.toStdString();
    // u5 was accepted with a number of its own and is now refused the number of u1, so the rule
    // covers updates too.
    EXPECT_FALSE(exec("UPDATE takers SET ta_id1 = '123-45-6789' WHERE ta_username = 'u5'"));
    EXPECT_EQ(scalar("SELECT count(*) FROM takers WHERE ta_id1 IS NULL").toInt(), 3);  // admin, u3, u4
}

TEST_P(SchemaOnEngine, TextAboveAsciiRoundTrips)
{
    // The schedule options' broken bar, Latin letters and the code page's extra characters.
    const QString text = QString::fromUtf8("30,d\u00a62,h,P,\u00a6Y\u00a6N\u00a6 Zo\u00eb \u00c5ngstr\u00f6m \u0153 \u20ac \u00df");
    QSqlQuery q(db());
    // The same text is stored in two ways, once as a bound value and once inside the SQL text.
    // They pass through different conversions in the driver, and a wrong connection encoding may
    // spoil one and not the other.
    ASSERT_TRUE(q.prepare("INSERT INTO tests (tst_name, tst_schedule_opts) VALUES (?, ?)"));
    q.addBindValue(QStringLiteral("bound"));
    q.addBindValue(text);
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    // The data layer writes SQL text with the value inline.
    QString literal = text;
    // Doubles apostrophes, as SQL literals need. The present text has none; the step keeps the
    // statement valid if one is added.
    literal.replace("'", "''");
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO tests (tst_name, tst_schedule_opts) VALUES ('inline', '%1')").arg(literal)));
    for (const char* name : {"bound", "inline"}) {
        EXPECT_EQ(scalar(QStringLiteral("SELECT tst_schedule_opts FROM tests WHERE tst_name = '%1'").arg(name)).toString(), text)
            << name;
    }
    // Here the text travels to the engine inside the condition and must match both rows, so the
    // two ways of writing have to have stored equal values.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM tests WHERE tst_schedule_opts = '%1'").arg(literal)).toInt(), 2);
}

TEST_P(SchemaOnEngine, FlagsTakeTheEngineFormInlineAndQuoted)
{
    const QString t = trueLiteral();
    QString err;
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO classes (cl_code, cl_enrollment, bln_autoenroll) VALUES ('A', %1, 0)").arg(t), &err))
        << err.toStdString();
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO classes (cl_code, cl_enrollment, bln_autoenroll) VALUES ('B', '%1', '0')").arg(t), &err))
        << err.toStdString();
    // Row A was written with a bare number and row B with a quoted one. Both forms of the
    // condition must find both rows; a column that kept the quoted form as text would split them.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM classes WHERE cl_enrollment = %1").arg(t)).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM classes WHERE cl_enrollment = '%1'").arg(t)).toInt(), 2);
    EXPECT_EQ(scalar("SELECT count(*) FROM classes WHERE bln_autoenroll = 0").toInt(), 2);
    // The quoted value has to come back as the number itself: -1 from SQLite and 1 from the
    // servers.
    EXPECT_EQ(scalar("SELECT cl_enrollment FROM classes WHERE cl_code = 'B'").toInt(), t.toInt());
}

TEST_P(SchemaOnEngine, KeysComeFromTheEngine)
{
    for (const auto& [table, column] : sequenceKeys()) {
        // Called without an engine, so this part checks the default declaration whichever database
        // the test runs on. The found flag keeps a misspelt or removed column from passing
        // unnoticed.
        const QList<schema::ColumnDecl> cols = schema::DeclaredColumns(table);
        bool found = false;
        for (const schema::ColumnDecl& c : cols)
            if (c.name == column) {
                found = true;
                EXPECT_TRUE(c.primaryKey && c.autoIncrement) << table.toStdString() << "." << column.toStdString();
            }
        EXPECT_TRUE(found) << table.toStdString() << "." << column.toStdString();
    }
    if (engine() == 15) {
        // The data layer takes a new key from table_column_seq before it stores the row.
        for (const auto& [table, column] : sequenceKeys()) {
            const QString seq = table + "_" + column + "_seq";
            // In pg_class, relkind 'S' marks sequences, so a table or index of that name does not
            // count.
            EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM pg_class WHERE relkind = 'S' AND relname = '%1'").arg(seq)).toInt(), 1)
                << seq.toStdString();
            // Drawing a key and then storing a row with it repeats what the data layer does. For
            // takers this also tests the seeding: if the administrator had been stored with key 1
            // without moving the sequence on, nextval would give 1 again and the INSERT would be
            // refused.
            const int next = scalar(QStringLiteral("SELECT nextval('%1')").arg(seq)).toInt();
            EXPECT_GT(next, 0) << seq.toStdString();
            QString err;
            EXPECT_TRUE(exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, column).arg(next), &err))
                << seq.toStdString() << ": " << err.toStdString();
        }
        const int admin = scalar("SELECT ta_id FROM takers WHERE ta_username = 'admin'").toInt();
        // Says that the sequence stands at the administrator's key or beyond it. The loop above
        // has already drawn one key more from this sequence.
        EXPECT_GT(scalar("SELECT last_value FROM takers_ta_id_seq").toInt(), admin - 1);
    }
    ASSERT_TRUE(exec("INSERT INTO topics (topic_name, parent_topic) VALUES ('GENERIC', 0)"));
    ASSERT_TRUE(exec("INSERT INTO topics (topic_name, parent_topic) VALUES ('Second', 0)"));
    // On PostgreSQL the loop above has already stored a topic, so the smallest key there belongs
    // to that row. The comparison still holds, because a later key must be larger.
    const int first = scalar("SELECT min(topic_id) FROM topics").toInt();
    const int second = scalar("SELECT max(topic_id) FROM topics").toInt();
    EXPECT_GT(first, 0);
    EXPECT_GT(second, first);
}

TEST_P(SchemaOnEngine, TextWidthsAreDeclared)
{
    if (engine() == 1) {
        // SQLite keeps any length; the data layer reads the declared size and enforces it.
        QSqlQuery q(db());
        // Each row of table_info describes one column, with the name in field 1 and the declared
        // type in field 2.
        ASSERT_TRUE(q.exec("PRAGMA table_info(classes)"));
        QString type;
        while (q.next())
            if (q.value(1).toString() == "cl_code")
                type = q.value(2).toString();
        EXPECT_EQ(type.toUpper(), "VARCHAR(16)");
        return;
    }
    // Seventeen characters against a width of sixteen. MariaDB refuses such a value in strict mode
    // and otherwise cuts it with a warning, so this also depends on the mode the server runs in.
    // The next code has exactly sixteen characters and must fit.
    EXPECT_FALSE(exec("INSERT INTO classes (cl_code) VALUES ('SEVENTEEN-CHARSXX')"));
    EXPECT_TRUE(exec("INSERT INTO classes (cl_code) VALUES ('SIXTEEN-CHARS-XX')"));
    // Sixteen characters above 127 fit as well: widths count characters, not bytes.
    EXPECT_TRUE(exec(QStringLiteral("INSERT INTO classes (cl_code) VALUES ('%1')").arg(QString(16, QChar(0x00E9)))));
}

TEST_P(SchemaOnEngine, LockListQueryRuns)
{
    // lk_tst_id is 0, which matches no test, and lk_cl_id is left out. The lock must be listed
    // anyway, which is what the left joins below are for; inner joins would drop the row.
    ASSERT_TRUE(exec("INSERT INTO locks (lk_ta_id, lk_tst_id, lk_action, lk_creation_time, lk_location) "
                     "VALUES (1, 0, 1, '2024-05-06 07:08:09', 'PC1')"));
    QSqlQuery q(db());
    ASSERT_TRUE(q.exec("select lk_creation_time, lk_id, lk_action, lk_location, takers.ta_last, takers.ta_first, "
                       "tests.tst_name from ((locks left join takers on locks.lk_ta_id = takers.ta_id) left join "
                       "tests on locks.lk_tst_id = tests.tst_id) left join classes on locks.lk_cl_id = classes.cl_id"))
        << q.lastError().text().toStdString();
    ASSERT_TRUE(q.next());
    // Field 4 is takers.ta_last, reached through lk_ta_id 1, the key that the seeded administrator
    // holds.
    EXPECT_EQ(q.value(4).toString(), "Administrator");
    EXPECT_FALSE(q.next());
}

TEST_P(SchemaOnEngine, CreatingAgainIsRefusedAndKeepsTheData)
{
    ASSERT_TRUE(exec("INSERT INTO classes (cl_code) VALUES ('KEEP')"));
    // The fixture's own connection stays open during the second attempt. FAIL is reached if no
    // exception comes, and the message has to tell what is in the way: the file's name on SQLite,
    // the tables on a server.
    try {
        schema::CreateEmptyDatabase(m_db.target(), kPassword);
        FAIL() << "a second creation on the same target was accepted";
    } catch (const vb::VLError& e) {
        EXPECT_FALSE(e.Description().isEmpty());
        EXPECT_TRUE(e.Description().contains(engine() == 1 ? "Veltora.MDB" : "already holds tables"))
            << e.Description().toStdString();
    }
    // Being refused is not enough: the row stored before the attempt must still be there.
    EXPECT_EQ(scalar("SELECT count(*) FROM classes WHERE cl_code = 'KEEP'").toInt(), 1);
}

// The label function makes names such as SchemaOnEngine.ClassCodesAreUnique/MariaDB, so results
// and test filters show the engine by name and not by its position in the list.
INSTANTIATE_TEST_SUITE_P(schema, SchemaOnEngine, ::testing::Values(1, 15, 10),
                         [](const ::testing::TestParamInfo<int>& i) { return engineLabel(i.param).toStdString(); });

// ---- SQLite only ----

class schema_SqliteFiles : public ::testing::Test {
protected:
    // Makes a new set of SQLite files for each test. Unlike SchemaOnEngine it keeps no connection
    // open, so a test can open one file by itself and see what that file alone holds.
    void SetUp() override
    {
        target.engine = 1;
        target.dataFolder = dir.filePath("data");
        ASSERT_NO_THROW(schema::CreateEmptyDatabase(target, kPassword));
    }

    // Runs f with a connection to one file alone.
    template <typename F>
    void withFile(const QString& file, F f)
    {
        const QString name = QStringLiteral("schema_file_") + QUuid::createUuid().toString(QUuid::Id128);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
            db.setDatabaseName(QDir(target.dataFolder).filePath(file));
            ASSERT_TRUE(db.open());
            // The handle is passed by value and is gone when f returns, as are queries that f
            // keeps in local variables, so the connection can be removed below. An ASSERT that
            // fails inside f ends f alone; the connection is still closed and removed.
            f(db);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

    // Deleted with its contents when the fixture is destroyed. The database files lie in its
    // "data" subfolder, which target names.
    QTemporaryDir dir;
    schema::Target target;
};

TEST_F(schema_SqliteFiles, EachFileHoldsExactlyItsTables)
{
    // The empty list for Veltora.MDB is a placeholder: its tables are worked out below as all
    // expected tables except those of QBank.MDB and Media.MDB, 33 - 4 = 29. Essay.MDB really is
    // expected to hold none.
    const QMap<QString, QStringList> want = {
        {"Veltora.MDB", {}},
        {"QBank.MDB", {"qb_questions"}},
        {"Media.MDB", {"logobin", "media", "mediabin"}},
        {"Essay.MDB", {}},
    };
    QStringList mainTables = expectedTables().keys();
    for (const QString& t : want["QBank.MDB"] + want["Media.MDB"])
        mainTables.removeAll(t);
    for (auto it = want.cbegin(); it != want.cend(); ++it) {
        // A new table that is added to expectedTables() alone is therefore expected in the main
        // file; one that belongs in another file has to be listed in want as well.
        const QStringList expected = it.key() == "Veltora.MDB" ? mainTables : it.value();
        withFile(it.key(), [&](QSqlDatabase db) {
            QSqlQuery q(db);
            // Names beginning with sqlite_ belong to SQLite itself, such as sqlite_sequence, which
            // it adds when a table uses AUTOINCREMENT. They are no part of the schema and would
            // upset the comparison.
            ASSERT_TRUE(q.exec("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name"));
            QStringList got;
            while (q.next())
                got << q.value(0).toString();
            QStringList e = expected;
            e.sort();
            EXPECT_EQ(got, e) << it.key().toStdString();
            // Write-ahead logging is recorded in the database file and would be seen by this new
            // connection. "delete" shows that the file was left in the rollback-journal mode.
            ASSERT_TRUE(q.exec("PRAGMA journal_mode"));
            ASSERT_TRUE(q.next());
            EXPECT_EQ(q.value(0).toString().toLower(), "delete") << it.key().toStdString();
        });
        for (const QString& t : expected)
            EXPECT_EQ(schema::AccessFileOfTable(t), it.key()) << t.toStdString();
    }
    // The lookup ignores letter case, and a name it does not know gives an empty string instead of
    // an exception.
    EXPECT_EQ(schema::AccessFileOfTable("MediaBin"), "Media.MDB");
    EXPECT_EQ(schema::AccessFileOfTable("QB_QUESTIONS"), "QBank.MDB");
    EXPECT_EQ(schema::AccessFileOfTable("no_such_table"), QString());
}

TEST_F(schema_SqliteFiles, TextComparesAndSortsWithoutCase)
{
    withFile("Veltora.MDB", [](QSqlDatabase db) {
        QSqlQuery q(db);
        // The same text goes into cl_code and cl_note, so the case rule can be tested on two
        // columns. A comparison by character code would sort these as ALPHA2, Gamma, alpha, beta.
        for (const char* code : {"beta", "ALPHA2", "Gamma", "alpha"})
            ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO classes (cl_code, cl_note) VALUES ('%1', '%1')").arg(code)));
        ASSERT_TRUE(q.exec("SELECT cl_code FROM classes ORDER BY cl_code"));
        QStringList order;
        while (q.next())
            order << q.value(0).toString();
        EXPECT_EQ(order, (QStringList{"alpha", "ALPHA2", "beta", "Gamma"}));
        ASSERT_TRUE(q.exec("SELECT count(*) FROM classes WHERE cl_code = 'GAMMA' AND cl_note = 'gamma'"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 1);
        // The administrator is stored as "admin" and must be found by a name typed in capitals.
        ASSERT_TRUE(q.exec("SELECT count(*) FROM takers WHERE ta_username = 'ADMIN'"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 1);
    });
}

TEST_F(schema_SqliteFiles, DeclaredColumnsMatchTheFiles)
{
    for (const QString& table : schema::TableNames()) {
        withFile(schema::AccessFileOfTable(table), [&](QSqlDatabase db) {
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table)));
            const QList<schema::ColumnDecl> decl = schema::DeclaredColumns(table);
            int i = 0;
            while (q.next()) {
                // Stops before decl[i] would be read past its end, in case the file has more
                // columns than are declared. The opposite case, declared columns that the file
                // lacks, is caught by the count after the loop.
                ASSERT_LT(i, decl.size()) << table.toStdString();
                const schema::ColumnDecl& c = decl[i++];
                EXPECT_EQ(q.value(1).toString(), c.name) << table.toStdString();
                // A size above 0 is written behind the type, as in VARCHAR(16); without a size the
                // type stands alone, as in INTEGER.
                const QString declared = c.size > 0 ? QStringLiteral("%1(%2)").arg(c.type).arg(c.size) : c.type;
                EXPECT_EQ(q.value(2).toString().toUpper(), declared) << table.toStdString() << "." << c.name.toStdString();
            }
            EXPECT_EQ(i, decl.size()) << table.toStdString();
        });
    }
    // A few widths and kinds that other code relies on.
    auto find = [](const QString& t, const QString& col) {
        for (const schema::ColumnDecl& c : schema::DeclaredColumns(t))
            if (c.name == col)
                return c;
        // A column that is not found gives a default ColumnDecl, so the expectations below fail on
        // its values instead of the helper stopping the test. The column name must match exactly,
        // while the table name may differ in case, as "TESTS" shows.
        return schema::ColumnDecl{};
    };
    EXPECT_EQ(find("tests", "tst_name").size, 40);
    EXPECT_EQ(find("TESTS", "tst_name").type, "VARCHAR");
    EXPECT_EQ(find("classes", "cl_code").size, 16);
    EXPECT_EQ(find("vl_questions", "q_correct").size, 32);
    EXPECT_EQ(find("takers", "ta_isdisabled").type, "BOOLEAN");
    EXPECT_EQ(find("summary", "su_datestarted").type, "DATETIME");
    EXPECT_EQ(find("mediabin", "pic").type, "BLOB");
    EXPECT_EQ(find("tests", "tst_schedule_opts").size, 255);
    // The stored password is an MD5 digest of 32 hex digits, so a narrower column could not hold
    // it.
    EXPECT_GE(find("takers", "ta_password").size, 32);
    EXPECT_EQ(find("detail", "section_id").type, "INTEGER");
    EXPECT_EQ(find("tests", "tst_id").type, "INTEGER");
    EXPECT_TRUE(find("tests", "tst_id").autoIncrement);
    EXPECT_TRUE(schema::DeclaredColumns("no_such_table").isEmpty());
    // The servers declare the same columns in the same order.
    for (int engine : {10, 15})
        for (const QString& table : schema::TableNames()) {
            const auto a = schema::DeclaredColumns(table);
            const auto b = schema::DeclaredColumns(table, engine);
            // Stops the test on a difference, because the loop below reads b with the index of a.
            // Name, size and key generation are compared; the types are not.
            ASSERT_EQ(a.size(), b.size()) << table.toStdString() << " on " << engine;
            for (int i = 0; i < a.size(); ++i) {
                EXPECT_EQ(a[i].name, b[i].name) << table.toStdString();
                EXPECT_EQ(a[i].size, b[i].size) << table.toStdString() << "." << a[i].name.toStdString();
                EXPECT_EQ(a[i].autoIncrement, b[i].autoIncrement) << table.toStdString() << "." << a[i].name.toStdString();
            }
        }
}

TEST(schema_Create, RefusesBadRequestsWithoutLeavingFiles)
{
    QTemporaryDir dir;
    schema::Target t;
    t.engine = 1;
    t.dataFolder = dir.path();
    // An empty administrator password is refused, and the folder must still be empty afterwards:
    // the check has to come before the first file is made.
    EXPECT_THROW(schema::CreateEmptyDatabase(t, QString()), vb::VLError);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());

    // An existing file of another letter case counts as existing.
    QFile f(dir.filePath("media.mdb"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("keep");
    f.close();
    EXPECT_THROW(schema::CreateEmptyDatabase(t, kPassword), vb::VLError);
    // Just one of the database files is in the way, yet none of the others may appear. All the
    // names must therefore be checked before any file is written, and the existing file keeps its
    // content.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"media.mdb"});
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("keep"));

    t.engine = 5;
    try {
        schema::CreateEmptyDatabase(t, kPassword);
        FAIL() << "engine 5 was accepted";
    } catch (const vb::VLError& e) {
        // The message must name the engine number that was refused.
        EXPECT_TRUE(e.Description().contains("5"));
    }
    t.engine = 15;
    // A server target without a database name. No host is set either, so this refusal needs no
    // running server.
    t.database = QString();
    EXPECT_THROW(schema::CreateEmptyDatabase(t, kPassword), vb::VLError);
}

// The PostgreSQL test server from the environment, with a fresh database name; an empty host
// when the server is not given.
schema::Target pgServer(const char* prefix)
{
    schema::Target t;
    t.engine = 15;
    t.host = vts::test::env("VTS_TEST_PG_HOST");
    t.port = vts::test::env("VTS_TEST_PG_PORT").toInt();
    t.user = vts::test::env("VTS_TEST_PG_USER");
    t.password = vts::test::env("VTS_TEST_PG_PASSWORD");
    // Only the name is made up here, and nothing is created on the server. The random number is
    // written as eight hex digits, so 42 with the prefix vts_schema_bad gives
    // vts_schema_bad_0000002a.
    t.database = QStringLiteral("%1_%2").arg(QLatin1String(prefix)).arg(QRandomGenerator::global()->generate(), 8, 16, QChar(u'0'));
    return t;
}

// Skips the test when the server is not given, fails it first under CI.
#define SKIP_WITHOUT_SERVER(t)                                                                      \
    if ((t).host.isEmpty()) {                                                                        \
        if (qEnvironmentVariable("CI") == QLatin1String("true"))                                   \
            FAIL() << "VTS_TEST_PG_HOST not set";                                                   \
        GTEST_SKIP() << "VTS_TEST_PG_HOST not set";                                                 \
    }

// Runs f with a connection to database name of the server.
template <typename F>
void withPg(const schema::Target& t, const QString& name, F f)
{
    // The database name is a parameter of its own because t.database may not exist, or must not be
    // connected to, when the caller wants to look at the server from another database.
    const QString conn = QStringLiteral("schema_pg_") + QUuid::createUuid().toString(QUuid::Id128);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", conn);
        db.setHostName(t.host);
        db.setPort(t.port);
        db.setUserName(t.user);
        db.setPassword(t.password);
        db.setDatabaseName(name);
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        f(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(conn);
}

TEST(schema_Create, ServerFailureSaysWhyAndLeavesNoDatabase)
{
    schema::Target t = pgServer("vts_schema_bad");
    SKIP_WITHOUT_SERVER(t);
    // Kept so that the server can be asked afterwards whether a database was left behind. The test
    // needs a server that really checks passwords; one set to trust local connections would accept
    // the wrong one and fail the test.
    const QString right = t.password;
    t.password += "-wrong";
    try {
        schema::CreateEmptyDatabase(t, kPassword);
        FAIL() << "a wrong server password was accepted";
    } catch (const vb::VLError& e) {
        EXPECT_TRUE(e.Description().contains("Could not connect")) << e.Description().toStdString();
        EXPECT_FALSE(e.Description().contains(t.password)) << "the password is not shown";
    }
    // With the right password the database does not exist: nothing was left behind.
    t.password = right;
    // Connects to the standard "postgres" database, since the one named in t is expected not to
    // exist.
    withPg(t, "postgres", [&](QSqlDatabase db) {
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = '%1'").arg(t.database)));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 0);
    });
}

TEST(schema_PasswordDigest, UsesTheLowByteOfEachCharacter)
{
    // These two expected digests are literals, which ties the function to MD5 itself; the checks
    // below compare it with md5Hex.
    EXPECT_EQ(schema::PasswordDigest("abc"), "9098b617171e5464c43a69093fed6963");
    EXPECT_EQ(schema::PasswordDigest(""), "d47674ac2c7e54972b55dccb0338e717");
    // One byte, E9, goes into the digest. Hashing the UTF-8 form would use the two bytes C3 A9 and
    // give a different value, so passwords with such letters would no longer match.
    EXPECT_EQ(schema::PasswordDigest(QString(QChar(0x00E9))), md5Hex(QByteArray(1, char(0xE9))));
    // U+0141 keeps its low byte 0x41, "A".
    EXPECT_EQ(schema::PasswordDigest(QString(QChar(0x0141))), md5Hex("A"));
}

TEST(schema_Command, CreatesSqliteFilesWithThePasswordFromAFile)
{
    // The command is looked for beside the folder of the test program, so it has to be built
    // before this test runs. The ASSERT names the expected path if it is not there.
    const QString exe = QDir(QCoreApplication::applicationDirPath()).filePath("../bin/vts-createdb");
    ASSERT_TRUE(QFileInfo::exists(exe)) << exe.toStdString();
    QTemporaryDir dir;
    QFile pw(dir.filePath("pw.txt"));
    ASSERT_TRUE(pw.open(QIODevice::WriteOnly));
    // The file holds the password as UTF-8 with a line end. The digest expected below is that of
    // the Latin-1 bytes without it, so the command has to decode the text, drop the newline and
    // hash one byte per character.
    pw.write(QString::fromUtf8("Caf\u00e9-7\n").toUtf8());
    pw.close();

    QProcess p;
    p.start(exe, {"--engine", "sqlite", "--folder", dir.filePath("db"), "--admin-password-file", pw.fileName()});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // The folder "db" did not exist before the run, so the command has made it together with the
    // files.
    for (const QString& f : schema::AccessFiles())
        EXPECT_TRUE(QFileInfo::exists(QDir(dir.filePath("db")).filePath(f))) << f.toStdString();

    const QString name = "schema_cmd";
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(QDir(dir.filePath("db")).filePath("Veltora.MDB"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("SELECT ta_password FROM takers WHERE ta_username = 'admin'"));
        ASSERT_TRUE(q.next());
        // The hex escape ends at the "-", which is no hex digit. A letter from a to f or a digit
        // directly behind \xE9 would be read as part of the escape.
        EXPECT_EQ(q.value(0).toString(), md5Hex(QByteArray("Caf\xE9-7")));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);

    // A second run over the same folder fails and says why; the password may come on stdin.
    QProcess again;
    again.start(exe, {"--engine", "sqlite", "--folder", dir.filePath("db")});
    again.write("other\n");
    // Closing the channel gives the command the end of its input, so it cannot go on waiting for
    // more text after the password line.
    again.closeWriteChannel();
    ASSERT_TRUE(again.waitForFinished(60000));
    EXPECT_NE(again.exitCode(), 0);
    // The reason must appear on standard error. An exit code other than 0 alone would also come
    // from a command line that was not understood.
    EXPECT_TRUE(again.readAllStandardError().contains("already holds"));
}

TEST(schema_Command, CreatesAServerDatabaseWithPasswordsOutsideTheCommandLine)
{
    const schema::Target t = pgServer("vts_schema_cmd");
    SKIP_WITHOUT_SERVER(t);
    const QString exe = QDir(QCoreApplication::applicationDirPath()).filePath("../bin/vts-createdb");
    QProcess p;
    // Starts from the environment of the test itself and adds one variable. A newly built
    // environment would lack the search paths that the command may need to find its libraries.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VTS_DB_PASSWORD", t.password);
    p.setProcessEnvironment(env);
    // The "-" makes the command read the administrator's password from standard input, and the
    // server password comes from VTS_DB_PASSWORD. Neither is an argument, so neither can be seen
    // in a list of running processes.
    p.start(exe, {"--engine", "postgresql", "--host", t.host, "--port", QString::number(t.port), "--database", t.database,
                  "--user", t.user, "--admin-password-file", "-"});
    p.write("Server-Pw 9\n");
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    withPg(t, t.database, [](QSqlDatabase db) {
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("SELECT ta_password FROM takers WHERE ta_username = 'admin'"));
        ASSERT_TRUE(q.next());
        // The blank inside the password has to be kept and the newline behind it dropped.
        EXPECT_EQ(q.value(0).toString(), md5Hex("Server-Pw 9"));
    });
    // Removes the database that the command made and checks at the same time that dropping works.
    // It comes after withPg has closed its connection, which could otherwise block the drop.
    EXPECT_NO_THROW(schema::DropServerDatabase(t));
}

} // namespace
