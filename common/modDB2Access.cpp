/*
 * Prepares local SQLite files: one function leaves an empty file on disk, the others compose
 * CREATE TABLE statements and run them on a connection the caller supplies. One fixed list decides
 * which tables and columns an exchange file has and in which order. The list holds names only, and
 * types and sizes are looked up in the main schema, so a changed column size needs no edit here. A
 * column added to the schema, however, reaches exchange files only once it is listed.
 * CreateSchemaTable bypasses the list and copies a table's declaration whole.
 */
#include "common/modDB2Access.h"

#include "platform/Prompt.h"
#include "platform/VLError.h"
#include "platform/db/Connection.h"
#include "schema/CreateDatabase.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace modDB2Access {

namespace {

// Joins ten numbered names, so numbered("q_ans", "_points") gives "q_ans1_points, q_ans2_points,
// ... , q_ans10_points". There is no comma before the first or after the last name, so the text
// around a call has to bring both.
QString numbered(const char* stem, const char* tail)
{
    QStringList out;
    for (int i = 1; i <= 10; ++i)
        out << QString::fromLatin1(stem) + QString::number(i) + QString::fromLatin1(tail);
    return out.join(QStringLiteral(", "));
}

// The list is built on the first call and shared afterwards. Column names must be written in lower
// case here, because ExchangeColumnTypes lowers the schema's names but looks these up as they
// stand.
const QList<QPair<QString, QStringList>>& tables()
{
    static const QList<QPair<QString, QStringList>> list = [] {
        auto cols = [](const QString& s) {
            // Splitting at commas and trimming makes the blanks and line breaks between the
            // literals irrelevant, and a doubled or trailing comma does no harm. A forgotten comma
            // between two literals would fuse two names into one, which surfaces as the error in
            // ExchangeColumnTypes.
            QStringList l = s.split(u',', Qt::SkipEmptyParts);
            for (QString& c : l)
                c = c.trimmed();
            return l;
        };
        QList<QPair<QString, QStringList>> t;
        t << qMakePair(QStringLiteral("standalone"), cols(QStringLiteral("tst_id, cl_id, cl_name, tst_name")));
        t << qMakePair(QStringLiteral("admin"), cols(QStringLiteral("ad_version")));
        // The numbered answer and points columns are spliced into the middle of the list: the
        // literal before each call ends with a comma and the one after it begins with one.
        t << qMakePair(QStringLiteral("vl_questions"),
                       cols(QStringLiteral("tst_id, section_id, q_number, q_id, q_text, q_textrtf, q_type, q_points, q_random, q_partial, "
                                           "q_numberofanswers, q_picturepath, q_pictureposition, q_pictureminimized, ")
                            + numbered("q_answer", "") + QStringLiteral(", q_correct, pic_id, topic_id, q_referencetext, q_hint, "
                                                                         "q_timeperquestion, q_feedback, q_spec_ans_score, ")
                            + numbered("q_ans", "_points")
                            + QStringLiteral(", q_inc_points, q_count_omit_inc, fb_media_id, fb_url, fb_label, q_notes, media_opts")));
        t << qMakePair(
            QStringLiteral("tests"),
            cols(QStringLiteral(
                "tst_name, tst_desc, tst_ta_id, tst_id, tst_created, tst_modified, tst_total, tst_random, tst_bank, tst_bank_type, "
                "tst_def_score, tst_active, tst_active_from, tst_active_to, tst_retake_options, tst_retake_times, tst_retake_when, "
                "tst_at_beginning, tst_accumulatetime, tst_timed, tst_timelimit, tst_disc, tst_disctext, tst_showcorrectanswer, "
                "tst_showscore, tst_answeronce, tst_forwardonly, tst_showhint, tst_newquestion, tst_gradescale, tst_feedbacksoundok, "
                "tst_feedbacksoundnok, tst_feedbacksoundpartial, tst_multiplescores, tst_webstatus, tst_testtype, tst_surveytofollow, "
                "tst_surveytofollowclass, tst_completesurvey, tst_printcertificate, tst_certificate, tst_certificatetext, "
                "tst_showpassfail, tst_passfailpercent, tst_otheroptions, tst_enablecp, tst_enableps, tst_prereqtest, "
                "tst_prereqtestclass, tst_allowreview, tst_feedbackquestion, tst_feedbacktest, tst_endpass, tst_endfail, "
                "tst_complete, tst_duallogin, tst_securetesting, tst_note, show_score_during, no_omit, ans_verify, "
                "feedback_correct, feedback_partial, tst_passed_when, tst_pausetime, tst_qfeedback_during, tst_qfeedback_after, "
                "tst_print_tmpl, tst_print_opt, tst_schedule_opts, tst_guiopts")));
        t << qMakePair(QStringLiteral("sections"),
                       cols(QStringLiteral("section_id, section_num, tst_id, ta_id, section_name, section_total, section_timed, "
                                           "section_timelimit, section_bank, pass_fail_percent, section_random, stop_when_pass, "
                                           "stop_when_corr, stop_when_corr_num, stop_when_inc, stop_when_inc_num, stop_partial_inc, "
                                           "section_guiopts")));
        t << qMakePair(QStringLiteral("tests_classes"), cols(QStringLiteral("cl_id, tst_id")));
        t << qMakePair(QStringLiteral("classes"),
                       cols(QStringLiteral("cl_id, cl_code, cl_desc, cl_session, cl_time, cl_days, cl_note, semester, type, "
                                           "department, bln_autoenroll, cl_enrollment")));
        t << qMakePair(QStringLiteral("message"),
                       cols(QStringLiteral("msg_id, owner_id, msg_owner_type, msg_when, msg_type, msg_text, msg_lt_s_type, "
                                           "msg_lt_s_val, msg_gt_s_type, msg_gt_s_val, msg_lt_at_type, msg_lt_at_val, "
                                           "msg_gt_at_type, msg_gt_at_val, msg_active, msg_options")));
        t << qMakePair(QStringLiteral("mediabin"), cols(QStringLiteral("id, size, pic")));
        t << qMakePair(QStringLiteral("media"),
                       cols(QStringLiteral("media_id, topic_id, media_desc, media_filename, media_type, media_size, media_hitcount")));
        t << qMakePair(QStringLiteral("topics"), cols(QStringLiteral("topic_id, topic_name, parent_topic")));
        return t;
    }();
    return list;
}

} // namespace

void CreateAccessFile(const QString& path)
{
    if (QFileInfo::exists(path))
        QFile::remove(path);
    // A file of length 0 is an empty SQLite database.
    QFile f(path);
    // Truncate empties a file that the remove could not delete, so success means length 0 either
    // way. If the file cannot be opened, for instance because its folder does not exist, runtime
    // error 75 carries the system's reason.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        vb::Raise(75, QStringLiteral("modDB2Access/CreateAccessFile"),
                  QStringLiteral("The file '") + path + QStringLiteral("' cannot be created: ") + f.errorString());
    f.close();
}

QStringList ExchangeTables()
{
    QStringList out;
    for (const auto& t : tables())
        out << t.first;
    return out;
}

// The table name is compared without regard to case, so "Tests" finds "tests". CreateExchangeTable
// relies on the empty result to recognise a name that is not an exchange table.
QStringList ExchangeColumns(const QString& table)
{
    for (const auto& t : tables())
        if (t.first.compare(table, Qt::CaseInsensitive) == 0)
            return t.second;
    return {};
}

QList<ExchangeColumn> ExchangeColumnTypes(const QString& table)
{
    // The schema's columns are indexed by lower-case name, so the loop below can walk the exchange
    // list and keep its order whatever order the schema declares.
    QHash<QString, schema::ColumnDecl> declared;
    for (const schema::ColumnDecl& c : schema::DeclaredColumns(table, 1))
        declared.insert(c.name.toLower(), c);
    QList<ExchangeColumn> out;
    for (const QString& name : ExchangeColumns(table)) {
        const auto it = declared.constFind(name);
        // A listed column that the schema lacks stops the work with an error. Skipping it would
        // produce a file that silently misses a column.
        if (it == declared.constEnd())
            vb::Raise(vb::AppError(100), QStringLiteral("modDB2Access/CreateExchangeTable"),
                      QStringLiteral("The schema has no column ") + table + u'.' + name + u'.');
        // The record starts with the bare type and gets the size appended afterwards, while the
        // size field keeps the plain number: VARCHAR with size 50 ends as type "VARCHAR(50)" and
        // size 50, and a size of 0 leaves the type as it is.
        ExchangeColumn c{name, it->type, it->size};
        if (it->size > 0)
            c.type += u'(' + QString::number(it->size) + u')';
        out << c;
    }
    return out;
}

void CreateExchangeTable(const QString& table, platform::db::Connection& connection)
{
    // The name is tested before any SQL is built, since no columns would give "CREATE TABLE x ()".
    // The function then returns normally after the message, so a caller gets no error to catch.
    if (ExchangeColumns(table).isEmpty()) {
        platform::MsgBox(QStringLiteral("Don't know how to export table ") + table, vb::vbOKOnly);
        return;
    }
    QStringList defs;
    for (const ExchangeColumn& c : ExchangeColumnTypes(table))
        defs << c.name + u' ' + c.type;
    // The statement has no IF NOT EXISTS, so the table must not exist yet on this connection. Only
    // name and type are written for a column, which leaves out keys, defaults and NOT NULL.
    connection.Execute(QStringLiteral("CREATE TABLE ") + table + QStringLiteral(" (") + defs.join(QStringLiteral(", ")) + u')');
}

} // namespace modDB2Access

namespace modDB2Access {

void CreateSchemaTable(const QString& table, platform::db::Connection& connection)
{
    QStringList defs;
    // The columns come straight from the schema in its own order and spelling, so tables outside
    // the exchange list work too.
    for (const schema::ColumnDecl& c : schema::DeclaredColumns(table, 1))
        defs << c.name + u' ' + c.type + (c.size > 0 ? u'(' + QString::number(c.size) + u')' : QString());
    // An empty declaration means that the schema does not know the table. Unlike
    // CreateExchangeTable this raises an error and shows no message, so the caller's handler
    // decides what happens.
    if (defs.isEmpty())
        vb::Raise(vb::AppError(100), QStringLiteral("modDB2Access/CreateSchemaTable"),
                  QStringLiteral("The schema has no table ") + table + u'.');
    connection.Execute(QStringLiteral("CREATE TABLE ") + table + QStringLiteral(" (") + defs.join(QStringLiteral(", ")) + u')');
}

} // namespace modDB2Access
