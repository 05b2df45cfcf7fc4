/*
 * Checks, adds and deletes classes through the database handed in, keeping no state between calls.
 * Both writing functions open a transaction guard first and commit as their last database step, so
 * an exception on the way never reaches the commit. Neither of them calls CheckCode or MayDelete,
 * so a caller has to run these first.
 */
#include "MainMenu/ClassesModel.h"

#include "common/CDAC_ADO.h"
#include "platform/db/Recordset.h"

namespace ClassesModel {

CodeCheck CheckCode(CDAC_ADO& db, const QString& typed, int32_t exceptId)
{
    CodeCheck c {typed.trimmed(), CodeProblem::None};
    if (c.code.isEmpty()) {
        c.problem = CodeProblem::Empty;
    } else if (c.code.size() > kMaxCodeLength) {
        // Measured after trimming: 16 characters pass, 17 do not. Neither this case nor an empty
        // code runs a query.
        c.problem = CodeProblem::TooLong;
    } else {
        // Column and value go through the same mapped function, so abc1 meets a stored ABC1.
        const QString column = db.MapFunction(QStringLiteral("upper"), QStringLiteral("cl_code"));
        const QString value = db.MapFunction(QStringLiteral("upper"), u'\'' + db.EscapeSQL(c.code) + u'\'');
        auto rs = db.RunSQLReturnRS(QStringLiteral("select cl_id from classes where ") + column + QStringLiteral(" = ")
                                    + value + QStringLiteral(" and cl_id <> %1").arg(exceptId));
        if (!rs->Eof())
            c.problem = CodeProblem::Taken;
        rs->Close();
    }
    return c;
}

int32_t InsertClass(CDAC_ADO& db, const QString& code, int32_t creatorId)
{
    CDAC_ADO::TransactionGuard tx(db, 1);
    auto rs = db.RunSQLReturnRS(QStringLiteral("select * from classes where 1 = 0"), 1, 3, 1);
    rs->AddNew();
    db.SetNextInsertID(*rs, QStringLiteral("classes"), QStringLiteral("cl_id"));
    rs->Fields(QStringLiteral("cl_code")) = code;
    rs->Fields(QStringLiteral("cl_enrollment")) = true;
    rs->Update();
    const int32_t id = db.RetrieveLastInsertID(*rs, QStringLiteral("classes"), QStringLiteral("cl_id"));
    rs->Close();
    db.RunSQL(QStringLiteral("insert into takers_classes (cl_id, ta_id) values (%1, %2)").arg(id).arg(creatorId), 1);
    tx.commit();
    return id;
}

bool MayDelete(int32_t userType, bool canDeleteOtherClasses, bool managesIt)
{
    if (userType == 1)
        return managesIt || canDeleteOtherClasses;
    if (userType == 2)
        return canDeleteOtherClasses && managesIt;
    return false;
}

QList<int32_t> DeleteClass(CDAC_ADO& db, int32_t classId, int32_t archiveId)
{
    CDAC_ADO::TransactionGuard tx(db, 1);
    // The ids are read to the end first, since the loop after that changes tests_classes.
    QList<int32_t> tests;
    {
        auto rs = db.RunSQLReturnRS(
            QStringLiteral("select distinct tst_id from tests_classes where cl_id = %1").arg(classId));
        for (; !rs->Eof(); rs->MoveNext())
            tests << rs->value(0).toInt();
        rs->Close();
    }
    for (int32_t t : tests) {
        auto rs = db.RunSQLReturnRS(
            QStringLiteral("select count(*) from tests_classes where tst_id = %1 and cl_id <> %2").arg(t).arg(classId));
        // When test 7 is linked to classes 5 and 9, deleting 5 counts one other link and only the
        // link of 5 goes; linked to 5 alone it counts 0 and its rows get the archive's id.
        const bool shared = !rs->Eof() && rs->value(0).toInt() > 0;
        rs->Close();
        if (shared) {
            db.RunSQL(QStringLiteral("delete from tests_classes where cl_id = %1 and tst_id = %2").arg(classId).arg(t),
                      1);
            continue;
        }
        for (const char* table : {"tests_classes", "takers_tests", "summary"})
            db.RunSQL(QStringLiteral("update %1 set cl_id = %2 where cl_id = %3 and tst_id = %4")
                          .arg(QLatin1String(table))
                          .arg(archiveId)
                          .arg(classId)
                          .arg(t),
                      1);
    }
    // Has to follow the updates: takers_tests rows that carry the archive's id by now no longer
    // match and stay, while those of shared tests are deleted.
    for (const char* table : {"takers_classes", "takers_tests", "classes"})
        db.RunSQL(QStringLiteral(" delete from %1 where cl_id = %2").arg(QLatin1String(table)).arg(classId), 1);
    tx.commit();
    return tests;
}

} // namespace ClassesModel
