#include "MainMenu/Module1.h"
#include "common/CDAC_ADO.h"
#include "platform/db/Recordset.h"

#include <QHash>

VLTaker& CurrentUser()
{
    static VLTaker user;
    return user;
}

VLClass& CurrentClass()
{
    static VLClass cls;
    return cls;
}

// The test record joins these when the editor and the test panel arrive.
bool CurrentTestIsValid() { return false; }
int32_t CurrentTestID() { return 0; }
int32_t CurrentTestType() { return 0; }

namespace Module1 {

QHash<qlonglong, int> MediaUseCounts(CDAC_ADO& db)
{
    QHash<qlonglong, int> uses;
    RecordsetPtr rs = db.RunSQLReturnRS(
        QStringLiteral("SELECT media_ref, COUNT(*) AS uses FROM (SELECT pic_id AS media_ref FROM vl_questions UNION ALL "
                       "SELECT fb_media_id AS media_ref FROM vl_questions) refs WHERE media_ref IS NOT NULL GROUP BY media_ref"),
        platform::db::adOpenForwardOnly, platform::db::adLockReadOnly, 1);
    for (; !rs->Eof(); rs->MoveNext())
        uses.insert(rs->value(0).toLongLong(), rs->value(1).toInt());
    return uses;
}

} // namespace Module1
