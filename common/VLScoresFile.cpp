/*
 * Copies a chosen attempt from a stand-alone scores file into the central database. Listing and
 * importing both start with reopen, which points the session's one file connection at this
 * object's file. An import then runs in a fixed order: find the file's user and class, match the
 * user, check the test and class, ask about enrollment and duplicates, and write. The steps pass
 * their results on through m_users and m_attempts, so writeAttempt relies on both being filled.
 * Questions to the operator come before the central transaction opens, and the file is marked as
 * imported only after it commits.
 */
#include "common/VLScoresFile.h"

#include "common/CDAC_ADO.h"
#include "common/UserMatcher.h"
#include "common/VLClass.h"
#include "common/VLDatabase.h"
#include "common/VLDetail.h"
#include "common/VLRecordRow.h"
#include "common/VLSummary.h"
#include "common/VLTaker.h"
#include "common/VLTest.h"
#include "common/modVLCommon.h"
#include "common/modVLTests.h"
#include "platform/Prompt.h"
#include "platform/VLError.h"
#include "platform/db/Dialect.h"
#include "platform/db/Recordset.h"

#include <QMap>
#include <QSet>
#include <QVector>

namespace {

// kMain and kFile choose the connection a statement runs on, central database or scores file;
// kAccess is an engine code that chooses the SQL dialect for the file. kMain and kAccess are both
// 1 but are not interchangeable.
constexpr int32_t kMain = 1;
constexpr int32_t kFile = 5;
constexpr int32_t kAccess = 1;
const QString CRLF = QStringLiteral("\r\n");

// A function-local static is constructed on first use, so the maker can be registered during
// start-up whatever the order in which other statics are initialized.
VLScoresFile::MatcherMaker& matcherMaker()
{
    static VLScoresFile::MatcherMaker maker;
    return maker;
}

// Being noreturn, it lets callers use a result straight after the check, as with first() on a list
// just tested for emptiness. The number tells causes apart: 12 is used for missing or inconsistent
// file data, 38 for an import the operator did not go on with.
[[noreturn]] void appError(int n, const QString& text)
{
    vb::Raise(vb::AppError(n), modVLCommon::GetErrorSource(), text);
}

QString fileText(const QString& s) { return CDAC_ADO::EscapeSQLDB_Force(s, kAccess); }

// Null and empty text become the same here, so callers that must tell them apart test isNull()
// first.
QString str(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// A number from the file as a literal of the central statement: digits only.
QString numberLiteral(const QVariant& v) { return QString::number(v.toDouble(), 'g', 17); }

// The rows of a file query, each value keyed by its column name.
struct FileRow {
    // Keys are lower case and both lookups lower their argument, so "Imported" in a query is found
    // as "imported". A column the file lacks reads as Null through operator[]; has() is what
    // separates an absent column from one that holds Null.
    QHash<QString, QVariant> v;
    bool has(const QString& c) const { return v.contains(c.toLower()); }
    QVariant operator[](const char* c) const { return v.value(QString::fromLatin1(c).toLower()); }
};

// Reads the whole result into memory and closes the row set before returning, so callers can run
// further queries or show a prompt without a cursor left open on the file. No rows gives an empty
// list, not an error; each caller decides what that means.
QList<FileRow> fileRows(CDAC_ADO& ado, const QString& sql)
{
    QList<FileRow> rows;
    RecordsetPtr rs = ado.RunSQLReturnRS(sql, 3, 1, kFile);
    for (; !rs->Eof(); rs->MoveNext()) {
        FileRow r;
        for (int i = 0; i < rs->FieldCount(); ++i)
            r.v.insert(rs->Fields(i).Name().toLower(), rs->value(i));
        rows << r;
    }
    rs->Close();
    return rows;
}

// Equal and both present, for the automatic match.
bool agree(const QVariant& a, const QVariant& b)
{
    // Two Nulls or two empty texts do not count as agreement, since a blank e-mail on both sides
    // says nothing about identity. The comparison is on text and is case-sensitive.
    return !a.isNull() && !b.isNull() && !a.toString().isEmpty() && a.toString() == b.toString();
}

// The ten fields of a user that a scores file may change: label, column, member.
struct UserField {
    const char* label;
    const char* column;
    QString VLTaker::*member;
};
// This table drives both the list of changes shown to the operator and the assignment that follows
// in writeAttempt, so a field added here is announced and applied together. User name and primary
// id are left out: an existing central user keeps its own.
const UserField kUserFields[] = {
    {"First Name", "ta_first", &VLTaker::FirstName},   {"Last Name", "ta_last", &VLTaker::LastName},
    {"Secondary ID", "ta_id2", &VLTaker::ID2},         {"Middle Name", "ta_mi", &VLTaker::MiddleName},
    {"Phone Number", "ta_phone", &VLTaker::PhoneNumber}, {"Address", "ta_address", &VLTaker::Address},
    {"City", "ta_city", &VLTaker::City},               {"State", "ta_state", &VLTaker::State},
    {"Zip Code", "ta_zip", &VLTaker::ZipCode},         {"E-mail", "ta_email", &VLTaker::email},
};

// The scalar of a central query, Null when no row.
QVariant scalar(CDAC_ADO& ado, const QString& sql)
{
    RecordsetPtr rs = ado.RunSQLReturnRS(sql, 0, 1, kMain);
    const QVariant v = rs->Eof() ? QVariant() : rs->value(0);
    rs->Close();
    return v;
}

} // namespace

void VLScoresFile::SetMatcherMaker(MatcherMaker maker) { matcherMaker() = std::move(maker); }

// A destructor must not let an exception out, or the program terminates, so a failure to close is
// swallowed. Another reader that shares the connection is not stranded by the close, because its
// next listing or import reopens its own file.
VLScoresFile::~VLScoresFile()
{
    if (!IsInitialized() || !m_db)
        return;
    try {
        m_db->Database().CloseCustomConnection();
    } catch (...) {
    }
}

void VLScoresFile::Setup(const QString& fileName, VLDatabase& vldb)
{
    if (IsInitialized())
        appError(33, QStringLiteral("This VLScoresFile object is already initialized with file '") + m_fileName
                         + QStringLiteral("', so you can't set it up again."));
    // Both members are set before reopen because it reads them. If opening fails they are reset,
    // so IsInitialized() is false again and Setup can be called with another file.
    m_db = &vldb;
    m_fileName = fileName;
    try {
        reopen();
    } catch (...) {
        m_fileName.clear();
        m_db = nullptr;
        throw;
    }
}

// There is one custom connection per session: each call opens this reader's file
// again, and reads it only after making sure that nothing in it runs by itself.
void VLScoresFile::reopen()
{
    CDAC_ADO& ado = db().Database();
    ado.OpenCustomAccessConnection(m_fileName);
    // This has to precede the first query on the new connection. With trusted_schema off, SQLite
    // refuses functions and virtual tables not marked innocuous when they are reached from the
    // schema itself, for instance from a view, a trigger or a column default.
    ado.GetCustomConnection()->Execute(QStringLiteral("PRAGMA trusted_schema = OFF"));
    RecordsetPtr rs = ado.RunSQLReturnRS(
        QStringLiteral("select count(*) from sqlite_master where type in ('view', 'trigger')"), 0, 1, kFile);
    // Triggers matter although the import mostly reads, because writeAttempt ends with an UPDATE
    // on the file's standalone table. The count is taken and the row set closed before the
    // connection is closed.
    const bool runs = rs->value(0).toInt() > 0;
    rs->Close();
    if (runs) {
        ado.CloseCustomConnection();
        appError(12, QStringLiteral("The Scores File '") + m_fileName
                         + QStringLiteral("' holds views or triggers, so it cannot be imported."));
    }
}

void VLScoresFile::GetScoresInfo(QList<Info>& out)
{
    reopen();
    // The inner joins list only attempts that have both a takers row and a standalone row. Results
    // are appended to out, which is not cleared, and each entry points back to this object without
    // owning it, so the list must not be used after the reader is gone.
    const QList<FileRow> rows = fileRows(
        db().Database(),
        QStringLiteral("SELECT su_id, tst_name, cl_name, ta_first, ta_last, su_datestarted, imported FROM "
                       "(summary INNER JOIN standalone ON summary.tst_id = standalone.new_tst_id) INNER JOIN "
                       "takers ON takers.ta_id = summary.ta_id"));
    for (const FileRow& r : rows) {
        Info i;
        i.scoresfile = this;
        i.summaryid = str(r["su_id"]);
        i.testname = str(r["tst_name"]);
        i.classname = str(r["cl_name"]);
        QString name;
        if (!r["ta_first"].isNull())
            name = r["ta_first"].toString() + u' ';
        if (!r["ta_last"].isNull())
            name += r["ta_last"].toString();
        i.takername = name;
        i.datetaken = r["su_datestarted"].toDateTime();
        i.alreadyimported = !r["imported"].isNull() && r["imported"].toBool();
        out << i;
    }
}

void VLScoresFile::ImportSummary(int32_t S, std::unique_ptr<UserMatcher>& matcher)
{
    reopen();
    const QString s = QString::number(S);
    QString P;
    int32_t C = 0;
    attemptUser(S, P, C);

    // A file user is matched once per reader. The entry stays even if a later step is canceled, so
    // a second attempt by the same person, or another try at this one, does not ask again.
    if (!m_users.contains(P)) {
        if (!matcher) {
            if (matcherMaker())
                matcher = matcherMaker()();
        }
        // Borrowed from the caller's unique_ptr, which keeps ownership. It is refreshed on each
        // pass through this branch, the only one that leads to matchUser.
        m_matcher = matcher.get();
        matchUser(P);
    }
    // Like the user match, a passed check is remembered for the attempt; a failed one raises
    // before it is stored, so it is made again next time.
    if (!m_attempts.contains(s))
        checkAttempt(S);

    const int32_t U = m_users.value(P);
    // U is 0 for a user who is yet to be created, and no question is asked then. The enrollment
    // itself happens in writeAttempt, inside the transaction, so canceling here leaves the central
    // database as it was.
    if (U != 0 && !db().IsTakerInClassbyID(U, C)) {
        VLTaker t;
        t.InitFromDB(db(), U);
        VLClass k;
        k.InitFromDB(db(), C);
        if (platform::MsgBox(QStringLiteral("User '") + t.Username + QStringLiteral("' will get enrolled into Class '") + k.Description
                                 + QStringLiteral("' if you continue with this import.  Continue?"),
                             vb::vbOKCancel, QStringLiteral("Scores Import"))
            != vb::vbOK)
            appError(38, QStringLiteral("User Canceled Import operation due to extra class enrollment of user '") + t.Username
                             + QStringLiteral("' into class '") + k.Description + QStringLiteral("'."));
    }
    checkDuplicates(S);
    writeAttempt(S);
}

// The file user's primary id and the central class of attempt S.
void VLScoresFile::attemptUser(int32_t S, QString& P, int32_t& C)
{
    const QString s = QString::number(S);
    // summary.tst_id is the file's own test number and matches standalone.new_tst_id, while
    // standalone also carries the class id used in the central database. An attempt without a
    // taker or a standalone row yields nothing here and is refused, leaving P and C untouched.
    const QList<FileRow> who = fileRows(
        db().Database(), QStringLiteral("SELECT ta_id1, standalone.cl_id FROM (summary INNER JOIN takers ON summary.ta_id = takers.ta_id) "
                                        "INNER JOIN standalone ON standalone.new_tst_id = summary.tst_id WHERE summary.su_id = ")
                             + s);
    if (who.isEmpty())
        appError(12, QStringLiteral("There is Missing information in the Scores File about summary ") + s);
    P = str(who.first()["ta_id1"]);
    C = who.first()["cl_id"].toInt();
}

// An automatic match needs exactly one central user with the same primary id, and also one
// agreeing field out of user name, last name and e-mail. With the same id and last name "Lee" on
// both sides, a different e-mail does not matter; if none of the three agrees, the operator
// decides.
void VLScoresFile::matchUser(const QString& P)
{
    CDAC_ADO& ado = db().Database();
    bool found = false;
    KeyedList central;
    try {
        central = db().SelectSingleton(QStringLiteral("ta_id, ta_username, ta_last, ta_email"), QStringLiteral("takers"),
                                       QStringLiteral("ta_id1 = '") + ado.EscapeSQL(P) + u'\'');
        found = true;
    } catch (const vb::VLError&) {
        // No row or several: no automatic match.
    }
    if (found) {
        const QList<FileRow> file = fileRows(
            ado, QStringLiteral("SELECT ta_username, ta_last, ta_email FROM takers WHERE ta_id1 = '") + fileText(P) + u'\'');
        if (file.isEmpty())
            appError(12, QStringLiteral("There is Missing information in the Scores File about user ") + P);
        for (const char* c : {"ta_username", "ta_last", "ta_email"}) {
            if (agree(central.Item(QString::fromLatin1(c)), file.first()[c])) {
                m_users.insert(P, central.Item(QStringLiteral("ta_id")).toInt());
                return;
            }
        }
    }
    // All columns are fetched to show the operator what is known about the person. Nulls are
    // skipped and not counted: a row of 12 columns with 4 Nulls is announced as having 8 fields
    // set.
    RecordsetPtr rs = ado.RunSQLReturnRS(QStringLiteral("SELECT * from takers WHERE ta_id1 = '") + fileText(P) + u'\'', 3, 1, kFile);
    QString lines;
    int count = 0;
    if (!rs->Eof()) {
        for (int i = 0; i < rs->FieldCount(); ++i) {
            const QVariant v = rs->value(i);
            if (v.isNull())
                continue;
            lines += rs->Fields(i).Name() + QStringLiteral(" = ") + v.toString() + CRLF;
            ++count;
        }
    }
    rs->Close();
    const QString text = QStringLiteral("You need to connect this user from the scores file with a user from the root database.") + CRLF
                         + QStringLiteral("The user in the scores file has the following ") + QString::number(count)
                         + QStringLiteral(" fields set:") + CRLF + lines;
    if (!m_matcher)
        appError(38, QStringLiteral("User Canceled Matching User dialog."));
    // The matcher's answer is stored as it comes; 0 means that writeAttempt will create a new
    // central user.
    m_users.insert(P, m_matcher->MatchExistingUser(text, db(), nullptr));
}

void VLScoresFile::checkAttempt(int32_t S)
{
    const QString s = QString::number(S);
    const QList<FileRow> rows = fileRows(
        db().Database(), QStringLiteral("SELECT standalone.tst_id, tst_name, standalone.cl_id, cl_name, new_tst_id FROM summary INNER JOIN standalone "
                                        "ON summary.tst_id = standalone.new_tst_id WHERE su_id = ")
                             + s);
    if (rows.isEmpty())
        appError(12, QStringLiteral("There is Missing information in the Scores File about summary ") + s);
    const FileRow& r = rows.first();
    // tst_id is the test's number in the central database, unlike new_tst_id, which exists only
    // within the file. The number alone does not prove that both sides mean the same test, so the
    // names are compared as well.
    const int32_t tst = r["tst_id"].toInt();
    const int32_t cl = r["cl_id"].toInt();
    const QString id = QString::number(tst);
    VLTest test;
    test.InitFromDB(db(), tst);
    if (!test.IsValid())
        appError(44, QStringLiteral("The Test with ID ") + id + QStringLiteral(" in this Scores File doesn't exist in the Root Database."));
    if (test.Name != str(r["tst_name"]))
        appError(42, QStringLiteral("The Test with ID ") + id + QStringLiteral(" in this Scores File thinks it is named '") + str(r["tst_name"])
                         + QStringLiteral("', but the test with the same ID in the Root DB is named '") + test.Name + QStringLiteral("'."));
    VLClass k;
    k.InitFromDB(db(), cl);
    // The file's cl_name is held against the central class's code, not its description; the
    // description only appears in the message.
    if (k.code != str(r["cl_name"]))
        appError(41, QStringLiteral("The Class with ID ") + QString::number(cl) + QStringLiteral(" in this Scores File thinks it should have the name '")
                         + str(r["cl_name"]) + QStringLiteral("' but in the root DB, that class is named '") + k.Description + QStringLiteral("'."));
    if (!db().IsTestInClassbyID(tst, cl))
        appError(40, QStringLiteral("The Scores File claims that Test ID ") + id + QStringLiteral(" is in Class ID ") + QString::number(cl)
                         + QStringLiteral(", but the Root DB has no connection between this test and this class."));
    if (rows.size() > 1)
        appError(13, QStringLiteral("There was more than one listing in the Scores File to describe TST_ID ") + str(rows.at(1)["tst_id"])
                         + QStringLiteral(" for summary ID ") + s);
    // Stored only after every check has passed; writeAttempt takes the central test id from here.
    m_attempts.insert(s, tst);
}

void VLScoresFile::checkDuplicates(int32_t S)
{
    CDAC_ADO& ado = db().Database();
    const QString s = QString::number(S);
    const QList<FileRow> rows = fileRows(
        ado, QStringLiteral("SELECT su_datestarted, su_dateended, standalone.tst_id, standalone.cl_id, su_test_center, su_q_bank, su_q_bank_score, "
                            "su_timeused, ta_id1, Imported FROM (summary INNER JOIN takers ON takers.ta_id = summary.ta_id) INNER JOIN standalone "
                            "ON standalone.new_tst_id = summary.tst_id WHERE su_id = ")
                 + s);
    if (rows.isEmpty())
        appError(12, QStringLiteral("We expected an object in the scores file with summary ID ") + s + QStringLiteral(" but it wasn't there."));
    const FileRow& r = rows.first();
    // Every value of the file reaches the statement as a typed literal; a Null matches Null.
    auto date = [&](const char* c) {
        // In SQL "= NULL" is not true for any row, so a missing date has to become "is null" for
        // two attempts without an end date to be found equal.
        const QDateTime d = r[c].toDateTime();
        return d.isValid() ? QStringLiteral(" = ") + ado.EscapeDateDB(d) : QStringLiteral(" is null");
    };
    auto number = [&](const char* c) {
        return r[c].isNull() ? QStringLiteral(" is null") : QStringLiteral(" = ") + numberLiteral(r[c]);
    };
    auto text = [&](const char* column, const char* c) {
        // Null and empty text count as the same on the central side: a Null su_q_bank in the file
        // becomes "(su_q_bank is null or su_q_bank = '')".
        const QString col = QString::fromLatin1(column);
        return r[c].isNull() ? QStringLiteral("(") + col + QStringLiteral(" is null or ") + col + QStringLiteral(" = '')")
                             : col + QStringLiteral(" = '") + ado.EscapeSQL(r[c].toString()) + u'\'';
    };
    QString sql = QStringLiteral("SELECT su_id FROM summary WHERE su_datestarted") + date("su_datestarted") + QStringLiteral(" AND su_dateended")
                  + date("su_dateended") + QStringLiteral(" AND tst_id = ") + QString::number(r["tst_id"].toInt())
                  + QStringLiteral(" AND cl_id = ") + QString::number(r["cl_id"].toInt()) + QStringLiteral(" AND ")
                  + text("su_test_center", "su_test_center") + QStringLiteral(" AND ") + text("su_q_bank", "su_q_bank")
                  + QStringLiteral(" AND su_q_bank_score") + number("su_q_bank_score") + QStringLiteral(" AND su_timeused") + number("su_timeused");
    // For a user who is yet to be created there is no central id to compare, so the condition is
    // left out and the attempts of all users are searched.
    const int32_t user = m_users.value(str(r["ta_id1"]));
    if (user != 0)
        sql += QStringLiteral(" AND ta_id = ") + QString::number(user);
    QString list;
    int found = 0;
    RecordsetPtr rs = ado.RunSQLReturnRS(sql, 0, 1, kMain);
    for (; !rs->Eof(); rs->MoveNext()) {
        list += QString::number(rs->value(0).toInt()) + u' ';
        ++found;
    }
    rs->Close();
    // The file's mark and the central search are independent signs, and either one is enough to
    // ask. With the mark set and nothing found, only the first sentence appears; with both,
    // "Furthermore, " joins them.
    const bool imported = !r["imported"].isNull() && r["imported"].toBool();
    if (!imported && found == 0)
        return;
    QString warning;
    if (imported)
        warning = QStringLiteral("It appears that the summary with ID ") + s
                  + QStringLiteral(" in the scores file is marked as already having been imported.") + CRLF;
    if (imported && found > 0)
        warning += QStringLiteral("Furthermore, ");
    if (found == 1)
        warning += QStringLiteral("It is possible that the summary with ID ") + list
                   + QStringLiteral(" in the root database is a duplicate of the summary with ID ") + s + QStringLiteral(" in the scores file.");
    else if (found > 1)
        warning += QStringLiteral("It is possible that the following ") + QString::number(found)
                   + QStringLiteral(" Test Taking Summaries in the root DB are duplicates of summary with ID ") + s
                   + QStringLiteral(" in the scores file being imported now:") + CRLF + list;
    warning += CRLF + QStringLiteral("Click OK to continue importing this score.");
    if (platform::MsgBox(warning, vb::vbOKCancel, QStringLiteral("Possible Duplicate Importing")) != vb::vbOK)
        appError(38, QStringLiteral("User Canceled Scores File import operation for summary ID ") + s
                         + QStringLiteral(" because of possible duplicate importing."));
}

void VLScoresFile::writeAttempt(int32_t S)
{
    CDAC_ADO& ado = db().Database();
    const QString s = QString::number(S);
    QString P;
    int32_t C = 0;
    attemptUser(S, P, C);
    const int32_t U = m_users.value(P);
    const int32_t T = m_attempts.value(s);

    const QVariant max = scalar(ado, QStringLiteral("SELECT MAX(su_attempts) AS maxattempts FROM summary WHERE ta_id = %1 AND cl_id = %2 AND tst_id = %3")
                                         .arg(U)
                                         .arg(C)
                                         .arg(T));
    // MAX over no rows gives Null, which makes this take number 1; with a highest stored attempt
    // of 3 it becomes 4. The file's own attempt count is not used.
    const int32_t number = max.isNull() ? 1 : max.toInt() + 1;
    VLTest test;
    test.InitFromDB(db(), T);
    // Option 0 allows one take and option 2 allows RetakeTimes; other values set no limit here.
    // With option 2, RetakeTimes 3 and number 4, the operator is told that this is take #4 of a
    // test meant to be taken 3 times, and may still go on.
    if ((test.RetakeOptions == 0 && number > 1) || (test.RetakeOptions == 2 && test.RetakeTimes < number)) {
        const int32_t allowed = test.RetakeOptions == 0 ? 1 : test.RetakeTimes;
        const QString text = QStringLiteral("The summary being imported for user ID '") + QString::number(U) + QStringLiteral("' on test '") + test.Name
                             + QStringLiteral("' will exceed the allowed number of retakes if you continue this import.") + CRLF
                             + QStringLiteral("This will count as take #") + QString::number(number)
                             + QStringLiteral(" and this test is only supposed to be taken ") + QString::number(allowed)
                             + (allowed == 1 ? QStringLiteral(" time.") : QStringLiteral(" times.")) + CRLF
                             + QStringLiteral("Click OK to continue with this import.");
        if (platform::MsgBox(text, vb::vbOKCancel) != vb::vbOK)
            appError(38, QStringLiteral("User Canceled ScoresFile import because the designated user had already taken the test too many times."));
    }

    // The user as the file has it, asked about before anything is written.
    const QList<FileRow> fileUser = fileRows(ado, QStringLiteral("SELECT * from takers WHERE ta_id1 = '") + fileText(P) + u'\'');
    if (fileUser.isEmpty())
        appError(12, QStringLiteral("There is Missing information in the Scores File about user ") + P);
    const FileRow& fu = fileUser.first();
    VLTaker user;
    if (U != 0) {
        user.InitFromDB(db(), U);
        QString lines;
        for (const UserField& f : kUserFields) {
            // A Null in the file means no change, but an empty text that is not Null does replace
            // the central value and is listed. When nothing differs, no question is asked.
            const QVariant v = fu[f.column];
            if (!v.isNull() && v.toString() != user.*f.member)
                lines += QString::fromLatin1(f.label) + QStringLiteral(" will change to '") + v.toString() + QStringLiteral("' (was '")
                         + user.*f.member + QStringLiteral("')") + CRLF;
        }
        if (!lines.isEmpty()
            && platform::MsgBox(QStringLiteral("This will change the data for user '") + user.Username + QStringLiteral("' in the following ways:")
                                    + CRLF + lines,
                                vb::vbOKCancel)
                   != vb::vbOK)
            appError(38, QStringLiteral("User Canceled Scores File import because of changes to user '") + user.Username + QStringLiteral("'."));
    } else {
        user.Username = str(fu["ta_username"]);
        user.ID1 = str(fu["ta_id1"]);
        user.UserType = 3;
        user.LoginDisabled = false;
        user.IsDisabled = false;
    }
    // The test for Null matches the one behind the prompt, so what is assigned to an existing user
    // is what the operator agreed to. A new user gets the same fields here, on top of the identity
    // set above.
    for (const UserField& f : kUserFields) {
        const QVariant v = fu[f.column];
        if (!v.isNull())
            user.*f.member = v.toString();
    }

    const QList<FileRow> summary = fileRows(ado, QStringLiteral("SELECT * FROM summary WHERE su_id = ") + s);
    if (summary.isEmpty())
        appError(12, QStringLiteral("There is Missing information in the Scores File about summary ") + s);
    const FileRow& fs = summary.first();
    const QList<FileRow> details = fileRows(ado, QStringLiteral("SELECT * from detail WHERE su_id = ") + s);

    // The answers' sections: the test's one section, else the file's sections in
    // order matched with the test's by their numbers.
    QList<int32_t> central;
    {
        RecordsetPtr rs = ado.RunSQLReturnRS(QStringLiteral("select section_id from sections where tst_id = %1 order by section_num, section_id").arg(T),
                                             0, 1, kMain);
        for (; !rs->Eof(); rs->MoveNext())
            central << rs->value(0).toInt();
        rs->Close();
    }
    // The map's ascending key order is what the matching below depends on; a hash would pair
    // sections at random. The zeros put in first are placeholders, and a file without a section_id
    // column is treated as having one section numbered 0.
    QMap<qint64, int32_t> sectionOf;   // the file's section id -> the central one
    QSet<QPair<qint64, qint64>> answered;
    for (const FileRow& d : details) {
        const qint64 fileSection = d.has(QStringLiteral("section_id")) ? d["section_id"].toLongLong() : 0;
        sectionOf.insert(fileSection, 0);
        // A question is answered once per attempt and section.
        if (!d.has(QStringLiteral("de_id")) || d["de_id"].isNull())
            appError(12, QStringLiteral("There is Missing information in the Scores File about the answers of summary ") + s);
        // The key is the pair of section and question, so question 1 may occur in sections 4 and
        // 9, but not twice in section 4.
        if (answered.contains({fileSection, d["de_id"].toLongLong()}))
            appError(12, QStringLiteral("The Scores File holds more than one answer to question ") + d["de_id"].toString()
                             + QStringLiteral(" of summary ") + s);
        answered.insert({fileSection, d["de_id"].toLongLong()});
    }
    if (central.size() == 1) {
        for (auto it = sectionOf.begin(); it != sectionOf.end(); ++it)
            it.value() = central.first();
    } else if (!sectionOf.isEmpty()) {
        // The pairing goes by position, so it only works when both sides have the same number of
        // sections. File sections 4 and 9 against central sections 21 and 30 give 4 to 21 and 9 to
        // 30.
        if (sectionOf.size() != central.size())
            appError(12, QStringLiteral("The summary with ID ") + s + QStringLiteral(" in the Scores File holds answers of ")
                             + QString::number(sectionOf.size()) + QStringLiteral(" sections, but the test in the Root Database has ")
                             + QString::number(central.size()) + QStringLiteral(" sections."));
        int i = 0;
        for (auto it = sectionOf.begin(); it != sectionOf.end(); ++it)
            it.value() = central.at(i++);
    }

    // Central writes from here to commit() stand or fall together; an exception on the way leaves
    // them uncommitted. The order follows the keys: the user's id is needed for the enrollment and
    // the summary, and the summary's id for the answers and section rows.
    CDAC_ADO::TransactionGuard txn(ado, kMain);
    user.CommitToDB(db());
    const int32_t newUser = user.ID;
    db().EnrollTakerInClassbyID(newUser, C);

    VLSummary su;
    su.TestID = T;
    su.TakerID = newUser;
    su.ClassID = C;
    su.Attempts = number;
    // A column that is absent or Null leaves the member at the value VLSummary starts with,
    // instead of forcing it to 0 or empty.
    auto present = [&](const char* c) { return fs.has(QString::fromLatin1(c)) && !fs[c].isNull(); };
    if (present("su_lastscore")) su.LastScore = fs["su_lastscore"].toDouble();
    if (present("su_test_center")) su.TestCenter = fs["su_test_center"].toString();
    if (present("su_q_bank")) su.QuestionBank = fs["su_q_bank"].toString();
    if (present("su_q_bank_score")) su.QuestionBankScore = fs["su_q_bank_score"].toDouble();
    if (present("su_exit_ok")) su.ExitOK = fs["su_exit_ok"].toBool();
    if (present("su_finished")) su.Finished = fs["su_finished"].toBool();
    if (present("su_datestarted")) su.DateStarted = fs["su_datestarted"].toDateTime();
    if (present("su_dateended")) su.DateEnded = fs["su_dateended"].toDateTime();
    if (present("su_timeused")) su.TimeUsed = fs["su_timeused"].toDouble();
    if (present("su_survey")) su.SurveyID = fs["su_survey"].toInt();
    if (present("su_objective_score")) su.ObjectiveScore = fs["su_objective_score"].toDouble();
    su.CommitToDB(db());
    // Written by a separate statement, which needs the id that the commit above has just supplied.
    if (present("su_passed"))
        ado.RunSQL(QStringLiteral("update summary set su_passed = %1 where su_id = %2").arg(ado.EscapeBoolDB(fs["su_passed"].toBool(), true)).arg(su.ID),
                   kMain);

    struct SectionSum {
        // score adds up all answers and objective leaves out essays, while possible adds the
        // points of questions that the central test knows and that have an answer row in the file.
        double score = 0, objective = 0, possible = 0;
    };
    QMap<int32_t, SectionSum> sums;
    QHash<QString, QPair<double, bool>> questions;   // "section:number" -> points, essay
    {
        RecordsetPtr rs = ado.RunSQLReturnRS(QStringLiteral("select section_id, q_number, q_points, q_type from vl_questions where tst_id = %1").arg(T),
                                             0, 1, kMain);
        for (; !rs->Eof(); rs->MoveNext())
            questions.insert(QString::number(rs->value(0).toInt()) + u':' + QString::number(rs->value(1).toInt()),
                             {VLRecordRow::real(*rs, "q_points"), VLRecordRow::text(*rs, "q_type") == QLatin1String("Essay")});
        rs->Close();
    }
    for (const FileRow& d : details) {
        // Null texts and numbers of a file row are stored empty and 0.
        VLDetail de;
        de.q_num = d["de_id"].toInt();
        de.S_ID = su.ID;
        de.percent = d["de_percent"].toDouble();
        de.score = d["de_score"].toDouble();
        de.Answer = str(d["de_answerrtf"]);
        de.Notes = str(d["de_notesrtf"]);
        de.AnswerOrder = str(d["de_answer_order"]);
        de.TextSupplement = str(d["de_text_supplement"]);
        de.TimeSpent = d["de_timespent"].toDouble();
        de.TimesAnswered = d["de_timesanswered"].toInt();
        de.PresentationOrder = d["de_question_order"].toInt();
        if (d.has(QStringLiteral("de_bookmark")))
            de.BookMark = !d["de_bookmark"].isNull() && d["de_bookmark"].toBool();
        if (d.has(QStringLiteral("de_feedbackrtf")))
            de.feedback = str(d["de_feedbackrtf"]);
        de.section_id = sectionOf.value(d.has(QStringLiteral("section_id")) ? d["section_id"].toLongLong() : 0);
        de.CommitToDB(db());
        SectionSum& sum = sums[de.section_id];
        sum.score += de.score;
        const auto q = questions.constFind(QString::number(de.section_id) + u':' + QString::number(de.q_num));
        // Say question 1 is worth 10 and scored 8, and essay 2 is worth 20 and scored 15: score is
        // 23, objective 8, possible 30. A question that is unknown centrally and scored 2 would
        // raise score to 25 and objective to 10, with possible still 30.
        if (q != questions.cend()) {
            sum.possible += q->first;
            if (!q->second)
                sum.objective += de.score;
        } else {
            sum.objective += de.score;
        }
    }
    if (!sums.isEmpty()) {
        // The condition matches no row on purpose: the row set is only a target for AddNew.
        RecordsetPtr rs = ado.RunSQLReturnRS(QStringLiteral("select * from summary_section where 1 = 0"), 1, 3, kMain);
        for (auto it = sums.cbegin(); it != sums.cend(); ++it) {
            if (it.key() == 0)
                continue;
            const double mark = modVLTests::PercentColumn(
                scalar(ado, QStringLiteral("select pass_fail_percent from sections where section_id = %1").arg(it.key())));
            rs->AddNew();
            rs->Fields(QStringLiteral("su_id")) = su.ID;
            rs->Fields(QStringLiteral("section_id")) = it.key();
            // Position in the test's section order, counted from 1: with central sections 21 and
            // 30, section 30 gets 2.
            rs->Fields(QStringLiteral("section_order")) = int(central.indexOf(it.key()) + 1);
            rs->Fields(QStringLiteral("su_s_lastscore")) = it->score;
            rs->Fields(QStringLiteral("su_s_objective_score")) = it->objective;
            rs->Fields(QStringLiteral("su_s_q_bank_score")) = it->possible;
            rs->Fields(QStringLiteral("su_s_passed")) = modVLTests::IsSectionPassed(it->score, it->possible, mark);
            rs->Update();
        }
        rs->Close();
    }
    txn.commit();
    // Recorded only after the commit, so a rolled-back user id does not stay in the map. For a new
    // user this replaces the 0, and the person's next attempt goes to the same central user
    // instead of creating another.
    m_users.insert(P, newUser);

    // Marked once the attempt is stored: every attempt of that test in the file.
    ado.RunSQL(QStringLiteral("UPDATE standalone SET imported = ") + platform::db::Dialect::ofEngineCode(kAccess).boolLiteral(true, false)
                   + QStringLiteral(" WHERE tst_id = ") + QString::number(T),
               kFile);
}
