/*
 * Holds the user and class objects shared by the whole program, forwards questions about the
 * edited test to CurrentTest, and counts media use.
 */
#include "MainMenu/Module1.h"
#include "MainMenu/EditorState.h"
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

bool CurrentTestIsValid() { return CurrentTest().IsValid(); }
int32_t CurrentTestID() { return CurrentTest().ID; }
int32_t CurrentTestType() { return CurrentTest().TestType; }

namespace Module1 {

// UNION ALL keeps duplicates, so a question with the same id as picture and as feedback counts
// twice. Only Null is left out; an id of 0 is counted like others.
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
