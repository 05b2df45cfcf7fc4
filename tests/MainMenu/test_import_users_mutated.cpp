// Mutated text files and workbooks through the user import window on each engine:
// no crash or hang; each file is refused (the table as before) or its records are
// stored whole, less the duplicates that stay in the grid.
#include "platform/db/XlsWriter.h"
#include "tests/MainMenu/ImportUsersFixture.h"

#include <QRandomGenerator>

using namespace vts::test;

namespace {

// Damages copies of a small CSV file and a workbook with the same six users, then drives each copy
// through the import window page by page. Each round ends in one of four outcomes, which are
// counted apart: refused on opening, held back at the field page, refused at Finish, or stored.
// Rows above the highest taker ID found at the start belong to the import, so they can be counted
// and deleted without touching the users that were there before. That deletion gives the next
// round the same starting table.
class MutatedUserFiles : public ImportUsersTest {
protected:
    // A mutation of the bytes: flips, inserts of the format's awkward bytes, cuts, repeats.
    static QByteArray mutate(QByteArray b, QRandomGenerator& rnd)
    {
        // A braced list has no hidden terminator, so sizeof counts exactly these nine bytes, the
        // '\0' among them.
        static const char awkward[] = {'"', ',', '\r', '\n', '\0', '\xFF', '\xC3', '\xEF', 'a'};
        const int edits = 1 + int(rnd.bounded(4));
        // An earlier removal can empty the array, and then there is no position left to pick, so
        // the remaining edits are dropped.
        for (int e = 0; e < edits && !b.isEmpty(); ++e) {
            const qsizetype at = qsizetype(rnd.bounded(quint32(b.size())));
            switch (rnd.bounded(5)) {
            case 0: b[at] = char(b[at] ^ char(1u << rnd.bounded(8))); break;
            case 1: b.insert(at, awkward[rnd.bounded(quint32(sizeof awkward))]); break;
            case 2: b.remove(at, 1 + qsizetype(rnd.bounded(8))); break;
            case 3: b.insert(at, b.mid(at, 1 + qsizetype(rnd.bounded(40)))); break;
            // Keeps the byte at the chosen position, so this cut never empties the array: at = 0
            // leaves one byte.
            default: b.truncate(at + 1); break;
            }
        }
        return b;
    }
};

TEST_P(MutatedUserFiles, EachFileIsRefusedOrImportedWholeAndARefusalChangesNothing)
{
    QByteArray csv = "User Name,Last Name,First Name,ID1,Password\r\n";
    QList<QList<QVariant>> cells{{QStringLiteral("User Name"), QStringLiteral("Last Name"), QStringLiteral("First Name"), QStringLiteral("ID1"),
                                  QStringLiteral("Password")}};
    for (int i = 1; i <= 6; ++i) {
        // The comma inside the quoted last name makes the quotes matter: losing one lets "Last, 1"
        // fall into two fields.
        csv += QStringLiteral("user%1,\"Last, %1\",Ann%1,ID-%1,pw%1\r\n").arg(i).toUtf8();
        cells << QList<QVariant>{QStringLiteral("user%1").arg(i), QStringLiteral("Last, %1").arg(i), QStringLiteral("Ann%1").arg(i),
                                 QStringLiteral("ID-%1").arg(i), QStringLiteral("pw%1").arg(i)};
    }
    const QByteArray workbook = platform::db::XlsWorkbook(QStringLiteral("Sheet1"), cells);
    const QStringList fields{QStringLiteral("User Name"), QStringLiteral("Last Name"), QStringLiteral("First Name"), QStringLiteral("ID1"),
                             QStringLiteral("Password")};
    // Prompts are answered with their defaults; what they said is kept.
    QStringList said;
    prompts().onUnexpected = [&](const QString& t) { said << t; };
    const int32_t lastId = idOf(QStringLiteral("max(ta_id)"), QStringLiteral("takers"), QStringLiteral("1 = 1"));
    // The fixed seed repeats the same draws on each run. Rounds share the generator, so file n
    // depends on all the rounds before it.
    QRandomGenerator rnd(20261227u + uint(GetParam()));
    const int files = GetParam() == DbEngine::SQLite ? 300 : 60;
    int refusedAtLoad = 0, refusedAtCheck = 0, refusedAtFinish = 0, stored = 0;
    for (int n = 0; n < files; ++n) {
        // Files 2, 5, 8 and so on are workbooks: 100 of 300 on SQLite, 20 of 60 elsewhere.
        const bool asWorkbook = n % 3 == 2;
        const QByteArray bytes = mutate(asWorkbook ? workbook : csv, rnd);
        const QString path = writeFile(asWorkbook ? QStringLiteral("m%1.xls").arg(n) : QStringLiteral("m%1.csv").arg(n), bytes);
        SCOPED_TRACE(path.toStdString());
        const QString before = table();
        said.clear();
        if (!open(path, asWorkbook ? 3 : 1)) {
            ++refusedAtLoad;
            EXPECT_EQ(said.size(), 1);
            EXPECT_EQ(table(), before);
            continue;
        }
        // Damage can leave fewer than five columns; with three, only the first three field names
        // are applied.
        for (int c = 0; c < qMin(int(fields.size()), grid()->Cols()); ++c) {
            grid()->setCol(c);
            dblField(fields.at(c));
        }
        QTest::mouseClick(window->cmdNext, Qt::LeftButton);
        // Taken before Finish, because afterwards the grid holds only the rows left over.
        const int records = grid()->Rows() - 1;
        if (window->page() == 0) {
            ++refusedAtCheck;
            EXPECT_EQ(table(), before);
            continue;
        }
        const QList<QStringList> rows = gridRows();
        QTest::mouseClick(window->cmdFinish, Qt::LeftButton);
        const int added = users() - vldb().Count(QStringLiteral("takers"), QStringLiteral("ta_id <= %1").arg(lastId));
        // An open window alone is no refusal, since it also stays open to show duplicates. The
        // grid must be unchanged and nothing added.
        if (window->isVisible() && gridRows() == rows && added == 0) {
            // refused: the required-field check or a record that could not be stored
            ++refusedAtFinish;
            EXPECT_EQ(table(), before);
        } else {
            ++stored;
            // A closed window has kept nothing. Of seven records with one duplicate, six are added
            // and one is kept.
            const int kept = window->isVisible() ? grid()->Rows() - 1 : 0;
            EXPECT_EQ(added + kept, records);
            EXPECT_GT(added, 0);
        }
        exec(QStringLiteral("delete from takers where ta_id > %1").arg(lastId));
    }
    window.reset();
    // The mutations reach every way out.
    EXPECT_GT(refusedAtLoad, 0);
    EXPECT_GT(stored, 0);
    EXPECT_EQ(refusedAtLoad + refusedAtCheck + refusedAtFinish + stored, files);
    std::printf("%d files: %d refused on reading, %d by the page checks, %d at Finish, %d stored\n", files, refusedAtLoad, refusedAtCheck,
                refusedAtFinish, stored);
}

INSTANTIATE_TEST_SUITE_P(Engines, MutatedUserFiles, VTS_ALL_DB_ENGINES);

} // namespace
