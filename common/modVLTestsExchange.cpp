/*
 * Writes one test with its class, sections, questions, messages, media and topics to an SQLite
 * file, and reads such a file into the database under new keys. The file is the custom connection
 * of the same CDAC_ADO that serves the database, and a query's last argument picks between them.
 * Export fills a part file in one transaction, then copies it into place. Import checks the file
 * first, then stores media and topics, the test, the class and the sections with their questions,
 * because later rows need the ids of earlier ones. Helpers refuse by raising; both entry points
 * catch that and return false.
 */
#include "common/modVLTestsExchange.h"

#include "common/ProgressSink.h"
#include "common/VLDatabase.h"
#include "common/modDB2Access.h"
#include "common/modErrors.h"
#include "common/modVLTests.h"
#include "platform/FileWriting.h"
#include "platform/Prompt.h"
#include "platform/VLError.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <cmath>
#include <limits>
#include <optional>

using platform::db::Recordset;

namespace modVLTests {

namespace {

const QString kSource = QStringLiteral("modVLTests/ExchangeFile");
// As the last argument of a query it sends the statement to the open exchange file; with another
// value there the same SQL would run against the database.
constexpr int32_t kCustom = 5;

// Does not return, so callers need no code after it. The error ends in the catch of the import or
// export, which cleans up and shows the text.
[[noreturn]] void refuse(const QString& why)
{
    vb::Raise(vb::AppError(100), kSource, why);
}

// A null progress is allowed, so callers need not test for a window.
void report(ProgressSink* progress, float percent)
{
    if (progress)
        progress->showPercent(percent);
}

// A number read from the file, before it reaches a statement or a key: a whole number
// within 32 bits, or the file is refused. Null counts as 0.
int32_t fileInt(const QVariant& v, const QString& what)
{
    if (v.isNull())
        return 0;
    // Stays false until a case proves the value to be a number, so a blob or a date, which take
    // the default branch, is refused below.
    bool ok = false;
    qint64 n = 0;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
        n = v.toLongLong(&ok);
        break;
    case QMetaType::Bool:
        n = v.toBool() ? 1 : 0;
        ok = true;
        break;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        // Bounding the size before the cast keeps the conversion to qint64 defined. The bound is
        // wider than 32 bits: 2.5 fails here, while 3000000000.0 passes and is refused by the
        // range test after the switch.
        ok = std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 4294967296.0;
        n = ok ? qint64(d) : 0;
        break;
    }
    case QMetaType::QString: {
        // Ten digits at most always fit a qint64, so the range test can judge the result:
        // "2147483647" is accepted, "9999999999" matches but is out of range, and "12a" or an
        // empty text does not match.
        static const QRegularExpression whole(QStringLiteral("^\\s*-?[0-9]{1,10}\\s*$"));
        const QString s = v.toString();
        if (whole.match(s).hasMatch())
            n = s.trimmed().toLongLong(&ok);
        break;
    }
    default:
        break;
    }
    if (!ok || n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
        refuse(QStringLiteral("The file is not a valid test exchange file: ") + what + QStringLiteral(" holds '")
               + v.toString().left(40) + QStringLiteral("' where a whole number belongs."));
    return int32_t(n);
}

// A table of the file, read whole; column names in lower case.
struct FileTable {
    QString name;
    QStringList columns;
    QVector<QVector<QVariant>> rows;

    // Gives -1 for an absent column. The comparison is case-sensitive, so names are asked for in
    // lower case, as readTable stores them.
    int col(const QString& column) const { return int(columns.indexOf(column)); }
    bool isEmpty() const { return rows.isEmpty(); }
    // An absent column reads as Null here and as an empty text in text(), while number() refuses
    // the file. The row is not checked: callers test isEmpty() or stay below rows.size().
    QVariant at(int row, const QString& column) const
    {
        const int c = col(column);
        return c < 0 ? QVariant() : rows[row][c];
    }
    int32_t number(int row, const QString& column) const
    {
        const int c = col(column);
        if (c < 0)
            refuse(QStringLiteral("The file's table ") + name + QStringLiteral(" has no column ") + column + u'.');
        return fileInt(rows[row][c], name + u'.' + column);
    }
    QString text(int row, const QString& column) const
    {
        const QVariant v = at(row, column);
        return v.isNull() ? QString() : v.toString();
    }
};

// The rows of a table of the file that the condition selects (all without one),
// with the columns named (all without them).
FileTable readTable(CDAC_ADO& ado, const QString& table, const QString& where = QString(),
                    const QString& columns = QStringLiteral("*"))
{
    FileTable t;
    t.name = table;
    // The condition goes into the statement as it is, so callers build it from fixed text and
    // numbers already read as int32_t. The order by rowid fixes the sequence, which matters where
    // row 0 is taken as the row.
    RecordsetPtr rs = ado.RunSQLReturnRS(QStringLiteral("select ") + columns + QStringLiteral(" from ") + table
                                             + (where.isEmpty() ? QString() : QStringLiteral(" where ") + where)
                                             + QStringLiteral(" order by rowid"),
                                         3, 1, kCustom);
    for (int i = 0; i < rs->FieldCount(); ++i)
        t.columns << rs->Fields(i).Name().toLower();
    while (!rs->Eof()) {
        QVector<QVariant> row;
        row.reserve(t.columns.size());
        for (int i = 0; i < t.columns.size(); ++i)
            row << rs->value(i);
        t.rows << row;
        rs->MoveNext();
    }
    rs->Close();
    return t;
}

// The file's tables. An exchange file holds nothing else that runs: a view or a
// trigger would change what the import's own statements do, and a virtual table
// computes its rows, so any of them refuses the file.
QSet<QString> fileTables(CDAC_ADO& ado)
{
    QSet<QString> names;
    bool runs = false;
    bool virtualTable = false;
    RecordsetPtr rs = ado.RunSQLReturnRS(QStringLiteral("select type, name, sql from sqlite_master"), 3, 1, kCustom);
    while (!rs->Eof()) {
        const QString type = rs->value(0).toString().toLower();
        if (type == QLatin1String("table")) {
            names.insert(rs->value(1).toString().toLower());
            // SQLite lists a virtual table with the type "table" as well, so only its create
            // statement tells it apart.
            static const QRegularExpression isVirtual(QStringLiteral("^\\s*create\\s+virtual\\s"),
                                                      QRegularExpression::CaseInsensitiveOption);
            virtualTable |= isVirtual.match(rs->value(2).toString()).hasMatch();
        } else if (type == QLatin1String("view") || type == QLatin1String("trigger")) {
            runs = true;
        }
        rs->MoveNext();
    }
    rs->Close();
    // The findings are kept in flags and raised here, after the loop, so that the recordset is
    // closed first.
    if (runs)
        refuse(QStringLiteral("The file is not a valid test exchange file: it holds views or triggers."));
    if (virtualTable)
        refuse(QStringLiteral("The file is not a valid test exchange file: it holds a virtual table."));
    return names;
}

// What one value of a file may hold, checked before any value is read: a text of
// declared size its size in characters, a long text 64 Mi characters, a blob the
// media limit, anything else the characters of a number or a date.
qint64 valueLimit(const modDB2Access::ExchangeColumn& c)
{
    // A declared size wins over the type name: a column with size 50 allows 50 even when its type
    // is a text type. The names are compared only for columns without a size.
    if (c.size > 0)
        return c.size;
    if (c.type.compare(QLatin1String("BLOB"), Qt::CaseInsensitive) == 0)
        return modCache::MaxMediaBytes;
    if (c.type.compare(QLatin1String("TEXT"), Qt::CaseInsensitive) == 0)
        return qint64(64) << 20;
    return 40;
}

// A table the import reads must be exactly as the suite writes it: the same columns
// in the same order with the same declared types, none generated or hidden; and no
// value in it may be larger than its column allows. Tables outside the list are
// never read.
void checkTable(CDAC_ADO& ado, const QString& table)
{
    // The schema is compared before the sizes are measured: the size query names the expected
    // columns, and these are known to exist only once both lists agree.
    const QList<modDB2Access::ExchangeColumn> expected = modDB2Access::ExchangeColumnTypes(table);
    const QString bad = QStringLiteral("The file is not a valid test exchange file: its table ") + table;
    QStringList found;
    {
        // table_xinfo also lists hidden and generated columns, which table_info leaves out.
        RecordsetPtr rs = ado.RunSQLReturnRS(QStringLiteral("PRAGMA table_xinfo(") + table + u')', 3, 1, kCustom);
        while (!rs->Eof()) {
            const QString name = rs->value(QStringLiteral("name")).toString();
            if (rs->value(QStringLiteral("hidden")).toInt() != 0) {
                rs->Close();
                refuse(bad + QStringLiteral(" has a generated or hidden column ") + name + u'.');
            }
            // Name and type are joined into one text such as "tst_id INTEGER", with spacing and
            // case evened out, so that one list comparison covers names, types and order together.
            found << name.toLower() + u' ' + rs->value(QStringLiteral("type")).toString().simplified().toUpper();
            rs->MoveNext();
        }
        rs->Close();
    }
    QStringList wanted;
    for (const auto& c : expected)
        wanted << c.name + u' ' + c.type.toUpper();
    if (found != wanted) {
        QString what;
        // Finds the first difference for the message and stops there. Testing both lengths before
        // comparing keeps the indexes valid: with three columns found, four wanted and the first
        // three equal, index 3 reports the fourth as lacking.
        for (qsizetype i = 0; i < std::max(found.size(), wanted.size()) && what.isEmpty(); ++i) {
            if (i >= wanted.size())
                what = QStringLiteral(" has an extra column ") + found[i].section(u' ', 0, 0);
            else if (i >= found.size())
                what = QStringLiteral(" lacks the column ") + expected[i].name;
            else if (found[i] != wanted[i])
                what = QStringLiteral(" has ") + found[i].left(80) + QStringLiteral(" where ") + wanted[i] + QStringLiteral(" belongs");
        }
        refuse(bad + what + u'.');
    }
    // One statement measures the whole table without fetching its values. SQLite's length() counts
    // characters of a text and bytes of a blob.
    QStringList sizes;
    for (const auto& c : expected)
        sizes << QStringLiteral("max(length(") + c.name + QStringLiteral("))");
    RecordsetPtr rs = ado.RunSQLReturnRS(QStringLiteral("select ") + sizes.join(QStringLiteral(", ")) + QStringLiteral(" from ") + table, 3, 1,
                                         kCustom);
    for (int i = 0; i < expected.size() && !rs->Eof(); ++i) {
        // An empty table yields Null for each maximum, which converts to 0 and passes.
        const qint64 longest = rs->value(i).toLongLong();
        if (longest > valueLimit(expected[i])) {
            rs->Close();
            refuse(bad + QStringLiteral(" holds a value of ") + QString::number(longest) + QStringLiteral(" characters in column ")
                   + expected[i].name + QStringLiteral(", more than it may hold."));
        }
    }
    rs->Close();
}

// A damaged or cut file is refused before any of it is read.
void checkIntact(CDAC_ADO& ado, const QString& fileName)
{
    // Runs a statement and gives the first value of its first row, or Null without rows.
    // quick_check answers "ok" in a single row, or else describes what it found, so the first row
    // is enough.
    const auto single = [&](const QString& sql) {
        RecordsetPtr rs = ado.RunSQLReturnRS(sql, 3, 1, kCustom);
        const QVariant v = rs->Eof() ? QVariant() : rs->value(0);
        rs->Close();
        return v;
    };
    const QString check = single(QStringLiteral("PRAGMA quick_check")).toString();
    const qint64 pages = single(QStringLiteral("PRAGMA page_count")).toLongLong();
    const qint64 pageSize = single(QStringLiteral("PRAGMA page_size")).toLongLong();
    // A whole SQLite file is exactly its pages long: 25 pages of 4096 bytes make 102400. A cut
    // file or one with bytes added at the end has another length, even when quick_check finds
    // nothing.
    if (check != QLatin1String("ok") || pages * pageSize != QFileInfo(fileName).size())
        refuse(QStringLiteral("The file is damaged or incomplete: ") + (check == QLatin1String("ok") ? QStringLiteral("its length is wrong") : check.left(200))
               + u'.');
}

// The stated size of every blob must fit the bytes it holds.
void checkBlobs(CDAC_ADO& ado)
{
    // The cast makes length() count bytes where pic was stored as text, since characters and bytes
    // differ outside ASCII. A Null pic has a Null length, which reads as 0 below.
    RecordsetPtr rs = ado.RunSQLReturnRS(
        QStringLiteral("select id, size, case when typeof(pic) = 'blob' then length(pic) else length(cast(pic as blob)) end from mediabin"), 3,
        1, kCustom);
    while (!rs->Eof()) {
        const int32_t id = fileInt(rs->value(0), QStringLiteral("mediabin.id"));
        const int32_t stated = fileInt(rs->value(1), QStringLiteral("mediabin.size"));
        const qint64 real = rs->value(2).toLongLong();
        // Stating less than is held is accepted: 100 of 120 bytes passes, while 121 of 120 or a
        // negative size is refused.
        if (stated < 0 || stated > real) {
            rs->Close();
            refuse(QStringLiteral("The file is not a valid test exchange file: media item ") + QString::number(id) + QStringLiteral(" states ")
                   + QString::number(stated) + QStringLiteral(" bytes but holds ") + QString::number(real) + u'.');
        }
        rs->MoveNext();
    }
    rs->Close();
}

// Copies a file row into the new target row: every column but those skipped, the
// empty text stored as Null. A column the target lacks refuses the file.
void copyRow(const FileTable& t, int row, Recordset& dest, const QSet<QString>& skip)
{
    // Columns are matched by name, so the order may differ and the target may have more columns
    // than the file. Those extra ones keep what AddNew gave them unless the caller sets them
    // afterwards.
    for (int i = 0; i < t.columns.size(); ++i) {
        const QString& name = t.columns[i];
        if (skip.contains(name))
            continue;
        const int idx = dest.indexOf(name);
        if (idx < 0)
            refuse(QStringLiteral("The file's table ") + t.name + QStringLiteral(" has a column ") + name
                   + QStringLiteral(" that this database does not have."));
        QVariant v = t.rows[row][i];
        // The test is on the text form, so a number 0, which reads "0", is kept as it is.
        if (!v.isNull() && v.toString().isEmpty())
            v = QVariant();
        dest.Fields(idx).setValue(v);
    }
}

// Opens an empty recordset on the table and starts one row in it. Nothing is stored until
// storeNewRow, or Update for a table without a key, so the caller fills the fields in between. An
// empty key leaves out the id step.
RecordsetPtr newRow(CDAC_ADO& ado, const QString& table, const QString& key, int32_t dbtype = 1)
{
    RecordsetPtr rs = ado.RunSQLReturnRS(QStringLiteral("select * from ") + table + QStringLiteral(" where 1 = 0"), 1, 3, dbtype);
    rs->AddNew();
    if (!key.isEmpty())
        ado.SetNextInsertID(*rs, table, key);
    return rs;
}

// The counterpart of newRow: the row has to be stored before its id can be asked for, and the
// recordset has to stay open until then, because the id is retrieved through it.
int32_t storeNewRow(CDAC_ADO& ado, Recordset& rs, const QString& table, const QString& key)
{
    rs.Update();
    const int32_t id = ado.RetrieveLastInsertID(rs, table, key);
    rs.Close();
    return id;
}

// Adds the ids the query returns to ids; the list of all of them after "0", as in "0,12,40".
QString idList(CDAC_ADO& ado, const QString& sql, QList<int32_t>& ids)
{
    RecordsetPtr rs = ado.RunSQLReturnRS(sql, 0, 1, 1);
    while (!rs->Eof()) {
        const int32_t id = rs->value(0).toInt();
        // The caller's list can already hold ids of an earlier call; they are kept, not repeated,
        // and appear in the returned text too.
        if (id != 0 && !ids.contains(id))
            ids << id;
        rs->MoveNext();
    }
    rs->Close();
    // The leading 0 keeps "in (...)" valid SQL when there are no ids. It adds no item to the list,
    // as ids of 0 are passed over above.
    QString list = QStringLiteral("0");
    for (int32_t id : ids)
        list += u',' + QString::number(id);
    return list;
}

// Fills a table of the open exchange file from a query on the database. A negative start copies
// without reporting progress, whatever progress is.
void copyQuery(CDAC_ADO& ado, const QString& query, const QString& table, ProgressSink* progress, float start, float span,
               int32_t dbtype = 1)
{
    RecordsetPtr src = ado.RunSQLReturnRS(query, 3, 1, dbtype);
    RecordsetPtr dst = ado.RunSQLReturnRS(QStringLiteral("select * from ") + table + QStringLiteral(" where 1 = 0"), 1, 3, kCustom);
    CopyRecords(*src, *dst, progress, start, span);
    dst->Close();
    src->Close();
}

QString firstText(CDAC_ADO& ado, const QString& sql, const QString& missing)
{
    RecordsetPtr rs = ado.RunSQLReturnRS(sql, 3, 1, 1);
    // No row is an error with the caller's message, while a row holding Null is an accepted value
    // and gives an empty text.
    if (rs->Eof()) {
        rs->Close();
        refuse(missing);
    }
    const QVariant v = rs->value(0);
    rs->Close();
    return v.isNull() ? QString() : v.toString();
}

} // namespace

// The ids stand at the odd positions; the elements between them are left alone. With 12 mapped to
// 90, "5,12,3,40,2" becomes "5,90,3,40,2". An element such as "012" stays as it is.
QString RemapBankTopicIDs(const QString& bank, const QHash<int32_t, int32_t>& newByOld)
{
    QStringList parts = bank.split(u',');
    for (int i = 1; i < parts.size(); i += 2) {
        bool ok = false;
        const int32_t old = parts[i].toInt(&ok);
        // Only an element that is the old id written as a decimal number.
        if (ok && parts[i] == QString::number(old) && newByOld.contains(old))
            parts[i] = QString::number(newByOld.value(old));
    }
    return parts.join(u',');
}

// The new id comes before the old one in the arguments, the reverse of the map's order.
QString RemapBankTopicID(const QString& bank, int32_t newId, int32_t oldId)
{
    return RemapBankTopicIDs(bank, {{oldId, newId}});
}

// The target decides what is copied: each of its columns needs a source column of that name, or
// the copy raises, while further source columns are ignored. Rows stored before a failure are left
// to the caller's transaction.
void CopyRecords(Recordset& source, Recordset& dest, ProgressSink* progress, float start, float span)
{
    const long total = source.RecordCount();
    long done = 0;
    while (!source.Eof()) {
        dest.AddNew();
        for (int i = 0; i < dest.FieldCount(); ++i) {
            const QString name = dest.Fields(i).Name();
            const int s = source.indexOf(name);
            if (s < 0)
                vb::Raise(vb::AppError(100), kSource,
                          QStringLiteral("The column ") + name + QStringLiteral(" of the exchange file has no source column."));
            dest.Fields(i).setValue(source.value(s));
        }
        dest.Update();
        ++done;
        // With start 25 and span 30, row 10 of 40 shows 32.5. A negative start turns the reports
        // off.
        if (start >= 0 && progress && total > 0)
            progress->showPercent(start + span * float(done) / float(total));
        source.MoveNext();
    }
}

// ---- export ----------------------------------------------------------------------------------------------------

bool ExportTestFile(VLDatabase& db, const modCache::CacheSession& cache, const QString& fileName, int32_t testId,
                    int32_t classId, ProgressSink* progress)
{
    CDAC_ADO& ado = db.Database();
    const QString T = QString::number(testId), C = QString::number(classId);
    QString tmpPath;
    // Becomes true only after the copy is in place and the part file is removed. A VLError leaves
    // it false, and the code after the catch still ends the progress display.
    bool ok = false;
    if (progress)
        progress->startPercent();
    try {
        platform::Hourglass busy;
        // The file is built as a private part file (what a killed export left is
        // removed here and at the next start) and copied into place whole.
        platform::RemoveStaleParts();
        tmpPath = platform::CreatePartFile(fileName);
        // Both texts are wanted for the standalone row at the end, but reading them here ends the
        // export of an unknown test or class before any table is made.
        const QString testName = firstText(ado, QStringLiteral("select tst_name from tests where tst_id = ") + T,
                                           QStringLiteral("The test to export does not exist."));
        const QString classCode = firstText(ado, QStringLiteral("select cl_code from classes where cl_id = ") + C,
                                            QStringLiteral("The class of the test to export does not exist."));
        report(progress, 4);
        ado.OpenCustomAccessConnection(tmpPath);
        platform::db::Connection& file = *ado.GetCustomConnection();
        // One transaction covers the tables and their rows, so SQLite commits once at the end
        // instead of after each statement.
        file.BeginTrans();
        const auto create = [&](std::initializer_list<const char*> names) {
            for (const char* n : names)
                modDB2Access::CreateExchangeTable(QString::fromLatin1(n), file);
        };
        create({"standalone", "admin", "vl_questions"});
        report(progress, 8);
        create({"tests", "sections", "tests_classes", "classes"});
        report(progress, 12);
        create({"message", "mediabin"});
        report(progress, 15);

        // Feedback media travel with the test like its pictures.
        QList<int32_t> mediaIds, topicIds;
        // The returned text is dropped because it lacks the feedback media. The next call adds
        // those to the same mediaIds, and its text names both kinds.
        idList(ado, QStringLiteral("SELECT distinct pic_id FROM vl_questions WHERE pic_id <> 0 and tst_id = ") + T, mediaIds);
        const QString media = idList(
            ado, QStringLiteral("SELECT distinct fb_media_id FROM vl_questions WHERE fb_media_id <> 0 and tst_id = ") + T, mediaIds);
        report(progress, 20);
        if (!mediaIds.isEmpty())
            create({"media"});
        const QString topics = idList(
            ado, QStringLiteral("SELECT distinct topic_id FROM vl_questions WHERE topic_id <> 0 and tst_id = ") + T, topicIds);
        // Like media, this table is made only when a question refers to an item. The import takes
        // an absent one as empty, so the two sides have to agree on which tables are optional.
        if (!topicIds.isEmpty())
            create({"topics"});
        report(progress, 25);

        copyQuery(ado, QStringLiteral("select * from vl_questions where tst_id = ") + T, QStringLiteral("vl_questions"), progress,
                  25, 30);
        copyQuery(ado, QStringLiteral("select * from message where msg_owner_type = 1 and owner_id = ") + T,
                  QStringLiteral("message"), nullptr, -1, 0);
        report(progress, 65);
        {
            // The ids are collected and the recordset closed before the messages are copied, so no
            // query on the sections is open during the copies. Owner type 2 marks the messages of
            // a section, type 1 those of the test.
            QList<int32_t> sections;
            RecordsetPtr rs = ado.RunSQLReturnRS(QStringLiteral("select section_id from sections where tst_id = ") + T
                                                     + QStringLiteral(" order by section_id"),
                                                 3, 1, 1);
            while (!rs->Eof()) {
                sections << rs->value(0).toInt();
                rs->MoveNext();
            }
            rs->Close();
            for (int32_t s : sections)
                copyQuery(ado, QStringLiteral("select * from message where msg_owner_type = 2 and owner_id = ") + QString::number(s),
                          QStringLiteral("message"), nullptr, -1, 0);
        }
        report(progress, 75);
        copyQuery(ado, QStringLiteral("select * from sections where tst_id = ") + T + QStringLiteral(" order by section_id"),
                  QStringLiteral("sections"), nullptr, -1, 0);
        copyQuery(ado, QStringLiteral("select * from tests where tst_id = ") + T, QStringLiteral("tests"), nullptr, -1, 0);
        copyQuery(ado, QStringLiteral("select * from tests_classes where tst_id = ") + T + QStringLiteral(" AND cl_id = ") + C,
                  QStringLiteral("tests_classes"), nullptr, -1, 0);
        report(progress, 80);
        copyQuery(ado, QStringLiteral("select * from classes where cl_id = ") + C, QStringLiteral("classes"), nullptr, -1, 0);

        if (!mediaIds.isEmpty()) {
            // The reads of media pass 2 as their last argument, where the other table reads of the
            // export pass 1; the import does the same when it looks up or adds an item.
            copyQuery(ado, QStringLiteral("select * from media where media_id in (") + media + QStringLiteral(") order by media_id"),
                      QStringLiteral("media"), nullptr, -1, 0, 2);
            RecordsetPtr items = ado.RunSQLReturnRS(
                QStringLiteral("select media_id, media_type from media where media_id IN (") + media + QStringLiteral(") order by media_id"),
                3, 1, 2);
            RecordsetPtr bin = ado.RunSQLReturnRS(QStringLiteral("select * from mediabin where 1 = 0"), 1, 3, kCustom);
            const long n = items->RecordCount();
            long pos = 0;
            while (!items->Eof()) {
                ++pos;
                // Runs from 80 to 95 over the items: the first of three shows 85. The division
                // stands inside the loop, so it is reached only with an item present.
                report(progress, 80.0f + 15.0f * float(pos) / float(n));
                modCache::ExportMediaBlob(db, cache, *bin, items->value(0).toInt(), items->value(1).toInt());
                items->MoveNext();
            }
            bin->Close();
            items->Close();
            // An item whose bytes are missing fails the export instead of a file that cannot be imported.
            checkBlobs(ado);
            // The hit count in the file is the item's use in the whole source database.
            RecordsetPtr rows = ado.RunSQLReturnRS(QStringLiteral("select * from media"), 1, 3, kCustom);
            while (!rows->Eof()) {
                const QString id = QString::number(rows->value(QStringLiteral("media_id")).toInt());
                rows->Fields(QStringLiteral("media_hitcount"))
                    .setValue(db.Count(QStringLiteral("vl_questions"), QStringLiteral("pic_id = ") + id));
                rows->Update();
                rows->MoveNext();
            }
            rows->Close();
        }
        if (!topicIds.isEmpty())
            copyQuery(ado, QStringLiteral("select * from topics where topic_id in (") + topics + QStringLiteral(") order by topic_id"),
                      QStringLiteral("topics"), nullptr, -1, 0);
        report(progress, 95);
        {
            // The standalone row records the ids and names the test and class have here; an import
            // with standalone set copies them into its own table.
            RecordsetPtr rs = ado.RunSQLReturnRS(QStringLiteral("select * from standalone where 1 = 0"), 1, 3, kCustom);
            rs->AddNew();
            rs->Fields(QStringLiteral("tst_id")).setValue(testId);
            rs->Fields(QStringLiteral("cl_id")).setValue(classId);
            rs->Fields(QStringLiteral("tst_name")).setValue(testName);
            rs->Fields(QStringLiteral("cl_name")).setValue(classCode);
            rs->Update();
            rs->Close();
            RecordsetPtr ad = ado.RunSQLReturnRS(QStringLiteral("select * from admin where 1 = 0"), 1, 3, kCustom);
            ad->AddNew();
            // The import compares this text with its own version and accepts nothing but an equal
            // one, so an empty value here would make the file unusable.
            ad->Fields(QStringLiteral("ad_version"))
                .setValue(db.SelectSingletonField(QStringLiteral("ad_version"), QStringLiteral("admin"), QString()));
            ad->Update();
            ad->Close();
        }
        // Commit and close come before the copy: until then the part file may lack pages still
        // held by the connection, and the copy would be incomplete.
        file.CommitTrans();
        report(progress, 100);
        ado.CloseCustomConnection();
        QString why;
        if (!platform::CopyFileWhole(tmpPath, fileName, &why))
            vb::Raise(75, kSource, QStringLiteral("The file '") + fileName + QStringLiteral("' cannot be replaced: ") + why);
        platform::RemovePartFile(tmpPath);
        ok = true;
    } catch (const vb::VLError& e) {
        // Closing can fail in turn, for example after an error of the connection itself. That
        // second error is dropped so that the first one, which tells the cause, is the one shown.
        try {
            ado.CloseCustomConnection();
        } catch (const vb::VLError&) {
        }
        // The path is still empty when the failure came before or while the part file was created.
        if (!tmpPath.isEmpty())
            platform::RemovePartFile(tmpPath);
        modErrors::ShowErrorMessage(QStringLiteral("An error occurred while exporting the test. Retry the operation."),
                                    vb::vbCritical, e);
    }
    if (progress)
        progress->endPercent();
    return ok;
}

// ---- import ----------------------------------------------------------------------------------------------------

namespace {

QString versionMessage(const QString& fileVersion, const QString& ownVersion)
{
    return QStringLiteral("The file cannot be imported because it was created using a different version of Veltora.\n\n"
                          "The file was exported using Veltora version ")
         + (fileVersion.isEmpty() ? QStringLiteral("Unknown") : fileVersion) + QStringLiteral(".\nThis database is of version ")
         + ownVersion + u'.';
}

} // namespace

bool ImportTestFile(VLDatabase& db, const modCache::CacheSession& cache, ProgressSink* progress, const QString& fileName,
                    bool standalone, int32_t importingUser)
{
    // Up to the transaction the database's tables are only read; from there on, each way out
    // either commits or passes through abandon(). Returns true only after the commit and the
    // success message.
    CDAC_ADO& ado = db.Database();
    bool inTransaction = false;
    // Optional, so that the transaction can begin after the file's checks and be ended by
    // abandon() before the function returns.
    std::optional<CDAC_ADO::TransactionGuard> txn;
    // Media files of the data folder written for new items: outside the transaction,
    // so removed again when it is rolled back.
    QList<QPair<int32_t, int32_t>> writtenFiles;
    std::optional<platform::Hourglass> busy;
    const auto finish = [&]() {
        busy.reset();
        if (progress)
            progress->endPercent();
    };
    // Resetting the uncommitted guard rolls the database back first; then the media files written
    // for it go, and the exchange file is closed. Once the import is committed inTransaction is
    // false, so an error after that leaves rows and media files in place.
    const auto abandon = [&]() {
        if (inTransaction) {
            inTransaction = false;
            txn.reset();
            for (const auto& [id, type] : writtenFiles)
                QFile::remove(modCache::PendingMediaFile(cache, id, type));
        }
        try {
            ado.CloseCustomConnection();
        } catch (const vb::VLError&) {
        }
    };
    // For outcomes with a text of their own. The rollback comes before the message box, so the
    // transaction is not held open while the user reads. The false it returns lets the caller
    // leave in one statement.
    const auto refuseWith = [&](const QString& text) {
        finish();
        abandon();
        platform::MsgBox(text, vb::vbExclamation);
        return false;
    };
    // For raised errors, those of refuse() included. The hourglass goes before the message is
    // shown.
    const auto failWith = [&](const vb::VLError& e) {
        busy.reset();
        modErrors::ShowErrorMessage(QStringLiteral("An error occurred importing the test."), vb::vbCritical, e);
        if (progress)
            progress->endPercent();
        abandon();
        return false;
    };
    if (progress)
        progress->startPercent();
    report(progress, 5);
    try {
        modCache::RemoveStaleImportFiles(cache.dataFolder);   // what a killed import left
        ado.OpenCustomAccessConnection(fileName, true);
        platform::db::Connection& file = *ado.GetCustomConnection();
        // Nothing in the file may write, or run what its schema defines, while it is read.
        file.Execute(QStringLiteral("PRAGMA query_only = ON"));
        file.Execute(QStringLiteral("PRAGMA trusted_schema = OFF"));
        // The order matters: the structure is checked before the schema is read, and the schema
        // before any row. A table of the list that the file lacks is passed over here; if the
        // import needs it, its read fails later.
        checkIntact(ado, fileName);
        const QSet<QString> tables = fileTables(ado);
        for (const QString& t : modDB2Access::ExchangeTables())
            if (tables.contains(t))
                checkTable(ado, t);

        QString fileVersion;
        if (tables.contains(QStringLiteral("admin"))) {
            const FileTable admin = readTable(ado, QStringLiteral("admin"));
            if (!admin.isEmpty())
                fileVersion = admin.text(0, QStringLiteral("ad_version"));
        }
        const QString ownVersion = db.SelectSingletonField(QStringLiteral("ad_version"), QStringLiteral("admin"), QString()).toString();
        // The versions have to be equal as text, and a file without one is refused even if the
        // database's own is empty. No transaction is open yet, so refusing just closes the file.
        if (fileVersion.isEmpty() || fileVersion != ownVersion)
            return refuseWith(versionMessage(fileVersion, ownVersion));

        // The small tables are read whole; questions and messages a section or an
        // owner at a time, their keys checked first.
        const FileTable tests = readTable(ado, QStringLiteral("tests"));
        const FileTable classes = readTable(ado, QStringLiteral("classes"));
        const FileTable sections = readTable(ado, QStringLiteral("sections"));
        // Row counts by owner, compared later with what is read. Messages of the test share key 0,
        // because a single test row is imported and their owner_id is not looked at; the other two
        // use the file's section_id.
        QHash<int32_t, int> testMessages, sectionMessages, sectionQuestions;
        {
            // Reads the two key columns alone, so the message texts, which can be long, are not in
            // memory all at once. Messages of another owner type are neither counted nor imported.
            const FileTable keys = readTable(ado, QStringLiteral("message"), QString(), QStringLiteral("msg_owner_type, owner_id"));
            for (int r = 0; r < keys.rows.size(); ++r) {
                const int32_t type = keys.number(r, QStringLiteral("msg_owner_type"));
                if (type == 1)
                    ++testMessages[0];
                else if (type == 2)
                    ++sectionMessages[keys.number(r, QStringLiteral("owner_id"))];
            }
        }
        if (!sections.isEmpty()) {
            const FileTable keys = readTable(ado, QStringLiteral("vl_questions"), QString(), QStringLiteral("section_id"));
            for (int r = 0; r < keys.rows.size(); ++r)
                ++sectionQuestions[keys.number(r, QStringLiteral("section_id"))];
        }
        // The rows of one owner; as many as its keys counted, or the file is refused.
        const auto rowsOf = [&](const QString& table, const QString& where, int expected) {
            // The keys were counted by fileInt, but the condition is compared by SQLite. Should
            // the two read a key differently, 12 questions counted and 11 selected refuse the file
            // instead of losing one unnoticed.
            FileTable t = readTable(ado, table, where);
            if (t.rows.size() != expected)
                refuse(QStringLiteral("The file is not a valid test exchange file: the keys of table ") + table
                       + QStringLiteral(" are not whole numbers."));
            return t;
        };
        // An absent table becomes a FileTable without rows, so the loops over media and topics
        // simply do not run.
        const FileTable media = tables.contains(QStringLiteral("media")) ? readTable(ado, QStringLiteral("media")) : FileTable();
        const FileTable topics = tables.contains(QStringLiteral("topics")) ? readTable(ado, QStringLiteral("topics")) : FileTable();
        const FileTable standaloneRows = standalone ? readTable(ado, QStringLiteral("standalone")) : FileTable();
        if (tests.isEmpty())
            refuse(QStringLiteral("The file holds no test."));
        if (tables.contains(QStringLiteral("mediabin")))
            checkBlobs(ado);

        // Begun only now, so that a file refused by the checks above never opens it. The flag is
        // set after emplace: if that raises, abandon() has nothing to roll back.
        txn.emplace(ado, 1);
        inTransaction = true;
        report(progress, 10);
        busy.emplace();

        const QString fileTestName = tests.text(0, QStringLiteral("tst_name"));
        if (classes.isEmpty())
            return refuseWith(QStringLiteral("Unable to determine class name."));
        const QString classCode = classes.text(0, QStringLiteral("cl_code"));
        report(progress, 15);

        // The class, found by its code the way the engine compares the column.
        int32_t classId = 0;
        {
            // Engine type 15 compares with case and the others without, so "math1" finds a class
            // "MATH1" on all but 15. The rows come by cl_id, so the lowest matching id wins; 0
            // means none was found and the class is created further down.
            const bool caseless = ado.DatabaseEngineType() != 15;
            RecordsetPtr rs = ado.RunSQLReturnRS(QStringLiteral("select cl_id, cl_code from classes order by cl_id"), 3, 1, 1);
            while (!rs->Eof() && classId == 0) {
                const QString code = rs->value(1).toString();
                if (code.compare(classCode, caseless ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0)
                    classId = rs->value(0).toInt();
                rs->MoveNext();
            }
            rs->Close();
        }

        QString finalName = fileTestName;
        {
            QSet<QString> names;
            RecordsetPtr rs = ado.RunSQLReturnRS(QStringLiteral("select tst_id, tst_name from tests"), 3, 1, 1);
            while (!rs->Eof()) {
                names.insert(rs->value(1).toString());
                rs->MoveNext();
            }
            rs->Close();
            int i = 0;
            // The number goes after the name in the file, not after the last attempt: "Algebra"
            // becomes "Algebra(1)", then "Algebra(2)". A name of 37 or more characters is cut to
            // 35 first, so up to "(99)" the result has at most 40. A standalone import refuses
            // instead of renaming.
            while (names.contains(finalName)) {
                if (standalone)
                    return refuseWith(QStringLiteral("You have already imported that Test. You cannot import it again."));
                ++i;
                finalName = (fileTestName.size() < 37 ? fileTestName : fileTestName.left(35)) + u'(' + QString::number(i) + u')';
            }
        }
        report(progress, 20);

        // Media and subjects come first: the questions are copied with their new ids.
        QHash<int32_t, int32_t> newMedia, newTopic;
        for (int r = 0; r < media.rows.size(); ++r) {
            const int32_t oldId = media.number(r, QStringLiteral("media_id"));
            const int32_t size = media.number(r, QStringLiteral("media_size"));
            const int32_t hits = media.number(r, QStringLiteral("media_hitcount"));
            const int32_t type = media.number(r, QStringLiteral("media_type"));
            const QString fileNameOf = media.text(r, QStringLiteral("media_filename"));
            RecordsetPtr rs = ado.RunSQLReturnRS(QStringLiteral("select * from media where media_id = ") + QString::number(oldId), 1, 3, 2);
            // The same id alone proves nothing, as another database may have given it to another
            // item. File name and size have to agree as well; a Null size counts as different and
            // leads to a new item.
            if (!rs->Eof() && rs->value(QStringLiteral("media_filename")).toString() == fileNameOf
                && !rs->value(QStringLiteral("media_size")).isNull() && rs->value(QStringLiteral("media_size")).toLongLong() == size) {
                // Added in 64 bits, so the sum cannot wrap before it is tested: 3 in the file and
                // 5 stored give 8, while 2147483647 and 1 are refused.
                const qint64 total = qint64(hits) + rs->value(QStringLiteral("media_hitcount")).toLongLong();
                rs->Close();
                if (total > std::numeric_limits<int32_t>::max() || total < std::numeric_limits<int32_t>::min())
                    refuse(QStringLiteral("The file is not a valid test exchange file: a hit count is out of range."));
                ado.RunSQL(QStringLiteral("UPDATE media SET media_hitcount = ") + QString::number(total)
                               + QStringLiteral(" WHERE media_id = ") + QString::number(oldId),
                           2);
                // Mapped to itself, so the questions can use the map for reused and new items
                // alike. The bytes are already stored here, and continue skips their import.
                newMedia.insert(oldId, oldId);
                continue;
            }
            rs->Close();
            // The bytes are found in the file by the old id and stored under the new one. The
            // recordset stays open until ImportMediaBlob has used it.
            RecordsetPtr bin = ado.RunSQLReturnRS(QStringLiteral("select * from mediabin where id = ") + QString::number(oldId), 3, 1,
                                                  kCustom);
            const QString desc = media.text(r, QStringLiteral("media_desc"));
            RecordsetPtr row = newRow(ado, QStringLiteral("media"), QStringLiteral("media_id"), 2);
            row->Fields(QStringLiteral("media_desc")).setValue(desc);
            row->Fields(QStringLiteral("media_hitcount")).setValue(hits);
            row->Fields(QStringLiteral("media_size")).setValue(size);
            row->Fields(QStringLiteral("media_filename")).setValue(fileNameOf);
            row->Fields(QStringLiteral("media_type")).setValue(type);
            row->Fields(QStringLiteral("hier_id")).setValue(0);
            const int32_t newId = storeNewRow(ado, *row, QStringLiteral("media"), QStringLiteral("media_id"));
            newMedia.insert(oldId, newId);
            // Bytes left behind by a deleted item of that id would shadow the imported ones.
            const bool blobs = modCache::HasMediaBlobs(db);
            // Media are kept either in mediabin or as files of the data folder. A file is noted
            // before it is written, so that a write failing halfway is cleaned up too; an item
            // without bytes in the file is not noted.
            if (blobs)
                ado.RunSQL(QStringLiteral("delete from mediabin where id = ") + QString::number(newId), 2);
            else if (!bin->Eof())
                writtenFiles.append({newId, type});
            // Raised again with the same number and source, but with the item's description in the
            // text, since the user could not tell otherwise which of many items failed.
            try {
                modCache::ImportMediaBlob(db, cache, *bin, newId, type, true);
            } catch (const vb::VLError& e) {
                vb::Raise(e.Number(), e.Source(),
                          QStringLiteral("The media item \"") + desc + QStringLiteral("\" cannot be stored: ") + e.Description());
            }
            bin->Close();
            if (progress) {
                // The display is not part of the import, so whatever it throws is dropped instead
                // of rolling back the stored rows.
                try {
                    progress->updateNewImage(newId, desc, type);
                } catch (...) {
                }
            }
        }
        for (int r = 0; r < topics.rows.size(); ++r) {
            const int32_t oldId = topics.number(r, QStringLiteral("topic_id"));
            const QString name = topics.text(r, QStringLiteral("topic_name"));
            // A topic is reused only when id and name both agree, case included. Otherwise it is
            // added at parent 0, because the parent id in the file belongs to the source database.
            RecordsetPtr rs = ado.RunSQLReturnRS(QStringLiteral("select topic_id, topic_name from topics where topic_id = ") + QString::number(oldId), 3, 1, 1);
            const bool found = !rs->Eof() && rs->value(1).toString() == name;
            rs->Close();
            if (found) {
                newTopic.insert(oldId, oldId);
                continue;
            }
            RecordsetPtr row = newRow(ado, QStringLiteral("topics"), QStringLiteral("topic_id"));
            row->Fields(QStringLiteral("topic_name")).setValue(name);
            row->Fields(QStringLiteral("parent_topic")).setValue(0);
            newTopic.insert(oldId, storeNewRow(ado, *row, QStringLiteral("topics"), QStringLiteral("topic_id")));
        }

        // The test. Its owner and its links to other tests mean nothing here.
        int32_t newTest = 0;
        {
            RecordsetPtr row = newRow(ado, QStringLiteral("tests"), QStringLiteral("tst_id"));
            // Copies first and overwrites after: the fields set below are in the file's row too,
            // and the other order would bring back the source's values. The key is skipped because
            // newRow has dealt with it.
            copyRow(tests, 0, *row, {QStringLiteral("tst_id")});
            row->Fields(QStringLiteral("tst_name")).setValue(finalName);
            row->Fields(QStringLiteral("tst_ta_id")).setValue(importingUser);
            for (const char* c : {"tst_prereqtest", "tst_prereqtestclass", "tst_surveytofollow", "tst_surveytofollowclass"})
                row->Fields(QString::fromLatin1(c)).setValue(0);
            newTest = storeNewRow(ado, *row, QStringLiteral("tests"), QStringLiteral("tst_id"));
        }
        // Reads the messages of one owner from the file and stores them under the owner's new id,
        // so it can run only after that owner is stored. For type 1 fileOwner is not used.
        const auto copyMessages = [&](int ownerType, int32_t fileOwner, int32_t newOwner) {
            const FileTable messages =
                ownerType == 1 ? rowsOf(QStringLiteral("message"), QStringLiteral("msg_owner_type = 1"), testMessages.value(0))
                               : rowsOf(QStringLiteral("message"),
                                        QStringLiteral("msg_owner_type = 2 and owner_id = ") + QString::number(fileOwner),
                                        sectionMessages.value(fileOwner));
            for (int r = 0; r < messages.rows.size(); ++r) {
                RecordsetPtr row = newRow(ado, QStringLiteral("message"), QStringLiteral("msg_id"));
                copyRow(messages, r, *row, {QStringLiteral("msg_id")});
                row->Fields(QStringLiteral("owner_id")).setValue(newOwner);
                storeNewRow(ado, *row, QStringLiteral("message"), QStringLiteral("msg_id"));
            }
        };
        copyMessages(1, 0, newTest);

        // Only a class whose code was not found is created. An existing one keeps its own data,
        // whatever the file says about it.
        if (classId == 0) {
            RecordsetPtr row = newRow(ado, QStringLiteral("classes"), QStringLiteral("cl_id"));
            copyRow(classes, 0, *row, {QStringLiteral("cl_id")});
            classId = storeNewRow(ado, *row, QStringLiteral("classes"), QStringLiteral("cl_id"));
        }
        report(progress, 25);
        // The link is written from the two new ids alone; other values of the file's tests_classes
        // row are not carried over. Both the test and the class have to exist by now.
        db.ExecuteSQL(QStringLiteral("insert into tests_classes (tst_id, cl_id) VALUES (") + QString::number(newTest) + u','
                      + QString::number(classId) + u')');
        EnrollClassInTest(db, classId, newTest);

        // 0 means no item and stays 0; an id the map lacks passes unchanged. With 7 mapped to 31,
        // the ids 7, 0 and 9 give 31, 0 and 9.
        const auto mapped = [](const QHash<int32_t, int32_t>& map, int32_t id) { return id == 0 ? 0 : map.value(id, id); };
        for (int s = 0; s < sections.rows.size(); ++s) {
            const int32_t oldSection = sections.number(s, QStringLiteral("section_id"));
            RecordsetPtr row = newRow(ado, QStringLiteral("sections"), QStringLiteral("section_id"));
            copyRow(sections, s, *row, {QStringLiteral("section_id")});
            row->Fields(QStringLiteral("tst_id")).setValue(newTest);
            row->Fields(QStringLiteral("ta_id")).setValue(importingUser);
            // Read back from the new row, after copyRow has turned an empty text into Null. Only a
            // bank text that begins with 5 has its topic ids replaced; others are stored as they
            // came.
            const QVariant bank = row->value(QStringLiteral("section_bank"));
            if (!bank.isNull() && bank.toString().startsWith(u'5'))
                row->Fields(QStringLiteral("section_bank")).setValue(RemapBankTopicIDs(bank.toString(), newTopic));
            const int32_t newSection = storeNewRow(ado, *row, QStringLiteral("sections"), QStringLiteral("section_id"));
            // Messages and questions follow the stored section, because they carry its new id,
            // while their rows in the file are found by the old one.
            copyMessages(2, oldSection, newSection);
            const FileTable questions = rowsOf(QStringLiteral("vl_questions"),
                                               QStringLiteral("section_id = ") + QString::number(oldSection),
                                               sectionQuestions.value(oldSection));
            for (int q = 0; q < questions.rows.size(); ++q) {
                // The three ids are read before the row is begun, so a value that is not a whole
                // number refuses the file here. copyRow then copies the old ids, and the lines
                // after it replace them.
                const int32_t pic = questions.number(q, QStringLiteral("pic_id"));
                const int32_t fb = questions.number(q, QStringLiteral("fb_media_id"));
                const int32_t topic = questions.number(q, QStringLiteral("topic_id"));
                RecordsetPtr qrow = newRow(ado, QStringLiteral("vl_questions"), QStringLiteral("q_id"));
                copyRow(questions, q, *qrow, {QStringLiteral("q_id")});
                qrow->Fields(QStringLiteral("tst_id")).setValue(newTest);
                qrow->Fields(QStringLiteral("section_id")).setValue(newSection);
                qrow->Fields(QStringLiteral("pic_id")).setValue(mapped(newMedia, pic));
                qrow->Fields(QStringLiteral("fb_media_id")).setValue(mapped(newMedia, fb));
                qrow->Fields(QStringLiteral("topic_id")).setValue(mapped(newTopic, topic));
                storeNewRow(ado, *qrow, QStringLiteral("vl_questions"), QStringLiteral("q_id"));
            }
            // Goes from 25 to 75 by sections finished: with two of them, 50 and then 75.
            report(progress, 25.0f + 50.0f * float(s + 1) / float(sections.rows.size()));
        }
        report(progress, 95);
        if (standalone) {
            if (standaloneRows.isEmpty())
                refuse(QStringLiteral("The file holds no standalone row."));
            // No key is named, so no id is drawn. tst_id and cl_id keep the ids of the source
            // database, and new_tst_id ties them to the test just stored.
            RecordsetPtr row = newRow(ado, QStringLiteral("standalone"), QString());
            row->Fields(QStringLiteral("tst_id")).setValue(standaloneRows.number(0, QStringLiteral("tst_id")));
            row->Fields(QStringLiteral("cl_id")).setValue(standaloneRows.number(0, QStringLiteral("cl_id")));
            row->Fields(QStringLiteral("tst_name")).setValue(standaloneRows.text(0, QStringLiteral("tst_name")));
            row->Fields(QStringLiteral("cl_name")).setValue(standaloneRows.text(0, QStringLiteral("cl_name")));
            row->Fields(QStringLiteral("new_tst_id")).setValue(newTest);
            row->Update();
            row->Close();
        }
        report(progress, 100);
        // Fetched before the commit although it is used after it: a failure here still rolls
        // everything back, instead of reporting an error for an import already stored.
        const QString classWord = db.ClassReferenceSingular();
        txn->commit();
        inTransaction = false;
        // The media files stay pending until the rows that name them are committed. Done earlier,
        // a rollback could leave final files without their items.
        for (const auto& [id, type] : writtenFiles)
            modCache::CommitImportedMediaFile(cache, id, type);
        ado.CloseCustomConnection();
        QString done = QStringLiteral("The test has been imported successfully under ") + classWord + u' ' + classCode
                     + QStringLiteral(".\n");
        // The user is told of a new name only when the loop above had to change it.
        if (finalName != fileTestName)
            done += QStringLiteral("A test with that name already existed, so the imported test has been renamed to ") + finalName + u'.';
        // Comes before the message box, so that neither the hourglass nor the progress display
        // stays up while it waits.
        finish();
        platform::MsgBox(done, vb::vbInformation);
        return true;
    } catch (const vb::VLError& e) {
        // Handles the errors raised above, those of refuse() included: it shows the text, rolls
        // back what is uncommitted and returns false.
        return failWith(e);
    } catch (const std::bad_alloc&) {
        // What the file asks for does not fit in memory: a damaged file, the target as it was.
        return failWith(vb::VLError(vb::AppError(100), kSource,
                                    QStringLiteral("The file is damaged or incomplete: it needs more memory than a test exchange file may.")));
    }
}

} // namespace modVLTests
