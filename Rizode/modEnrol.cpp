/*
 * Turns the details typed at log-in into a stored taker and holds the small user-name and password
 * rules that go with it. Enrol first refuses incomplete or badly formed boxes, then looks for a
 * clash of user name or ID, and writes only when both stages pass. The writes run from taker row
 * to class memberships to tests, because the later ones need the new ta_id. A refusal comes back
 * as text in EnrolResult, not as an exception.
 */
#include "Rizode/modEnrol.h"
#include "common/CDAC_ADO.h"
#include "common/CMD5.h"
#include "common/VLDatabase.h"
#include "platform/Prompt.h"
#include "platform/VB.h"
#include "platform/db/Recordset.h"

namespace rizode::modEnrol {

QString PrimaryLookupID(const QString& userName)
{
    // Only the length is tested, so nine letters get dashes too, while an already dashed ID has 11
    // characters and passes through.
    if (userName.size() != 9)
        return userName;
    return userName.left(3) + u'-' + userName.mid(3, 2) + u'-' + userName.mid(5, 4);
}

bool IsNineDigits(const QString& text)
{
    if (text.size() != 9)
        return false;
    // The range test admits ASCII digits alone; QChar::isDigit would also accept digits of other
    // scripts.
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

bool OffersSelfEnrolment(const QString& userName, const QString& password)
{
    return password == userName && IsNineDigits(userName);
}

QString DerivedPassword(const QString& password) { return CMD5().md5(password).left(9); }

QString DuplicateMessage() { return QStringLiteral("That Primary ID already exists. Try again with a different Primary ID."); }

EnrolResult Enrol(VLDatabase& vldb, const NewTaker& t)
{
    EnrolResult r;
    if (vb::Trim(t.lastName).isEmpty() || vb::Trim(t.firstName).isEmpty() || vb::Trim(t.email).isEmpty()) {
        r.message = QStringLiteral("To log in to Rizode, you must include your Last name, First Name and Email address.");
        r.icon = vb::vbExclamation;
        return r;
    }
    const QString trimmedId = vb::Trim(t.primaryID);
    if (trimmedId.size() != 9 && trimmedId.size() != 11) {
        r.message = QStringLiteral("You must fill out the Primary ID.");
        r.icon = vb::vbExclamation;
        return r;
    }
    // Blanks and dashes are dropped wherever they stand. "12345678-" passes the length test above
    // with 9 characters, but shrinks to 8 digits here and is refused.
    QString digits = t.primaryID;
    digits.remove(u' ').remove(u'-');
    if (!IsNineDigits(digits)) {
        r.message = QStringLiteral("Please enter a nine-digit number.");
        return r;
    }
    const QString id1 = digits.left(3) + u'-' + digits.mid(3, 2) + u'-' + digits.mid(5, 4);

    CDAC_ADO& db = vldb.Database();
    {
        // Both sides are uppercased, so "abc" clashes with a stored "ABC".
        RecordsetPtr dup = db.RunSQLReturnRS(QStringLiteral("select ta_id from takers where upper(ta_username) = upper('")
                                                 + db.EscapeSQL(t.userName) + QStringLiteral("')"),
                                             0, 1, 1);
        const bool taken = !dup->Eof();
        dup->Close();
        // Compared in the dashed form, because ta_id1 is stored that way.
        RecordsetPtr dupId = db.RunSQLReturnRS(QStringLiteral("select ta_id from takers where ta_id1 = '") + db.EscapeSQL(id1)
                                                   + QStringLiteral("'"),
                                               0, 1, 1);
        const bool idTaken = !dupId->Eof();
        dupId->Close();
        if (taken || idTaken) {
            r.message = DuplicateMessage();
            r.icon = vb::vbExclamation;
            return r;
        }
    }

    CDAC_ADO::TransactionGuard txn(db);
    // The condition matches no row; the recordset only supplies the columns for AddNew.
    RecordsetPtr rs = db.RunSQLReturnRS(QStringLiteral("select * from takers where 1 = 0"), 1, 3, 1);
    rs->AddNew();
    // The id is prepared before Update and read back after it, while the recordset is still open.
    db.SetNextInsertID(*rs, QStringLiteral("takers"), QStringLiteral("ta_id"));
    auto set = [&](const char* column, const QVariant& v) { rs->Fields(QString::fromLatin1(column)) = v; };
    set("ta_usertype", 3);
    // Stored as typed; the checks above trimmed only for the test.
    set("ta_first", t.firstName.isEmpty() ? QStringLiteral("NULL") : t.firstName);
    set("ta_last", t.lastName);
    set("ta_mi", t.middleInitial);
    set("ta_email", t.email.isEmpty() ? QStringLiteral("NULL") : t.email);
    set("ta_id1", id1);
    set("ta_username", t.userName);
    set("ta_password", CMD5().md5(t.password));
    set("ta_resetpassword", t.resetPassword);
    set("ta_isdisabled", false);
    set("ta_logindisabled", false);
    rs->Update();
    const int32_t taId = db.RetrieveLastInsertID(*rs, QStringLiteral("takers"), QStringLiteral("ta_id"));
    rs->Close();
    if (taId > 0) {
        // Jet compared the class code without letter case; so does every engine here.
        RecordsetPtr classes = db.RunSQLReturnRS(
            QStringLiteral("Select cl_id, cl_code from classes where upper(cl_code) <> 'ARCHIVE'"), 0, 1, 1);
        // The ids are read and the recordset closed before the first insert, so this query is not
        // open during the writes.
        QList<int32_t> ids;
        for (; !classes->Eof(); classes->MoveNext())
            ids << classes->value(0).toInt();
        classes->Close();
        for (int32_t cl : ids) {
            db.RunSQL(QStringLiteral("Insert Into takers_classes (cl_id, ta_id) Values (%1,%2)").arg(cl).arg(taId));
            vldb.EnrollIntoTest(cl, taId);
        }
    }
    txn.commit();
    // Filled in only after the commit, so an exception on the way never yields a result with an
    // id.
    r.taId = taId;
    r.ID1 = id1;
    return r;
}

} // namespace rizode::modEnrol
