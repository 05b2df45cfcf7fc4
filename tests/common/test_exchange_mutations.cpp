// Exchange files made from a real export and then damaged: bytes flipped, tables
// dropped or emptied, columns dropped, values replaced, rows doubled. Each one is
// refused with a message or imported whole; after a refusal the target is unchanged.
#include "tests/common/ExchangeFixture.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <random>

namespace {

using namespace vts::test;

// Runs the statements on the file by a connection of its own; false when one fails
// (the mutation is then skipped).
bool mutate(const QString& path, const QStringList& statements)
{
    // The fixed connection name can serve each call because the connection is removed again before
    // the function returns.
    const QString name = QStringLiteral("mutate");
    bool ok = true;
    {
        // The inner block destroys the handle and its queries before removeDatabase runs, since Qt
        // warns about a connection removed while still in use.
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        d.setDatabaseName(path);
        ok = d.open();
        for (const QString& s : statements) {
            QSqlQuery q(d);
            // After a failure the short circuit keeps the remaining statements from running; what
            // ran before stays in the file, which the caller replaces for the next mutation.
            ok = ok && q.exec(s);
        }
        d.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

class ExchangeMutations : public ExchangeDbTest {};

TEST_P(ExchangeMutations, EveryMutatedFileIsRefusedOrImportedWhole)
{
    buildSource();
    const QString pristine = file(QStringLiteral("t.mdb"));
    ASSERT_TRUE(exportTo(pristine));
    QFile pf(pristine);
    ASSERT_TRUE(pf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pf.readAll();
    pf.close();

    // The mutations: each is a list of statements, or bytes to flip.
    struct Mutation {
        QString what;
        QStringList sql;
        // Empty for a mutation made by SQL; a flipped file carries its whole content here and
        // leaves sql empty.
        QByteArray data;
    };
    std::vector<Mutation> all;
    // These are SQL literals pasted into an update as they stand, so text brings its own quotes
    // and NULL is a real null. 2147483648 is one more than a signed 32-bit integer holds.
    const QStringList values = {QStringLiteral("NULL"), QStringLiteral("''"), QStringLiteral("'0; delete from tests'"),
                                QStringLiteral("x'00ff10'"), QStringLiteral("1e300"), QStringLiteral("-1"),
                                QStringLiteral("2147483648"), QStringLiteral("99999"), QString(u'\'') + QString(300, u'w') + u'\'',
                                QStringLiteral("0.5")};
    // Not reset per table, so the ten values rotate over the columns of the whole schema: the
    // first column gets NULL, the second an empty string, the eleventh NULL again.
    int v = 0;
    for (const QString& table : modDB2Access::ExchangeTables()) {
        all.push_back({QStringLiteral("drop ") + table, {QStringLiteral("drop table ") + table}, {}});
        all.push_back({QStringLiteral("empty ") + table, {QStringLiteral("delete from ") + table}, {}});
        all.push_back({QStringLiteral("double ") + table, {QStringLiteral("insert into %1 select * from %1").arg(table)}, {}});
        int c = 0;
        for (const QString& col : modDB2Access::ExchangeColumns(table)) {
            const QString value = values[v++ % values.size()];
            all.push_back({table + u'.' + col + QStringLiteral(" = ") + value.left(30),
                           {QStringLiteral("update %1 set %2 = %3").arg(table, col, value)}, {}});
            // The counter restarts with each table, so columns 0, 3, 6 and so on are also dropped,
            // each in a file of its own.
            if (c++ % 3 == 0)
                all.push_back({QStringLiteral("drop column ") + table + u'.' + col,
                               {QStringLiteral("alter table %1 drop column %2").arg(table, col)}, {}});
        }
    }
    all.push_back({QStringLiteral("extra column"), {QStringLiteral("alter table tests add column evil text default 'x'")}, {}});
    all.push_back({QStringLiteral("view in place of a table"),
                   {QStringLiteral("drop table topics"), QStringLiteral("create view topics as select 1 as topic_id, 'v' as topic_name, 0 as parent_topic")},
                   {}});
    // With a fixed seed the same exported bytes give the same flips, so a failure traced as "flip
    // 17" can be repeated.
    std::mt19937 rng(20261226);
    for (int k = 0; k < 150; ++k) {
        QByteArray d = bytes;
        const int flips = 1 + int(rng() % 4);
        // Xor with 1 to 255 changes the byte it hits, because 0 is left out of the range.
        for (int f = 0; f < flips; ++f)
            d[qsizetype(rng() % quint32(d.size()))] ^= char(1 + rng() % 255);
        all.push_back({QStringLiteral("flip %1").arg(k), {}, d});
    }

    // After an import the target is put back as it was, so every file meets the same target.
    std::map<QString, int> top;
    const std::vector<std::pair<QString, QString>> keys = {{"tests", "tst_id"}, {"sections", "section_id"}, {"vl_questions", "q_id"},
                                                           {"message", "msg_id"}, {"classes", "cl_id"}, {"topics", "topic_id"}};
    // Rows above these ids count as the import's own. An empty table gives a null maximum, which
    // toInt turns into 0, so restore then deletes the rows above 0.
    for (const auto& [t, k] : keys)
        top[t] = field(QStringLiteral("max(%1)").arg(k), t, QStringLiteral("1 = 1")).toInt();
    const int topMedia = vldb->Database().RunSQLReturnRS(QStringLiteral("select max(media_id) from media"), 0, 1, 2)->value(0).toInt();
    const auto restore = [&] {
        for (const auto& [t, k] : keys)
            sql(QStringLiteral("delete from %1 where %2 > %3").arg(t, k).arg(top[t]));
        sql(QStringLiteral("delete from tests_classes where tst_id > %1").arg(top["tests"]));
        sql(QStringLiteral("delete from takers_tests where tst_id > %1").arg(top["tests"]));
        sql(QStringLiteral("delete from standalone"));
        vldb->Database().RunSQL(QStringLiteral("delete from media where media_id > %1").arg(topMedia), 2);
        vldb->Database().RunSQL(QStringLiteral("delete from mediabin where id > %1").arg(topMedia), 2);
        // Deleting by id cannot undo a change to rows that were there before, so the hit count is
        // set back by value.
        vldb->Database().RunSQL(QStringLiteral("update media set media_hitcount = 1"), 2);
    };
    const QStringList baseline = snapshot();

    QElapsedTimer timer;
    timer.start();
    int refused = 0, imported = 0, skipped = 0;
    const QString path = file(QStringLiteral("m.mdb"));
    for (const Mutation& m : all) {
        SCOPED_TRACE(m.what.toStdString());
        // QFile::copy does not overwrite, so the file of the previous round has to go first.
        QFile::remove(path);
        if (m.data.isEmpty()) {
            ASSERT_TRUE(QFile::copy(pristine, path));
            if (!mutate(path, m.sql)) {
                ++skipped;
                continue;
            }
        } else {
            // The file object ends with this branch, which flushes and closes it before the import
            // reads the path.
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(m.data);
        }
        const int tests = count(QStringLiteral("tests"), QStringLiteral("1 = 1"));
        prompts().clear();
        prompts().answer(vb::vbOK);
        const bool ok = importFrom(path);
        EXPECT_EQ(prompts().shown().size(), 1) << "one message, whatever the outcome";
        EXPECT_EQ(vldb->Database().GetConnection(1)->transactionLevel(), 0);
        if (ok) {
            ++imported;
            EXPECT_TRUE(prompts().lastText().startsWith(QStringLiteral("The test has been imported successfully")));
            EXPECT_EQ(count(QStringLiteral("tests"), QStringLiteral("1 = 1")), tests + 1);
            const int32_t t = field(QStringLiteral("max(tst_id)"), QStringLiteral("tests"), QStringLiteral("1 = 1")).toInt();
            EXPECT_EQ(count(QStringLiteral("tests_classes"), QStringLiteral("tst_id = %1").arg(t)), 1);
            restore();
            // Fatal, because each later mutation is compared with the same baseline and would fail
            // for a reason that is not its own.
            ASSERT_EQ(snapshot(), baseline) << "the target is put back";
        } else {
            ++refused;
            // No restore here: the refusal itself must have left the target equal to the baseline.
            EXPECT_EQ(snapshot(), baseline) << prompts().lastText().toStdString();
        }
        if (HasFailure())
            break;
    }
    std::printf("mutations: %d refused, %d imported, %d not applicable, %.1f s\n", refused, imported, skipped,
                double(timer.elapsed()) / 1000.0);
    // The checks in the loop would also hold if the import refused everything or accepted almost
    // everything, so both outcomes must occur in some number.
    EXPECT_GT(refused, 50);
    EXPECT_GT(imported, 10);
}

INSTANTIATE_TEST_SUITE_P(Engines, ExchangeMutations, ::testing::Values(DbEngine::SQLite), engineParamName);

} // namespace
