/*
 * Opens, stores and closes the single database row behind a record, where id 0 stands for a record
 * not stored yet. A commit takes two calls: OpenForCommit returns an open row set on a new or
 * existing row, the caller sets its columns, and StoreCommitted writes and closes it. OpenForLoad
 * is the reading side, and required reads a column that must not be Null.
 */
#include "common/VLRecordRow.h"
#include "common/modVLCommon.h"

namespace VLRecordRow {

RecordsetPtr OpenForCommit(CDAC_ADO& db, const QString& table, const QString& keyColumn, int32_t id, const QString& kind)
{
    RecordsetPtr rs = db.RunSQLReturnRS(QStringLiteral("SELECT * FROM %1 WHERE %2 = %3").arg(table, keyColumn).arg(id), 1, 3, 1);
    const long n = rs->RecordCount();
    if (n == 0 && id != 0)
        vb::Raise(vb::vbObjectError + 524, modVLCommon::GetErrorSource(),
                  QStringLiteral("There should already be a %1 with ID %2 in the database, but it could not be found.").arg(kind).arg(id));
    if (n > 0 && id == 0)
        vb::Raise(vb::vbObjectError + 525, modVLCommon::GetErrorSource(),
                  QStringLiteral("There shouldn't be a %1 with ID %2 in the database already.").arg(kind).arg(id));
    if (n > 1)
        vb::Raise(vb::vbObjectError + 525, modVLCommon::GetErrorSource(),
                  QStringLiteral("There shouldn't be more than one %1 with ID %2 in the database, but that appears to be the case.").arg(kind).arg(id));
    // Past the checks, n is 0 only for id 0 and 1 otherwise: id 7 edits its own row, id 0 gets a
    // fresh one.
    if (n == 0) {
        rs->AddNew();
        db.SetNextInsertID(*rs, table, keyColumn);
    }
    return rs;
}

RecordsetPtr OpenForLoad(CDAC_ADO& db, const QString& table, const QString& keyColumn, int32_t id)
{
    RecordsetPtr rs = db.RunSQLReturnRS(QStringLiteral("SELECT * FROM %1 WHERE %2 = %3").arg(table, keyColumn).arg(id), 3, 1, 1);
    if (rs->RecordCount() != 1) {
        rs->Close();
        return nullptr;
    }
    return rs;
}

void StoreCommitted(CDAC_ADO& db, platform::db::Recordset& rs, const QString& table, const QString& keyColumn, int32_t& id)
{
    // Remembered first because id is overwritten below; the new key is read through rs, so Close
    // has to come last.
    const bool isNew = id == 0;
    rs.Update();
    if (isNew)
        id = db.RetrieveLastInsertID(rs, table, keyColumn);
    rs.Close();
}

QVariant required(platform::db::Recordset& rs, const char* column)
{
    const QVariant v = rs.value(QString::fromLatin1(column));
    if (v.isNull())
        vb::Raise(94, modVLCommon::GetErrorSource(), QStringLiteral("Invalid use of Null (%1)").arg(QString::fromLatin1(column)));
    return v;
}

} // namespace VLRecordRow
