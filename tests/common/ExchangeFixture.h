/*
 * Builds a complete source test in the database, sends it through export and import, and gives
 * tests the means to compare the result. SetUp prepares the cache session and the importing user,
 * buildSource then fills the tables and records the new ids, and exportTo relies on those ids, so
 * it has to come after buildSource. Rows are filled from the schema's declared columns with
 * predictable values, which lets expectSame check column by column. Ordinary rows are read from
 * database 1, media rows and their binaries from database 2.
 */
#pragma once
// A test with two sections, questions of every type, messages, a bank string,
// pictures, feedback media and subjects, for the exchange-file tests.
#include "common/ProgressSink.h"
#include "common/modCache.h"
#include "common/modDB2Access.h"
#include "common/modVLTestsExchange.h"
#include "platform/VB.h"
#include "schema/CreateDatabase.h"
#include "tests/common/ModelFixture.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>

namespace vts::test {

// Keeps what an exchange reports so a test can check it afterwards: balanced start and end calls,
// the sequence of percentages and the ids of new images. The image's other two arguments are
// dropped.
struct CountingSink : ProgressSink {
    int starts = 0, ends = 0;
    QList<float> shown;
    QList<int32_t> newImages;
    void startPercent() override { ++starts; }
    void showPercent(float p) override { shown << p; }
    void endPercent() override { ++ends; }
    void updateNewImage(int32_t id, const QString&, int32_t) override { newImages << id; }
};

using Row = std::map<QString, QVariant>;

class ExchangeDbTest : public ModelDbTest {
protected:
    void SetUp() override
    {
        ModelDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The session is rooted in this fixture's own temporary directories, so cached files
        // vanish with the test object and cannot meet those of another test.
        cache = modCache::CacheSession{data.path(), prog.path(), vb::Now().addSecs(-60)};
        // Imports run in the name of this user; a missing admin row would give 0, which the
        // assertion stops here.
        user = field(QStringLiteral("ta_id"), QStringLiteral("takers"), QStringLiteral("ta_username = 'admin'")).toInt();
        ASSERT_GT(user, 0);
    }

    // A value that fills the column to its declared width, different for each column.
    static QVariant filler(const schema::ColumnDecl& c, int i)
    {
        const QString t = c.type;
        // A boolean can only alternate, so columns whose indexes are both even or both odd share a
        // value and a swap between them would not show.
        if (t == QLatin1String("BOOLEAN"))
            return i % 2 == 0;
        // The day stays within 1 to 28, valid in every month. Index 13 gives 2024-02-14 13:13:07.
        if (t == QLatin1String("DATETIME"))
            return QDateTime(QDate(2024, 1 + i % 12, 1 + i % 28), QTime(i % 24, i % 60, 7));
        if (t == QLatin1String("INTEGER"))
            return 1000 + i;
        if (t == QLatin1String("SMALLINT"))
            return 100 + i;
        // Quarters and eighths are exact in binary, so these values survive single and double
        // precision without rounding.
        if (t == QLatin1String("REAL"))
            return double(i) + 0.25;
        if (t == QLatin1String("DOUBLE"))
            return double(i) + 0.125;
        if (t == QLatin1String("VARCHAR")) {
            // Includes a non-ASCII letter to exercise the text encoding. For cl_code with index 2
            // and a width of 20, the 16-character start is padded by position to
            // "cl_code-évalue-2qrst"; a start longer than the column is cut to fit.
            QString s = c.name + QStringLiteral("-\u00e9value-") + QString::number(i);
            while (s.size() < c.size)
                s += QChar(char16_t(u'a' + s.size() % 26));
            return s.left(c.size);
        }
        // Remaining types get a long text of forty numbered pieces; it differs by column name, not
        // by index.
        QString s;
        for (int k = 0; k < 40; ++k)
            s += c.name + QStringLiteral(" long text \u00fc ") + QString::number(k);
        return s;
    }

    // Adds a row whose every exchange column holds a filler value, then the given ones;
    // the new key unless the key is among them.
    int32_t addRow(const QString& table, const QString& key, const Row& values, int32_t dbtype = 1, int seed = 0)
    {
        CDAC_ADO& ado = vldb->Database();
        // The condition matches nothing, so this opens an empty recordset that still knows the
        // table's columns and can take a new row.
        RecordsetPtr rs = ado.RunSQLReturnRS(QStringLiteral("select * from ") + table + QStringLiteral(" where 1 = 0"), 1, 3, dbtype);
        rs->AddNew();
        const QStringList cols = modDB2Access::ExchangeColumns(table);
        int i = seed;
        for (const schema::ColumnDecl& c : schema::DeclaredColumns(table, 1)) {
            // Counts skipped columns as well, so a column's filler depends only on its declared
            // position and the seed. A different seed gives another row of the same table
            // different values.
            ++i;
            if (c.name == key || !cols.contains(c.name))
                continue;
            rs->Fields(c.name).setValue(filler(c, i));
        }
        // Given values come after the fillers and so replace them. They may also set columns
        // outside the exchange list, and an empty QVariant makes a column null.
        for (const auto& [name, v] : values)
            rs->Fields(name).setValue(v);
        // A caller that fixes the key, as for media and topics, keeps it; otherwise the next id is
        // assigned before Update writes the row. With an empty key name nothing is assigned and
        // the method returns 0.
        if (!values.count(key) && !key.isEmpty())
            ado.SetNextInsertID(*rs, table, key);
        rs->Update();
        const int32_t id = key.isEmpty() ? 0 : rs->value(key).toInt();
        rs->Close();
        return id;
    }

    std::vector<Row> rows(const QString& sql, int32_t dbtype = 1)
    {
        std::vector<Row> out;
        RecordsetPtr rs = vldb->Database().RunSQLReturnRS(sql, 3, 1, dbtype);
        while (!rs->Eof()) {
            Row r;
            // Names are lowered so that lookups by column name do not depend on the case an engine
            // reports.
            for (int i = 0; i < rs->FieldCount(); ++i)
                r[rs->Fields(i).Name().toLower()] = rs->value(i);
            out.push_back(r);
            rs->MoveNext();
        }
        rs->Close();
        return out;
    }

    static QString show(const QVariant& v)
    {
        // Null gets its own mark, so it never compares equal to an empty string.
        if (v.isNull())
            return QStringLiteral("<null>");
        // Seven significant digits hide the noise of single precision: 0.1 read back as
        // 0.10000000149 still shows as 0.1.
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
            return QString::number(v.toDouble(), 'g', 7);
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().toString(Qt::ISODate);
        // Shown as a digit, so a boolean matches an engine that returns 1 or 0 for the same
        // column.
        if (v.typeId() == QMetaType::Bool)
            return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        return v.toString();
    }

    // Every exchange column of the table but those skipped must match.
    void expectSame(const QString& table, const Row& was, const Row& now, const QStringList& skip)
    {
        for (const QString& c : modDB2Access::ExchangeColumns(table)) {
            if (skip.contains(c))
                continue;
            // Guards the at() calls below, which would throw on an absent column. The assertion
            // leaves this helper only; the calling test goes on.
            ASSERT_TRUE(was.count(c) && now.count(c)) << table.toStdString() << "." << c.toStdString();
            EXPECT_EQ(show(was.at(c)), show(now.at(c))) << table.toStdString() << "." << c.toStdString();
        }
    }

    QByteArray mediaBytes(int32_t id, int32_t type)
    {
        QFile f(modCache::GetMediaFile(*vldb, cache, id, type));
        // A file that cannot be opened reads as empty, which cannot match a stored blob because
        // those hold at least 4000 bytes for the ids used here.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void storeMedia(int32_t id, const QString& name, const QByteArray& bytes, int32_t type)
    {
        QFile f(src.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // Closing flushes the buffered bytes, so the store step finds the whole file on disk.
        f.close();
        QString folder = data.path() + QStringLiteral("/media") + modCache::MediaTypeFolder(type);
        modCache::StoreMediaFile(*vldb, cache, id, src.path(), name, folder, type);
    }

    // Builds the source: class, test, two sections, questions of every type, messages,
    // two pictures (one only as feedback media) and two subjects, with fixed ids for
    // the media and subjects.
    void buildSource(int32_t mediaA = 101, int32_t mediaB = 102, int32_t topicA = 201, int32_t topicB = 202)
    {
        // Call this once per fixture: section ids are appended, and the questions pick the first
        // two entries of that list.
        classId = addRow(QStringLiteral("classes"), QStringLiteral("cl_id"),
                         {{"cl_code", QStringLiteral("CHEM-101")}, {"bln_autoenroll", true}, {"cl_enrollment", true}});
        // The bank string carries the topic ids inside its text, "5,201,1,202,1" with the
        // defaults, so an import that renumbers topics has to rewrite it too. The prerequisite,
        // survey and owner ids are set to fixed numbers in place of fillers.
        testId = addRow(QStringLiteral("tests"), QStringLiteral("tst_id"),
                        {{"tst_name", QStringLiteral("Chemistry final")},
                         {"tst_bank", QStringLiteral("5,%1,1,%2,1").arg(topicA).arg(topicB)},
                         {"tst_active_to", QVariant()},
                         {"tst_prereqtest", 77}, {"tst_prereqtestclass", 78}, {"tst_surveytofollow", 79},
                         {"tst_surveytofollowclass", 80}, {"tst_ta_id", 9999}});
        sql(QStringLiteral("insert into tests_classes (tst_id, cl_id) values (%1, %2)").arg(testId).arg(classId));
        for (int s = 1; s <= 2; ++s) {
            const int32_t sec = addRow(QStringLiteral("sections"), QStringLiteral("section_id"),
                                       {{"tst_id", testId}, {"section_num", s}, {"ta_id", 9999},
                                        {"section_bank", s == 1 ? QVariant(QStringLiteral("5,%1,2,%2,1").arg(topicA).arg(topicB))
                                                                : QVariant(QStringLiteral("1,3"))}},
                                       1, s * 7);
            sectionIds << sec;
            // The owner type tells which table owner_id points into: 2 goes with a section's id
            // here, 1 with the test's id below.
            addRow(QStringLiteral("message"), QStringLiteral("msg_id"), {{"owner_id", sec}, {"msg_owner_type", 2}}, 1, s);
        }
        addRow(QStringLiteral("message"), QStringLiteral("msg_id"), {{"owner_id", testId}, {"msg_owner_type", 1}}, 1, 5);
        addRow(QStringLiteral("message"), QStringLiteral("msg_id"), {{"owner_id", testId}, {"msg_owner_type", 1}}, 1, 9);
        const QStringList types = {"Multiple Choice", "Multiple Response", "True/False", "Essay",
                                   "Fill in the Blank", "Matching", "Short Answer", "Ordering"};
        for (int q = 0; q < types.size(); ++q) {
            // Sections and topics both alternate, four questions each. Questions 1, 4 and 7 show
            // the first medium; questions 2 and 6 have the second as feedback only; the others
            // have 0 for both.
            addRow(QStringLiteral("vl_questions"), QStringLiteral("q_id"),
                   {{"tst_id", testId}, {"section_id", sectionIds[q % 2]}, {"q_number", q + 1}, {"q_type", types[q]},
                    {"pic_id", q % 3 == 0 ? mediaA : 0}, {"fb_media_id", q % 4 == 1 ? mediaB : 0},
                    {"topic_id", q % 2 == 0 ? topicA : topicB}, {"q_hint", QVariant()}},
                   1, q * 3);
        }
        // These rows go to database 2. The declared size equals the blob's length, 4101 bytes for
        // id 101.
        for (const auto& [id, name, type] : {std::tuple{mediaA, QStringLiteral("atom.png"), 1}, std::tuple{mediaB, QStringLiteral("bell.wav"), 3}}) {
            addRow(QStringLiteral("media"), QStringLiteral("media_id"),
                   {{"media_id", id}, {"media_filename", name}, {"media_desc", QStringLiteral("Desc of ") + name},
                    {"media_type", type}, {"media_size", 4000 + id}, {"media_hitcount", 1}, {"hier_id", 0}, {"topic_id", 0}},
                   2);
            storeMedia(id, name, blob(id), type);
        }
        for (const auto& [id, name] : {std::pair{topicA, QStringLiteral("Atoms")}, std::pair{topicB, QStringLiteral("Bonds")}})
            addRow(QStringLiteral("topics"), QStringLiteral("topic_id"), {{"topic_id", id}, {"topic_name", name}, {"parent_topic", 5}});
    }
    // Repeatable content that can be rebuilt from the id alone. Bytes rise by 7 modulo 256, so 101
    // starts 101, 108, 115, and every byte value occurs, zero included. Length and start both
    // depend on the id, so mixed-up media are noticed.
    static QByteArray blob(int32_t id)
    {
        QByteArray b;
        for (int i = 0; i < 4000 + id; ++i)
            b += char((i * 7 + id) & 0xFF);
        return b;
    }

    bool exportTo(const QString& path, ProgressSink* sink = nullptr)
    {
        return modVLTests::ExportTestFile(*vldb, cache, path, testId, classId, sink);
    }
    bool importFrom(const QString& path, ProgressSink* sink = nullptr, bool standalone = false)
    {
        // Imports into the same database the source was built in, so the source rows are still
        // there beside the new ones.
        return modVLTests::ImportTestFile(*vldb, cache, sink, path, standalone, user);
    }
    QString file(const QString& name) const { return out.filePath(name); }

    // Every row of the tables an import writes, for "nothing changed".
    QStringList snapshot()
    {
        QStringList all;
        for (const char* t : {"tests", "sections", "vl_questions", "message", "classes", "tests_classes", "topics", "takers_tests", "standalone"})
            for (const Row& r : rows(QStringLiteral("select * from ") + QString::fromLatin1(t)))
                for (const auto& [k, v] : r)
                    all << QString::fromLatin1(t) + u'.' + k + u'=' + show(v);
        for (const Row& r : rows(QStringLiteral("select * from media"), 2))
            for (const auto& [k, v] : r)
                all << QStringLiteral("media.") + k + u'=' + show(v);
        // Binaries enter by their number only, so a changed content with the same row count goes
        // unnoticed.
        all << QString::number(vldb->Count(QStringLiteral("mediabin"), QString(), 2));
        // Sorting removes the engine's row order from the comparison. It also mixes the rows, so
        // the result tells which values exist per column, not which row holds them.
        all.sort();
        return all;
    }

    modCache::CacheSession cache;
    // The first two root the cache session, src holds raw media files before they are stored, and
    // out receives the exchange files.
    QTemporaryDir data, prog, src, out;
    int32_t user = 0, classId = 0, testId = 0;
    QList<int32_t> sectionIds;
};

} // namespace vts::test
