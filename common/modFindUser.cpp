/*
 * Turns the filled search boxes into one SELECT on takers and reads the rows into grid cells.
 * UserTypeFloor supplies the lower limit that the caller passes on to BuildSQL or Find. An empty
 * statement is the signal for "nothing to search", and Find then returns no users without asking
 * the database.
 */
#include "common/modFindUser.h"

#include "common/CDAC_ADO.h"
#include "platform/db/Recordset.h"

namespace modFindUser {

int32_t UserTypeFloor(int32_t viewerUserType, const QString& viewerUserName)
{
    // The name is tested before the type, so this account gets floor 0 whatever user type it has.
    if (viewerUserName == InitialAdministratorUserID())
        return 0;
    return viewerUserType == 1 ? 1 : 2;
}

QString BuildSQL(CDAC_ADO& db, const Criteria& criteria, int32_t userTypeFloor, bool showDisabledUsers)
{
    const std::pair<const QString*, const char*> boxes[] = {
        {&criteria.last, "ta_last"}, {&criteria.first, "ta_first"},
        {&criteria.primaryId, "ta_id1"}, {&criteria.userId, "ta_username"}};
    QString where;
    // Conditions are joined with "and", so a user must match every filled box: "smi" as last name
    // adds a test of the upper-cased ta_last against 'SMI%'.
    for (const auto& [text, column] : boxes) {
        if (text->isEmpty())
            continue;
        // PostgreSQL and MariaDB take a backslash in a pattern as its escape character:
        // doubled, it stays the text the box holds.
        QString pattern = *text;
        const int engine = db.DatabaseEngineType();
        if (engine == 10 || engine == 15)
            pattern.replace(u'\\', QStringLiteral("\\\\"));
        where += QStringLiteral(" and ") + db.MapFunction(QStringLiteral("upper"), QString::fromLatin1(column))
                 + QStringLiteral(" like '") + db.EscapeSQL(pattern).toUpper() + QStringLiteral("%'");
    }
    // Without this return, an empty search would list every user the floor admits.
    if (where.isEmpty())
        return QString();
    QString sql = QStringLiteral("select ta_id, ta_first, ta_last, ta_username, ta_id1, ta_phone, ta_email from takers "
                                 "where 1 = 1 ")
                  + where;
    // Floor 0 adds no condition, so rows with a Null ta_usertype are found as well. Any higher
    // floor drops them, because a comparison with Null is not true.
    if (userTypeFloor > 0)
        sql += QStringLiteral(" and ta_usertype > %1").arg(userTypeFloor);
    // A Null flag reads as false: such users are not disabled.
    if (!showDisabledUsers)
        sql += QStringLiteral(" and (ta_isdisabled = ") + db.EscapeBoolDB(false, true)
               + QStringLiteral(" or ta_isdisabled is null)");
    return sql + QStringLiteral(" order by ta_last, ta_first");
}

QList<FoundUser> Find(CDAC_ADO& db, const Criteria& criteria, int32_t userTypeFloor, bool showDisabledUsers)
{
    QList<FoundUser> found;
    const QString sql = BuildSQL(db, criteria, userTypeFloor, showDisabledUsers);
    if (sql.isEmpty())
        return found;
    auto rs = db.RunSQLReturnRS(sql, platform::db::adOpenForwardOnly, platform::db::adLockReadOnly, 1);
    // This array sets the order of the cells, which differs from the SELECT: the last name comes
    // before the first name. Values are read by column name, so the two orders are independent.
    static const char* const columns[] = {"ta_id", "ta_last", "ta_first", "ta_username", "ta_id1", "ta_phone", "ta_email"};
    while (!rs->Eof()) {
        FoundUser u;
        u.id = rs->value(QStringLiteral("ta_id")).toInt();
        for (const char* c : columns) {
            const QVariant v = rs->value(QString::fromLatin1(c));
            u.cells << (v.isNull() ? QString() : v.toString());
        }
        found << u;
        rs->MoveNext();
    }
    return found;
}

} // namespace modFindUser
