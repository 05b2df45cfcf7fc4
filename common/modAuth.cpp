#include "common/modAuth.h"
#include "common/CMD5.h"
#include "common/CDAC_ADO_Params.h"
#include "common/VLDatabase.h"
#include "common/VLRecordRow.h"
#include "common/modAuthDirectory.h"
#include "common/modVLCommon.h"
#include "platform/db/StorableText.h"

using namespace VLRecordRow;

namespace modAuth {

namespace {

// "ta_username = '<name>'", ignoring letter case on every engine: PostgreSQL
// compares texts with their case, the others by their collation.
QString userNameIs(CDAC_ADO& db, const QString& userName)
{
    if (db.DatabaseEngineType() == 15)
        return QStringLiteral("lower(ta_username) = lower('") + db.EscapeSQL(userName) + QStringLiteral("')");
    return QStringLiteral("ta_username = '") + db.EscapeSQL(userName) + u'\'';
}

// The suite's own rule for a user name: equal but for letter case. Engines'
// collations may also ignore trailing blanks or fold widths; a row they match
// that this rule refuses is not the user's.
bool sameUserName(const QString& stored, const QString& typed)
{
    // A typed lone surrogate was stored, and is looked up, as U+FFFD.
    return stored.compare(platform::db::WithoutLoneSurrogates(typed), Qt::CaseInsensitive) == 0;
}

// Moves to the first row whose ta_username is the typed name by the suite's
// rule; false when there is none.
bool seekUserRow(platform::db::Recordset& rs, const QString& userName)
{
    while (!rs.Eof()) {
        if (sameUserName(text(rs, "ta_username"), userName))
            return true;
        rs.MoveNext();
    }
    return false;
}

// The takers row of an accepted user.
int32_t acceptRow(platform::db::Recordset& rs, int32_t& uid, bool& disabledReport)
{
    uid = number(rs, "ta_id");
    disabledReport = flag(rs, "ta_isdisabled") || flag(rs, "ta_logindisabled");
    return number(rs, "ta_usertype");
}

} // namespace

int32_t CheckLocalLogin(VLDatabase& vldb, const QString& userName, const QString& pw, int32_t& uid, bool& disabledReport)
{
    CDAC_ADO& db = vldb.Database();
    const QString digest = CMD5().md5(pw);
    RecordsetPtr rs = db.RunSQLReturnRS(
        QStringLiteral("select ta_id, ta_username, ta_password, ta_isdisabled, ta_logindisabled, ta_usertype from takers where ")
            + userNameIs(db, userName) + QStringLiteral(" and ta_password = '") + db.EscapeSQL(digest) + u'\'',
        0, 1, 1);
    if (rs->Eof()) {
        rs->Close();
        return 0;
    }
    // The engine may compare without case; the digest must match exactly.
    if (!seekUserRow(*rs, userName) || text(*rs, "ta_password") != digest) {
        rs->Close();
        return 0;
    }
    const int32_t type = acceptRow(*rs, uid, disabledReport);
    rs->Close();
    return type;
}

int32_t CheckLogin(VLDatabase& vldb, int32_t dirType, const QString& url, const QString& connUser, const QString& connPassword,
                   const QString& userName, const QString& pw, int32_t& uid, bool& disabledReport)
{
    if (dirType == 0)
        return CheckLocalLogin(vldb, userName, pw, uid, disabledReport);
    if (url.isEmpty())
        return 0;
    QString connSecret;
    try {
        connSecret = RevealStoredSecret(connPassword, CDAC_ADO_mod::PasswordCipherKey());
    } catch (const vb::VLError&) {
        return 0;   // an unreadable stored secret refuses this row; the next one is tried
    }
    if (!BindDirectoryUser(url, userName, pw, connUser, connSecret))
        return 0;
    CDAC_ADO& db = vldb.Database();
    RecordsetPtr rs = db.RunSQLReturnRS(
        QStringLiteral("select ta_id, ta_username, ta_isdisabled, ta_logindisabled, ta_usertype from takers where ")
            + userNameIs(db, userName),
        0, 1, 1);
    if (!seekUserRow(*rs, userName)) {
        rs->Close();
        return 0;
    }
    const int32_t type = acceptRow(*rs, uid, disabledReport);
    rs->Close();
    return type;
}

int32_t VerifyUserLogin(VLDatabase& vldb, const QString& userName, const QString& pw, int32_t& uid, bool& disabledReport)
{
    if (userName.isEmpty() || pw.isEmpty())
        return 0;
    try {
        RecordsetPtr rs = vldb.Database().RunSQLReturnRS(QStringLiteral("select * from authentication order by try_order"), 0, 1, 1);
        if (modVLCommon::IsAdminUserName(userName) || rs->Eof()) {
            rs->Close();
            return CheckLocalLogin(vldb, userName, pw, uid, disabledReport);
        }
        int32_t result = 0;
        while (!rs->Eof() && result == 0) {
            const QVariant dirType = rs->value(QStringLiteral("dir_type"));
            if (dirType.isNull())
                vb::RaiseRuntime(94);
            result = CheckLogin(vldb, dirType.toInt(), text(*rs, "url"), text(*rs, "username_dir_mask"), text(*rs, "username_vl_mask"),
                                userName, pw, uid, disabledReport);
            rs->MoveNext();
        }
        rs->Close();
        return result;
    } catch (const vb::VLError&) {
        return 0;
    }
}

} // namespace modAuth
