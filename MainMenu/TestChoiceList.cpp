#include "MainMenu/TestChoiceList.h"

#include "common/CDAC_ADO.h"
#include "platform/db/Recordset.h"

namespace TestChoiceList {

QString ListSQL(bool surveys, bool administrator, int32_t userId, int32_t excludedTestId)
{
    QString sql = QStringLiteral("SELECT tests.tst_name, classes.cl_code, tests.tst_id, classes.cl_id FROM tests INNER JOIN "
                                 "((classes INNER JOIN tests_classes ON classes.cl_id = tests_classes.cl_id)");
    if (!administrator)
        sql += QStringLiteral(" inner join takers_classes on (classes.cl_id = takers_classes.cl_id and takers_classes.ta_id = ")
               + QString::number(userId) + u')';
    sql += QStringLiteral(") ON tests.tst_id = tests_classes.tst_id where tests.tst_testtype ");
    sql += surveys ? QStringLiteral("=") : QStringLiteral("<>");
    sql += QStringLiteral(" 1 and tests.tst_id <> ") + QString::number(excludedTestId);
    sql += QStringLiteral(" order by tests.tst_name, classes.cl_code");
    return sql;
}

QList<Row> Load(CDAC_ADO& db, bool surveys, bool administrator, int32_t userId, int32_t excludedTestId)
{
    QList<Row> rows;
    RecordsetPtr rs = db.RunSQLReturnRS(ListSQL(surveys, administrator, userId, excludedTestId));
    for (; !rs->Eof(); rs->MoveNext())
        rows.append({rs->value(0).toString(), rs->value(1).toString(), QString::number(rs->value(2).toLongLong()),
                     QString::number(rs->value(3).toLongLong())});
    rs->Close();
    return rows;
}

} // namespace TestChoiceList
