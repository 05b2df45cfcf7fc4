/*
 * Runs the SQL behind the user tree against two main tables: takers for users and taker_hier for
 * their folders. The routines send their SQL through query or run, which raise one shared counter
 * before they call the connection. Lookups build on firstNumber and anyRow, and the two moves use
 * them to check everything first and write only when something would change. Deletions that need
 * several statements hold a transaction guard until commit. Folder 0 stands for the root of a user
 * type and has no row of its own here.
 */
#include "MainMenu/UsersModel.h"

#include "common/CDAC_ADO.h"
#include "platform/db/Recordset.h"

namespace UsersModel {

namespace {

uint64_t g_statements = 0;

// The defaults serve the lookups. InsertUser, InsertFolder and RenameFolder pass 1 and 3 instead,
// because they write through the recordset they get back.
RecordsetPtr query(CDAC_ADO& db, const QString& sql, int cursor = 0, int lock = 1)
{
    ++g_statements;
    return db.RunSQLReturnRS(sql, cursor, lock, 1);
}

void run(CDAC_ADO& db, const QString& sql)
{
    ++g_statements;
    db.RunSQL(sql, 1);
}

bool anyRow(CDAC_ADO& db, const QString& sql)
{
    auto rs = query(db, sql);
    const bool found = !rs->Eof();
    rs->Close();
    return found;
}

// The first column of the first row as a number (Null as 0), nullopt without a row.
std::optional<int32_t> firstNumber(CDAC_ADO& db, const QString& sql)
{
    auto rs = query(db, sql);
    if (rs->Eof())
        return std::nullopt;
    const QVariant v = rs->value(0);
    rs->Close();
    return v.isNull() ? 0 : v.toInt();
}

std::optional<int32_t> folderType(CDAC_ADO& db, int32_t folderId)
{
    return firstNumber(db, QStringLiteral("select hier_type from taker_hier where hier_id = %1").arg(folderId));
}

} // namespace

namespace {

// Both sides go through the database's upper function, so "anna" matches a stored "ANNA".
// columnName enters the SQL as it stands, so callers pass only fixed names, while the text is
// escaped. exceptId leaves out the user being edited.
bool takenBy(CDAC_ADO& db, const char* columnName, const QString& text, int32_t exceptId)
{
    const QString column = db.MapFunction(QStringLiteral("upper"), QString::fromLatin1(columnName));
    const QString value = db.MapFunction(QStringLiteral("upper"), u'\'' + db.EscapeSQL(text) + u'\'');
    return anyRow(db,
                  QStringLiteral("select ta_id from takers where ") + column + QStringLiteral(" = ") + value
                      + QStringLiteral(" and ta_id <> %1").arg(exceptId));
}

} // namespace

bool UserNameTaken(CDAC_ADO& db, const QString& name, int32_t exceptId) { return takenBy(db, "ta_username", name, exceptId); }

bool PrimaryIdTaken(CDAC_ADO& db, const QString& primaryId, int32_t exceptId)
{
    return takenBy(db, "ta_id1", primaryId, exceptId);
}

NameCheck CheckNewUserName(CDAC_ADO& db, const QString& typed)
{
    NameCheck c {typed.trimmed(), NameProblem::None};
    // The order matters: the database is asked only about a name that is neither empty nor too
    // long. A name of 17 characters after trimming gives TooLong without a query. The 0 excepts no
    // existing user, as the new one has no id yet.
    if (c.name.isEmpty())
        c.problem = NameProblem::Empty;
    else if (c.name.size() > kMaxUserNameLength)
        c.problem = NameProblem::TooLong;
    else if (UserNameTaken(db, c.name, 0))
        c.problem = NameProblem::Taken;
    return c;
}

int32_t InsertUser(CDAC_ADO& db, const QString& name, int32_t userType, int32_t folderId)
{
    // The condition is never true, so no row is fetched, but the recordset still knows the table's
    // columns, which AddNew needs.
    auto rs = query(db, QStringLiteral("select * from takers where 1 = 0"), 1, 3);
    rs->AddNew();
    db.SetNextInsertID(*rs, QStringLiteral("takers"), QStringLiteral("ta_id"));
    rs->Fields(QStringLiteral("ta_username")) = name;
    rs->Fields(QStringLiteral("ta_usertype")) = userType;
    rs->Fields(QStringLiteral("ta_permissions")) = QStringLiteral("NNNNN");
    rs->Fields(QStringLiteral("hier_id")) = folderId;
    // The flags stay Null, which reads as false: the user is enabled and may log in.
    for (const char* flag : {"ta_isdisabled", "ta_logindisabled", "ta_resetpassword"})
        rs->Fields(QString::fromLatin1(flag)) = QVariant();
    rs->Update();
    const int32_t id = db.RetrieveLastInsertID(*rs, QStringLiteral("takers"), QStringLiteral("ta_id"));
    rs->Close();
    return id;
}

void DeleteUser(CDAC_ADO& db, int32_t userId)
{
    CDAC_ADO::TransactionGuard tx(db, 1);
    for (const char* table : {"takers_classes", "takers_tests", "takers"})
        run(db, QStringLiteral("DELETE FROM %1 WHERE ta_id = %2").arg(QLatin1String(table)).arg(userId));
    tx.commit();
}

int32_t InsertFolder(CDAC_ADO& db, const QString& name, int32_t parentId, int32_t userType)
{
    auto rs = query(db, QStringLiteral("select * from taker_hier where 1 = 0"), 1, 3);
    rs->AddNew();
    db.SetNextInsertID(*rs, QStringLiteral("taker_hier"), QStringLiteral("hier_id"));
    rs->Fields(QStringLiteral("hier_name")) = name;
    rs->Fields(QStringLiteral("parent_id")) = parentId;
    rs->Fields(QStringLiteral("hier_type")) = userType;
    rs->Update();
    const int32_t id = db.RetrieveLastInsertID(*rs, QStringLiteral("taker_hier"), QStringLiteral("hier_id"));
    rs->Close();
    return id;
}

void RenameFolder(CDAC_ADO& db, int32_t folderId, const QString& name)
{
    auto rs = query(db, QStringLiteral("select * from taker_hier where hier_id = %1").arg(folderId), 1, 3);
    if (!rs->Eof()) {
        rs->Fields(QStringLiteral("hier_name")) = name;
        rs->Update();
    }
    rs->Close();
}

std::optional<int32_t> DestinationFolder(const QString& destination, int32_t userType)
{
    bool ok = false;
    // For user type 2, "-2" gives folder 0, "-3" and "abc" give nullopt, and "17" gives 17. The
    // type of folder 17 is not checked here; MoveUser and MoveFolder do that.
    const int32_t d = destination.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    if (d < 0)
        return d == -userType ? std::optional<int32_t>(0) : std::nullopt;
    return d;
}

std::optional<int32_t> ParentOf(CDAC_ADO& db, int32_t folderId)
{
    return firstNumber(db, QStringLiteral("select parent_id from taker_hier where hier_id = %1").arg(folderId));
}

bool MoveUser(CDAC_ADO& db, int32_t userId, int32_t folderId, int32_t userType)
{
    // A folder that does not exist yields nullopt, which is also unequal to userType, so it is
    // refused as well.
    if (folderId != 0 && folderType(db, folderId) != userType)
        return false;
    // A user at the root may have 0 or Null as folder, so both count as already there.
    const QString here = folderId == 0 ? QStringLiteral("(hier_id = 0 or hier_id is null)")
                                       : QStringLiteral("hier_id = %1").arg(folderId);
    if (anyRow(db, QStringLiteral("select 1 from takers where ta_id = %1 and ").arg(userId) + here))
        return false;
    run(db, QStringLiteral("update takers set hier_id = %1 where ta_id = %2").arg(folderId).arg(userId));
    return true;
}

bool MoveFolder(CDAC_ADO& db, int32_t folderId, int32_t destinationId, int32_t userType)
{
    if (folderId == destinationId)
        return false;
    if (folderType(db, folderId) != userType || (destinationId != 0 && folderType(db, destinationId) != userType))
        return false;
    if (anyRow(db,
               QStringLiteral("select 1 from taker_hier where hier_id = %1 and parent_id = %2")
                   .arg(folderId)
                   .arg(destinationId)))
        return false;
    // Never into its own descendant; a broken chain (a loop) stops the walk too.
    int32_t current = destinationId;
    // The walk climbs from the destination to the root. Moving folder 3 under 9, where 9 lies in 5
    // and 5 in 3, meets parent 3 at the second step and is refused; otherwise folder 3 would hang
    // below itself.
    for (int steps = 0; current != 0; ++steps) {
        const std::optional<int32_t> parent = ParentOf(db, current);
        if (!parent || steps > 10000)
            break;
        if (*parent == folderId)
            return false;
        current = *parent;
    }
    run(db, QStringLiteral("update taker_hier set parent_id = %1 where hier_id = %2").arg(destinationId).arg(folderId));
    return true;
}

int32_t DeleteFolder(CDAC_ADO& db, int32_t folderId)
{
    CDAC_ADO::TransactionGuard tx(db, 1);
    // The parent is read first, because the delete below removes the row that holds it. Without
    // such a row, 0 sends the contents to the root.
    const int32_t parent = ParentOf(db, folderId).value_or(0);
    run(db, QStringLiteral("update takers set hier_id = %1  where hier_id = %2").arg(parent).arg(folderId));
    run(db, QStringLiteral("delete from taker_hier where hier_id = %1").arg(folderId));
    run(db, QStringLiteral("update taker_hier set parent_id = %1 where parent_id = %2").arg(parent).arg(folderId));
    tx.commit();
    return parent;
}

uint64_t StatementCount() { return g_statements; }

} // namespace UsersModel
