/*
 * Turns subject and question actions into SQL on two databases: rows of topics live in the main
 * one, rows of qb_questions in the question bank, linked by topic_id. Nothing is kept between
 * calls; the caller passes the CDAC_ADO each time. MoveSubject updates the parent without checking
 * it, so MayMoveSubject has to be asked first. Id lists such as those from ParseIds reach the IN
 * clauses through InList.
 */
#include "MainMenu/QBankModel.h"

#include "common/CDAC_ADO.h"
#include "platform/VB.h"
#include "platform/db/Recordset.h"

#include <QSet>
#include <functional>

namespace QBankModel {

namespace {
// Database numbers as CDAC_ADO takes them: statements on topics go with kMain, statements on
// qb_questions with kBank.
constexpr int32_t kMain = 1;
constexpr int32_t kBank = 3;

// Reads the first column to its end and closes the recordset before returning, so the recursive
// walk in DeleteSubject holds no recordset open while it deletes.
QList<int32_t> ids(CDAC_ADO& db, const QString& sql, int32_t dbtype = kMain)
{
    QList<int32_t> out;
    RecordsetPtr rs = db.RunSQLReturnRS(sql, 0, 1, dbtype);
    for (; !rs->Eof(); rs->MoveNext())
        out << rs->value(0).toInt();
    rs->Close();
    return out;
}
} // namespace

// Order and duplicates are kept; zero, negative and overflowing numbers are dropped along with the
// non-numbers. "12, x,-3,15," gives 12 and 15.
QList<int32_t> ParseIds(const QString& text)
{
    QList<int32_t> out;
    for (const QString& part : text.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int32_t v = part.trimmed().toInt(&ok);
        if (ok && v > 0)
            out << v;
    }
    return out;
}

// Each id brings its own comma, so the closing -1 is what completes the list. It matches no id
// that ParseIds lets through, as those are above 0.
QString InList(const QList<int32_t>& list)
{
    QString s;
    for (int32_t v : list)
        s += QString::number(v) + u',';
    return s + QStringLiteral("-1");
}

// The condition 1 = 0 opens a recordset with the table's columns and no rows, used only for
// adding. The id is read back after Update and before Close, because it is taken from this
// recordset.
int32_t AddSubject(CDAC_ADO& db, int32_t parentId, const QString& name)
{
    RecordsetPtr rs = db.RunSQLReturnRS(QStringLiteral("select * from topics where 1 = 0"), 1, 2, kMain);
    rs->AddNew();
    db.SetNextInsertID(*rs, QStringLiteral("topics"), QStringLiteral("topic_id"));
    rs->Fields(QStringLiteral("topic_name")) = name.left(kMaxSubjectName);
    rs->Fields(QStringLiteral("parent_topic")) = parentId;
    rs->Update();
    const int32_t id = db.RetrieveLastInsertID(*rs, QStringLiteral("topics"), QStringLiteral("topic_id"));
    rs->Close();
    return id;
}

// The name is cut before it is escaped, so the limit counts the name's own characters and the cut
// cannot split an escaped quote. It is joined with + because arg() could take a "%1" inside a name
// for a placeholder.
void RenameSubject(CDAC_ADO& db, int32_t topicId, const QString& name)
{
    db.RunSQL(QStringLiteral("update topics set topic_name ='") + db.EscapeSQL(name.left(kMaxSubjectName)) + QStringLiteral("' where topic_id = ")
                  + QString::number(topicId),
              kMain);
}

// Both guards are open before the first delete, and neither database is committed until the whole
// walk is done.
void DeleteSubject(CDAC_ADO& db, int32_t topicId)
{
    CDAC_ADO::TransactionGuard main(db, kMain);
    CDAC_ADO::TransactionGuard bank(db, kBank);
    QSet<int32_t> seen;   // a loop in the stored parents ends the walk
    std::function<void(int32_t)> remove = [&](int32_t id) {
        if (seen.contains(id))
            return;
        // Marked before its children are visited: if 5 is the parent of 7 and 7 the parent of 5,
        // the walk goes 5, 7, then meets 5 again and returns.
        seen.insert(id);
        for (int32_t child : ids(db, QStringLiteral("select topic_id from topics where parent_topic = ") + QString::number(id)))
            remove(child);
        db.RunSQL(QStringLiteral("delete from qb_questions where topic_id = ") + QString::number(id), kBank);
        db.RunSQL(QStringLiteral("delete from topics where topic_id = ") + QString::number(id), kMain);
    };
    remove(topicId);
    main.commit();
    bank.commit();
}

// Climbs from the target towards the top level and refuses if it meets the source. With 9 under 7
// and 7 under 5, moving 5 under 9 visits 9, 7, 5 and is refused. A target of 0 skips the climb, a
// parent with no row ends it, and the seen set stops it on a loop of parents.
bool MayMoveSubject(CDAC_ADO& db, int32_t source, int32_t target)
{
    if (source == target)
        return false;
    if (!ids(db, QStringLiteral("select 1 from topics where topic_id = %1 and parent_topic = %2").arg(source).arg(target)).isEmpty())
        return false;
    QSet<int32_t> seen;
    for (int32_t id = target; id != 0 && !seen.contains(id);) {
        if (id == source)
            return false;
        seen.insert(id);
        const QList<int32_t> parent = ids(db, QStringLiteral("select parent_topic from topics where topic_id = %1").arg(id));
        id = parent.isEmpty() ? 0 : parent.first();
    }
    return true;
}

void MoveSubject(CDAC_ADO& db, int32_t source, int32_t target)
{
    db.RunSQL(QStringLiteral("update topics set parent_topic = %1 where topic_id = %2").arg(target).arg(source), kMain);
}

// Copies column by column by name, so the column order of the two recordsets does not matter. An
// id listed twice is still copied once, since IN selects a row only once.
int CopyQuestions(CDAC_ADO& db, const QList<int32_t>& list, int32_t targetTopic, int32_t ownerId)
{
    RecordsetPtr src = db.RunSQLReturnRS(QStringLiteral("SELECT * from qb_questions WHERE q_id IN (") + InList(list) + u')', 3, 1, kBank);
    RecordsetPtr dst = db.RunSQLReturnRS(QStringLiteral("select * from qb_questions where 1 = 0"), 1, 2, kBank);
    int copied = 0;
    CDAC_ADO::TransactionGuard txn(db, kBank);
    for (; !src->Eof(); src->MoveNext()) {
        dst->AddNew();
        db.SetNextInsertID(*dst, QStringLiteral("qb_questions"), QStringLiteral("q_id"));
        for (int i = 0; i < src->FieldCount(); ++i) {
            // The three skipped columns are the ones a copy must not inherit: q_id was prepared
            // just above, and the owner and subject are set after the loop.
            const QString name = src->Fields(i).Name().toLower();
            if (name == QLatin1String("q_id") || name == QLatin1String("ta_id") || name == QLatin1String("topic_id") || dst->indexOf(name) < 0)
                continue;
            dst->Fields(name) = src->value(i);
        }
        dst->Fields(QStringLiteral("ta_id")) = ownerId;
        dst->Fields(QStringLiteral("topic_id")) = targetTopic;
        dst->Update();
        ++copied;
    }
    txn.commit();
    dst->Close();
    src->Close();
    return copied;
}

// A single statement, so it needs no guard of its own; an empty list leaves only -1 in the IN
// clause.
void MoveQuestions(CDAC_ADO& db, const QList<int32_t>& list, int32_t targetTopic)
{
    db.RunSQL(QStringLiteral("UPDATE qb_questions SET topic_id = %1 WHERE q_id IN (").arg(targetTopic) + InList(list) + u')', kBank);
}

void DeleteQuestions(CDAC_ADO& db, const QList<int32_t>& list)
{
    // Returns before a transaction is opened for nothing.
    if (list.isEmpty())
        return;
    CDAC_ADO::TransactionGuard txn(db, kBank);
    for (int32_t id : list)
        db.RunSQL(QStringLiteral("DELETE FROM qb_questions WHERE q_id =") + QString::number(id), kBank);
    txn.commit();
}

} // namespace QBankModel
