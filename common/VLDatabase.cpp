/*
 * Answers the programs' questions about the shared database by building SQL text and running it on
 * the one session the object owns. Single values pass through SelectSingleton, which raises an
 * application error unless exactly one row matches; the membership and stand-alone queries turn
 * that error into a plain answer. New enrolments and log rows are added through recordsets opened
 * on an empty selection. The last part rebuilds the question order of an attempt from its bank
 * filter, the section's questions and the detail rows. Designations are cached in the object,
 * while settings such as the log level are read again at each call.
 */
#include "common/VLDatabase.h"
#include "common/VLTaker.h"
#include "common/modAuth.h"
#include "common/modErrors.h"
#include "common/modLists.h"
#include "common/parseQuestionFilter.h"
#include "common/modVLCommon.h"
#include "common/modVLEnums.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"
#include "platform/db/StorableText.h"
#include "platform/VB.h"

#include <QFileInfo>

using platform::db::Recordset;

namespace {

// The number raised is vbObjectError + k, so a caller that singles out one error must compare with
// the same sum, as ListPNOrderedQuestionsFromSummary does for 524.
[[noreturn]] void raiseApp(int k, const QString& description)
{
    vb::Raise(vb::vbObjectError + k, modVLCommon::GetErrorSource(), description);
}

// An empty condition yields no WHERE at all, so the whole table is selected. The reads of admin
// and tst_st depend on this, as those tables are expected to hold a single row.
QString whereOf(const QString& whereText)
{
    return whereText.isEmpty() ? QString() : QStringLiteral(" WHERE ") + whereText;
}

} // namespace

VLDatabase::VLDatabase(CDAC_ADO_Params* params, bool overrideVersionCheck)
    : m_db(std::make_unique<CDAC_ADO>())
{
    // The parameters must be in place before OpenDBs runs. The constructor itself does not report
    // how the opening went; VLCommonSession::StartUp reads OpenResult() for that before it goes
    // on.
    if (params)
        m_db->setGDBParams(params);
    m_db->OpenDBs(overrideVersionCheck);
}

VLDatabase::~VLDatabase() = default;

QString VLDatabase::dataPath()
{
    return m_db->gDBParams()->sPath();
}

QString VLDatabase::mediaPath()
{
    // Ends in a slash, so a file name can be appended directly.
    return platform::JoinPath(dataPath(), QStringLiteral("media")) + u'/';
}

QString VLDatabase::adminText(const char* column)
{
    // Raises 524 when admin is empty and 525 when it has more than one row; a null column comes
    // back as empty text.
    return SelectSingletonField(QString::fromLatin1(column), QStringLiteral("admin"), QString()).toString();
}

QString VLDatabase::InstitutionName() { return adminText("ad_institutioninfo"); }
QString VLDatabase::InstitutionAdditionalInfo() { return adminText("ad_institutionaddl"); }
QString VLDatabase::GenericDisclaimer() { return adminText("ad_genericdisclaimer"); }

// ---- Stand-alone settings -----------------------------------------------------

bool VLDatabase::isStandalone()
{
    // The flag may arrive as a Boolean, as the words true or false in whatever letter case, or as
    // a number, where all but 0 means true. A VLError on the way, such as the 524 for an empty
    // tst_st, means not stand-alone.
    try {
        const QVariant v = SelectSingletonField(QStringLiteral("st"), QStringLiteral("tst_st"), QString());
        if (v.typeId() == QMetaType::Bool)
            return v.toBool();
        const QString t = v.toString().trimmed();
        if (t.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0)
            return false;
        return vb::CDbl(t) != 0;
    } catch (const vb::VLError&) {
        return false;
    }
}

int16_t VLDatabase::StandaloneLoginOption()
{
    try {
        const QString v = isStandalone()
            ? SelectSingletonField(QStringLiteral("option_login"), QStringLiteral("tst_st"), QString()).toString()
            : QStringLiteral("0");
        // Only the exact text "0" gives 0; other text, even the empty text of a null column, gives
        // 1.
        return v == QStringLiteral("0") ? 0 : 1;
    } catch (const vb::VLError&) {
        return 0;
    }
}

int16_t VLDatabase::StandaloneTakeOption()
{
    try {
        // Login option 1 settles the answer before option_take is read, so the stored take option
        // matters only while the login option is 0.
        if (StandaloneLoginOption() == 1)
            return 1;
        const QString v = isStandalone()
            ? SelectSingletonField(QStringLiteral("option_take"), QStringLiteral("tst_st"), QString()).toString()
            : QStringLiteral("0");
        return vb::CInt(vb::CDbl(v));
    } catch (const vb::VLError&) {
        return 0;
    }
}

int16_t VLDatabase::StandaloneExitOption()
{
    try {
        const QString v = isStandalone()
            ? SelectSingletonField(QStringLiteral("option_exit"), QStringLiteral("tst_st"), QString()).toString()
            : QStringLiteral("0");
        // The text is converted by way of a double; a value the conversions refuse with a VLError
        // ends in the catch as 0.
        return vb::CInt(vb::CDbl(v));
    } catch (const vb::VLError&) {
        return 0;
    }
}

QVariant VLDatabase::StandaloneOtherOption(int32_t whichoption)
{
    try {
        const QString v = isStandalone()
            ? SelectSingletonField(QStringLiteral("option_other"), QStringLiteral("tst_st"), QString()).toString()
            : QStringLiteral("0");
        // option_other holds one letter per option, counted from 1. With "TFT", option 2 reads
        // v[1], an F, and gives false, while option 4 lies past the end and gives an empty
        // variant. Callers must tell that empty variant from false. Outside stand-alone use the
        // text is "0", so no option has a value.
        if (whichoption < 1 || whichoption > v.size())
            return QVariant();
        const QChar c = v[whichoption - 1];
        if (c == u'T')
            return true;
        if (c == u'F')
            return false;
        return QVariant();
    } catch (const vb::VLError&) {
        return QVariant();
    }
}

// ---- Enrolment ---------------------------------------------------------------

bool VLDatabase::IsTestInClassbyID(int32_t testId, int32_t classId)
{
    try {
        // The row itself is not used, only whether SelectSingleton raises. Exactly one match gives
        // true; no match, several matches or a failing query give false.
        SelectSingleton(QStringLiteral("cl_id, tst_id"), QStringLiteral("tests_classes"),
                        QStringLiteral("cl_id = %1 AND tst_id = %2").arg(classId).arg(testId));
        return true;
    } catch (const vb::VLError&) {
        return false;
    }
}

bool VLDatabase::IsTakerInClassbyID(int32_t userId, int32_t classId)
{
    try {
        SelectSingleton(QStringLiteral("cl_id, ta_id"), QStringLiteral("takers_classes"),
                        QStringLiteral("cl_id = %1 AND ta_id = %2").arg(classId).arg(userId));
        return true;
    } catch (const vb::VLError&) {
        return false;
    }
}

void VLDatabase::EnrollTakerInClassbyID(int32_t userId, int32_t classId)
{
    // Makes a repeated call harmless: a taker already in the class gets no second row.
    if (!IsTakerInClassbyID(userId, classId))
        m_db->RunSQL(QStringLiteral("INSERT INTO takers_classes (ta_id, cl_id) VALUES (%1, %2)").arg(userId).arg(classId), 1);
}

// The user's id stands in the join condition, not in WHERE, because a test without a row has null
// in all tt columns and a WHERE test on the id would drop it. If the class has tests 3, 4 and 5
// and the user has a row for 4 in it, the query gives 3 and 5.
void VLDatabase::EnrollIntoTest(int32_t classId, int32_t userId)
{
    // Every test of the class that has no row for this user in this class.
    RecordsetPtr tests = m_db->RunSQLReturnRS(
        QStringLiteral("select tc.tst_id from tests_classes tc left outer join takers_tests tt on "
                       "(tt.cl_id = tc.cl_id and tt.tst_id = tc.tst_id and tt.ta_id = %1) "
                       "where tc.cl_id = %2 and tt.ta_id is null").arg(userId).arg(classId),
        0, 1, 1);
    // With nothing to add, the method leaves before a transaction is begun.
    if (tests->Eof()) {
        tests->Close();
        return;
    }
    // Every test of the class or none.
    CDAC_ADO::TransactionGuard txn(*m_db);
    // The condition 1 = 0 matches no row, so the recordset brings only the columns that AddNew
    // needs.
    RecordsetPtr add = m_db->RunSQLReturnRS(QStringLiteral("select * from takers_tests where 1 = 0"), 1, 3, 1);
    // Taken once before the loop, so that all rows of one call carry the same enrolment time.
    const QDateTime now = vb::Now();
    while (!tests->Eof()) {
        add->AddNew();
        add->Fields(QStringLiteral("ta_id")) = userId;
        add->Fields(QStringLiteral("cl_id")) = classId;
        add->Fields(QStringLiteral("tst_id")) = tests->value(0);
        add->Fields(QStringLiteral("enrolled")) = now;
        add->Update();
        tests->MoveNext();
    }
    add->Close();
    tests->Close();
    txn.commit();
}

// ---- Designations ------------------------------------------------------------

QString VLDatabase::designation(int index, const char* column)
{
    // A separate flag marks the slot as loaded, since an empty designation is a valid value and
    // would otherwise be read at each call. If adminText raises, the flag stays false and the next
    // call tries again. A later change in admin is not seen by this object.
    if (!m_designationLoaded[index]) {
        m_designation[index] = adminText(column);
        m_designationLoaded[index] = true;
    }
    return m_designation[index];
}

// Each name needs its own index from 0 to 7, the size of the two cache arrays. Two names sharing
// an index would both return whichever column was read first.
QString VLDatabase::TakerReferenceSingular() { return designation(0, "stakername"); }
QString VLDatabase::TakerReferencePlural() { return designation(1, "stakersname"); }
QString VLDatabase::AdministratorReferenceSingular() { return designation(2, "sadministratorname"); }
QString VLDatabase::AdministratorReferencePlural() { return designation(3, "sadministratorsname"); }
QString VLDatabase::InstructorReferenceSingular() { return designation(4, "sinstructorname"); }
QString VLDatabase::InstructorReferencePlural() { return designation(5, "sinstructorsname"); }
QString VLDatabase::ClassReferenceSingular() { return designation(6, "sclassname"); }
QString VLDatabase::ClassReferencePlural() { return designation(7, "sclassesname"); }

int32_t VLDatabase::VerifyUserLogin(const QString& userName, const QString& pw, int32_t& uid, bool& disabledReport)
{
    return modAuth::VerifyUserLogin(*this, userName, pw, uid, disabledReport);
}

// ---- Single values and counts --------------------------------------------------

void VLDatabase::ExecuteSQL(const QString& sqlstr)
{
    m_db->RunSQL(sqlstr, 1);
}

KeyedList VLDatabase::SelectSingleton(const QString& fieldnames, const QString& tableName, const QString& whereText)
{
    RecordsetPtr rs = m_db->RunSQLReturnRS(QStringLiteral("SELECT ") + fieldnames + QStringLiteral(" FROM ") + tableName + whereOf(whereText), 0, 1, 1);
    if (rs->Eof()) {
        rs->Close();
        raiseApp(524, QStringLiteral("Expected there to be exactly one record in table '") + tableName + QStringLiteral("' such that '")
                          + whereText + QStringLiteral("', but there were no such records."));
    }
    KeyedList out;
    // The values are copied before MoveNext, which leaves the row in order to find out whether a
    // second one follows.
    for (int i = 0; i < rs->FieldCount(); ++i)
        out.Add(rs->value(i), rs->Fields(i).Name());
    rs->MoveNext();
    if (!rs->Eof()) {
        rs->Close();
        raiseApp(525, QStringLiteral("Expected there to be exactly one record in table '") + tableName + QStringLiteral("' such that '")
                          + whereText + QStringLiteral("', but there were more than one!"));
    }
    rs->Close();
    return out;
}

QVariant VLDatabase::SelectSingletonField(const QString& fieldName, const QString& tableName, const QString& whereText)
{
    const KeyedList row = SelectSingleton(fieldName, tableName, whereText);
    // A fieldName listing two columns, such as "a, b", gives two entries and is refused here.
    if (row.Count() != 1)
        raiseApp(525, QStringLiteral("Expected there to be exactly one field in table '") + tableName + QStringLiteral("' with name '")
                          + fieldName + u'\'');
    // The list counts from 1. A database null is turned into empty text, so callers can convert
    // the result directly but cannot tell null from empty.
    const QVariant v = row.Item(1);
    return v.isNull() ? QVariant(QString()) : v;
}

int32_t VLDatabase::Count(const QString& tableName, const QString& whereText, int32_t dbtype)
{
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + tableName + whereOf(whereText);
    // Hands on the caller's dbtype, where the other queries of this class use a fixed 1.
    RecordsetPtr rs = m_db->RunSQLReturnRS(sql, 0, 1, dbtype);
    // COUNT(*) gives one row holding 0 when nothing matches, so a result without rows is an error
    // and not a count of zero.
    if (rs->Eof()) {
        rs->Close();
        raiseApp(524, QStringLiteral("Expected there to be a some response to this query: '") + platform::db::StatementShape(sql) + QStringLiteral("'."));
    }
    if (rs->FieldCount() != 1) {
        rs->Close();
        raiseApp(527, QStringLiteral("Expected to get exactly one field back from a COUNT(*) style query."));
    }
    const int32_t n = vb::CLng(vb::CDbl(rs->value(0)));
    rs->MoveNext();
    if (!rs->Eof()) {
        rs->Close();
        raiseApp(525, QStringLiteral("More than one record was returned from this COUNT query!"));
    }
    rs->Close();
    return n;
}

int32_t VLDatabase::CountDistinct(const QString& fieldName, const QString& tableName, const QString& whereText)
{
    // The distinct rows themselves are counted, so null counts as a value: 5, 5 and null give 2,
    // where COUNT(DISTINCT) in SQL would give 1. As in VLClass::InitFromDB, which also relies on
    // RecordCount, 3 is passed here instead of the 0 used for stepping through rows.
    RecordsetPtr rs = m_db->RunSQLReturnRS(QStringLiteral("SELECT DISTINCT ") + fieldName + QStringLiteral(" FROM ") + tableName + whereOf(whereText), 3, 1, 1);
    const int32_t n = int32_t(rs->RecordCount());
    rs->Close();
    return n;
}

void VLDatabase::DestroyAllLocksForTaker(int32_t userId)
{
    m_db->RunSQL(QStringLiteral("delete from locks where lk_ta_id = %1").arg(userId), 1);
}

int32_t VLDatabase::GetUserType(int32_t userId)
{
    VLTaker t;
    t.InitFromDB(*this, userId);
    return t.UserType;
}

bool VLDatabase::NeedsAdminULDPrompt()
{
    // A flag column: the servers hand back a small integer where SQLite gives a Boolean.
    const QVariant v = SelectSingletonField(QStringLiteral("ad_db_update_prompt"), QStringLiteral("admin"), QString());
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (vb::IsNumeric(v))
        return vb::CDbl(v) != 0;
    // Among other texts only True counts, in whatever letter case; the empty text that stands for
    // a null flag gives false.
    return v.toString().compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0;
}

void VLDatabase::ClearNeedsAdminULDPrompt()
{
    // Has no WHERE, as admin is expected to hold one row.
    m_db->RunSQL(QStringLiteral("UPDATE admin SET ad_db_update_prompt = ") + m_db->EscapeBoolDB(false, true), 1);
}

bool VLDatabase::IsTestBeingEdited(int32_t testId)
{
    // Only locks with lk_action 3 count; a lock on the test with another action leaves the answer
    // false.
    return Count(QStringLiteral("locks"), QStringLiteral("lk_tst_id = %1 AND lk_action = 3").arg(testId), 1) > 0;
}

int32_t VLDatabase::logLevel()
{
    const QVariant v = SelectSingletonField(QStringLiteral("ad_loglevel"), QStringLiteral("admin"), QString());
    // A level never set is null, arrives as empty text and counts as 0, which turns logging off in
    // Log.
    return v.toString().isEmpty() ? 0 : vb::CLng(vb::CDbl(v));
}

void VLDatabase::setLogLevel(int32_t level)
{
    m_db->RunSQL(QStringLiteral("UPDATE admin SET ad_loglevel = %1").arg(level), 1);
}

// ---- Logging -------------------------------------------------------------------

void VLDatabase::Log(QString& msg0, int32_t logType, int32_t userId, const QString& computerName)
{
    // The level is a mask with one bit per group of types: level 5 (binary 101) lets through types
    // whose bit is 1 or 4 and drops those whose bit is 2. It is read for each message, so
    // setLogLevel works from the next message on. This read lies outside the try of InsertLogRow,
    // so its errors reach the caller.
    const int32_t level = logLevel();
    if (level == 0)
        return;
    // The 16-bit bit of the type, widened with its sign.
    if ((level & int32_t(modVLEnums::LogLevelBit(logType))) == 0)
        return;
    InsertLogRow(msg0, logType, userId, computerName);
}

void VLDatabase::InsertLogRow(QString& msg0, int32_t logType, int32_t userId, const QString& computerName)
{
    // msg0 is a reference, so the caller's own text becomes "..." too; the const overload passes a
    // copy and keeps its caller's text unchanged.
    if (msg0.isEmpty())
        msg0 = QStringLiteral("...");
    // A VLError while writing is shown and not passed on, so the action being logged continues.
    try {
        RecordsetPtr rs = m_db->RunSQLReturnRS(QStringLiteral("select * from logs where 1 = 0"), 1, 3, 1);
        rs->AddNew();
        // Belongs between AddNew and Update, so that the key goes into the new row.
        m_db->SetNextInsertID(*rs, QStringLiteral("logs"), QStringLiteral("log_id"));
        rs->Fields(QStringLiteral("log_time")) = vb::Now();
        rs->Fields(QStringLiteral("log_ta_id")) = userId;
        rs->Fields(QStringLiteral("log_type")) = logType;
        rs->Fields(QStringLiteral("log_message")) = msg0;
        rs->Fields(QStringLiteral("log_where")) = computerName;
        rs->Update();
        rs->Close();
    } catch (const vb::VLError& e) {
        platform::MsgBox(QStringLiteral("A fatal error has occurred. It is suggested you restart the application. The error message is: ")
                             + u'\n' + e.Description(),
                         vb::vbOKOnly);
    }
}

// ---- Logo ----------------------------------------------------------------------

namespace {

// Flag columns: the servers hand back small integers where SQLite gives Booleans.
bool flagOf(const QVariant& v)
{
    // Values straight from a recordset can still be null, unlike those from SelectSingletonField,
    // and null counts as false.
    if (v.isNull())
        return false;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (vb::IsNumeric(v))
        return vb::CDbl(v) != 0;
    return v.toString().trimmed().compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
}

} // namespace

QString VLDatabase::SuggestedLogo(const modCache::CacheSession& session)
{
    RecordsetPtr rs = m_db->RunSQLReturnRS(QStringLiteral("select ad_testlogoshow, ad_testlogoname from admin"), 0, 1, 1);
    QString result;
    // Eof is tested first, as there is no value to read when admin is empty; the result then stays
    // empty.
    if (!rs->Eof() && flagOf(rs->value(0))) {
        QString logo;
        try {
            logo = modCache::GetLogoFile(*this, session, rs->value(1).toString());
        } catch (const vb::VLError& e) {
            // A logo file that leads out of its folder is no logo; other errors are the caller's.
            if (e.Number() != 75) {
                rs->Close();
                throw;
            }
        }
        // A path alone is not enough: a file that is missing, or a folder of that name, gives no
        // logo.
        if (!logo.isEmpty() && QFileInfo(logo).isFile())
            result = logo;
    }
    rs->Close();
    return result;
}

// ---- Order of an attempt's questions ------------------------------------------------

KeyedList VLDatabase::numbersOf(const QString& sql, const QString& column)
{
    KeyedList out;
    RecordsetPtr rs = m_db->RunSQLReturnRS(sql, 0, 1, 1);
    while (!rs->Eof()) {
        // Each number is also its own key as decimal text, so 12 is stored under "12".
        const int32_t n = vb::CLng(vb::CDbl(rs->value(column)));
        out.Add(n, QString::number(n));
        rs->MoveNext();
    }
    rs->Close();
    return out;
}

KeyedList VLDatabase::BankQuestionsOfAttempt(int32_t suId, int32_t sectionId)
{
    // Raises 524 when the attempt has no summary_section row for this section, which differs from
    // the empty list given for a filter that selects nothing in particular.
    const QVariant stored = SelectSingletonField(QStringLiteral("su_s_q_bank"), QStringLiteral("summary_section"),
                                                 QStringLiteral("su_id = %1 and section_id = %2").arg(suId).arg(sectionId));
    // The stored filter is rebuilt from its numbers, never appended as written.
    const QuestionFilter filter = parseQuestionFilter(stored.toString().trimmed().toLower());
    if (filter.kind != QuestionFilter::QNumbers && filter.kind != QuestionFilter::Topics)
        return KeyedList();
    // filter.sql() continues the WHERE clause, so the section condition still limits the result
    // and the space before it must stay.
    return numbersOf(QStringLiteral("SELECT q_number FROM vl_questions WHERE vl_questions.section_id = %1 ").arg(sectionId) + filter.sql(),
                     QStringLiteral("q_number"));
}

KeyedList VLDatabase::SectionQuestionList(int32_t sectionId, bool checkBank, bool shuffle)
{
    const QString where = QStringLiteral("section_id = %1").arg(sectionId);
    const QString bank = SelectSingletonField(QStringLiteral("section_bank"), QStringLiteral("sections"), where).toString().toUpper();
    // Whatever is not the word false, empty text included, counts as drawn from a bank. Callers
    // that pass checkBank as false get the section's own questions regardless.
    if (checkBank && bank != QStringLiteral("FALSE"))
        raiseApp(521, QStringLiteral("resolving QBank for a specific test hasn't been completed yet."));
    KeyedList list = numbersOf(QStringLiteral("SELECT q_number FROM vl_questions WHERE section_id = %1 ORDER BY q_number").arg(sectionId),
                               QStringLiteral("q_number"));
    // section_random is read only when shuffling was asked for; both must be true, otherwise the
    // order by number stays.
    if (shuffle && flagOf(SelectSingletonField(QStringLiteral("section_random"), QStringLiteral("sections"), where)))
        modLists::ShuffleList(list);
    return list;
}

KeyedList VLDatabase::ExpectedQuestionsOfAttempt(int32_t suId, int32_t sectionId)
{
    KeyedList bank = BankQuestionsOfAttempt(suId, sectionId);
    // An empty bank list means that no selection applies. Both flags are false so that a bank
    // section does not raise 521 and the order is the same at each call, which the rebuilding of
    // positions needs.
    return bank.isEmpty() ? SectionQuestionList(sectionId, false, false) : bank;
}

KeyedList VLDatabase::DetailQuestionsOfAttempt(int32_t suId, int32_t sectionId)
{
    // de_id is matched against q_number values by the caller below, so both lists hold question
    // numbers.
    return numbersOf(QStringLiteral("SELECT de_id FROM detail WHERE su_id = %1 and section_id = %2").arg(suId).arg(sectionId),
                     QStringLiteral("de_id"));
}

KeyedList VLDatabase::UnorderedDetailQuestions(int32_t suId, int32_t sectionId)
{
    return numbersOf(QStringLiteral("SELECT de_id FROM detail WHERE section_id = %1 and su_id = %2 AND de_question_order Is NULL")
                         .arg(sectionId).arg(suId),
                     QStringLiteral("de_id"));
}

// Goes through positions 1 to the expected count, takes the stored number where a detail row has
// that position and otherwise the next one from a pool. Example: questions 1 to 5 are expected,
// details exist for 1 to 4, with 3 stored at position 1 and 1 at position 2. Unordered are 2 and
// 4, missing is 5, the pool is 2, 4, 5, and the result is 3, 1, 2, 4, 5.
KeyedList VLDatabase::ListPNOrderedQuestionsFromSummary(int32_t suId, int32_t sectionId)
{
    const KeyedList expected = ExpectedQuestionsOfAttempt(suId, sectionId);
    const KeyedList details = DetailQuestionsOfAttempt(suId, sectionId);
    const KeyedList unordered = UnorderedDetailQuestions(suId, sectionId);

    // Works on a copy, because expected is still needed for the number of positions. What remains
    // are the questions without a detail row.
    KeyedList missing = modLists::CopyList(expected);
    modLists::RemoveListItems(missing, details);
    KeyedList pool = modLists::CopyList(unordered);
    modLists::AppendList(pool, missing);
    // Ascending unordered rows make the whole pool ascending: 2, 5 with 3 missing becomes 2, 3, 5.
    // Rows in another order, such as 5, 2, keep it and the pool is 5, 2, 3.
    if (modLists::IsListSorted(unordered))
        modLists::SortList(pool);

    KeyedList result;
    for (int i = 1; i <= expected.Count(); ++i) {
        const QString where = QStringLiteral("section_id = %1 and su_id = %2 AND de_question_order = %3").arg(sectionId).arg(suId).arg(i);
        int32_t number = 0;
        try {
            number = vb::CLng(vb::CDbl(SelectSingletonField(QStringLiteral("de_id"), QStringLiteral("detail"), where)));
        } catch (const vb::VLError& e) {
            // Only 524, no row at this position, means a free place. Two rows sharing a position
            // raise 525, which goes on to the caller.
            if (e.Number() != vb::vbObjectError + 524)
                throw;
            // Happens when there are more free positions than numbers left, for instance when a
            // row's stored position is above the expected count and so is never looked up.
            if (pool.isEmpty())
                raiseApp(524, QStringLiteral("Something is horribly wrong with the logic behind the DB upgrading process!"));
            number = vb::CLng(vb::CDbl(pool.Item(1)));
            pool.Remove(1);
        }
        result.Add(number, QString::number(number));
    }
    // Numbers left over mean more details than places: with 1, 2 and 3 all in position, an
    // unordered row for question 9 stays in the pool and ends here.
    if (!pool.isEmpty())
        raiseApp(529, QStringLiteral("Somehow we ended up with an extra detail in this summary."));
    if (result.Count() != expected.Count())
        raiseApp(529, QStringLiteral("Somehow we've got the wrong number of questions available for this summary."));
    return result;
}
