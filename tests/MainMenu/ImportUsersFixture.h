/*
 * Drives the import window as a user would, with mouse events on its real controls, and compares
 * the takers table with what was expected. A test opens a file, ties fields to columns with
 * assign, presses the wizard's buttons and then reads the rows back by SQL. Prompts are answered
 * from a script that must match exactly: an unexpected prompt fails the test when it appears, an
 * unused answer fails it in TearDown. Call open before the other helpers that touch the window,
 * since it creates it.
 */
#pragma once
// A session on a suite database with the user import window driven through its
// controls: fields double-clicked in the list onto the grid's columns, the
// wizard's buttons pressed, prompts answered by the scripted answerer.
#include "MainMenu/CSession.h"
#include "MainMenu/Module1.h"
#include "MainMenu/ui/frmImportUsers.h"
#include "common/VLDatabase.h"
#include "platform/Prompt.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "tests/MainMenu/TreeFixture.h"

#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace vts::test {

class ImportUsersTest : public TreeDbTest {
protected:
    void SetUp() override
    {
        TreeDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        logIn(QStringLiteral("admin"));
        // The prompt script is shared between tests, so answers left by an earlier one are dropped
        // before this one adds its own.
        prompts().clear();
        prompts().onUnexpected = [](const QString& t) { ADD_FAILURE() << "unexpected prompt: " << t.toStdString(); };
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override
    {
        // The window is destroyed before the leftovers are counted and before the base class takes
        // down the database beneath it.
        window.reset();
        EXPECT_EQ(prompts().pending(), 0) << "prompts left unanswered";
        prompts().onUnexpected = nullptr;
        TreeDbTest::TearDown();
    }
    void logIn(const QString& name)
    {
        // Reset first, so nothing of the previous user remains when a test changes users midway.
        CurrentUser().Reset();
        CurrentUser().InitFromDB(vldb(), idOf(QStringLiteral("ta_id"), QStringLiteral("takers"), QStringLiteral("ta_username = '%1'").arg(name)));
    }

    CDAC_ADO& db() { return vldb().Database(); }
    QVariant value(const QString& column, const QString& userName)
    {
        // Both sides are lowered, so "Ann" finds "ann" on engines that compare text
        // case-sensitively as well.
        return vldb().SelectSingletonField(column, QStringLiteral("takers"), QStringLiteral("lower(ta_username) = lower('%1')").arg(userName));
    }
    // Whether the user's column holds Null.
    bool isNull(const QString& column, const QString& userName)
    {
        return vldb().Count(QStringLiteral("takers"), QStringLiteral("lower(ta_username) = lower('%1') and %2 is null").arg(userName, column)) == 1;
    }
    int users() { return vldb().Count(QStringLiteral("takers"), QString()); }
    int32_t addUser(const QString& name, int type, const QString& id1 = QString(), const QString& city = QString())
    {
        // The last name 'Old' marks a row that was there before, so a test can see whether the
        // import overwrote it. Empty id1 and city are stored as Null, not as empty text.
        exec(QStringLiteral("insert into takers (ta_username, ta_last, ta_usertype, ta_id1, ta_city, hier_id) values ('%1', 'Old', %2, %3, %4, 0)")
                 .arg(name)
                 .arg(type)
                 .arg(id1.isEmpty() ? QStringLiteral("NULL") : u'\'' + id1 + u'\'')
                 .arg(city.isEmpty() ? QStringLiteral("NULL") : u'\'' + city + u'\''));
        return idOf(QStringLiteral("ta_id"), QStringLiteral("takers"), QStringLiteral("ta_username = '%1'").arg(name));
    }
    // Every user's row as one text, to compare the table before and after.
    QString table()
    {
        QStringList rows;
        // The fixed order by ta_id makes two results comparable as text. Only the columns named
        // here are compared, so a change in another one goes unnoticed.
        RecordsetPtr rs = db().RunSQLReturnRS(
            QStringLiteral("select ta_id, ta_username, ta_last, ta_first, ta_id1, ta_id2, ta_password, ta_city, ta_usertype from takers order by ta_id"));
        for (; !rs->Eof(); rs->MoveNext()) {
            QStringList cells;
            // Null gets its own word, because an import that turned Null into empty text would
            // otherwise look like no change.
            for (int c = 0; c < rs->FieldCount(); ++c)
                cells << (rs->value(c).isNull() ? QStringLiteral("<null>") : rs->value(c).toString());
            rows << cells.join(u'|');
        }
        return rows.join(u'\n');
    }

    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return path;
    }
    // Opens the window on the file; false when loadTakerData refused it.
    bool open(const QString& path, int type = 1, int32_t folder = 0, int32_t userType = 3)
    {
        // Each call makes a new window. After a refusal it still exists but is not shown and has
        // no folder or user type set, so a test can still inspect it.
        window = std::make_unique<frmImportUsers>();
        const bool ok = window->loadTakerData(QFileInfo(path).fileName(), path, type);
        if (ok) {
            window->SetHier_id(folder);
            window->SetTaker_type(userType);
            window->show();
        }
        return ok;
    }
    platform::ui::FlexGrid* grid() { return window->grdRecords; }
    QStringList listed()
    {
        QStringList out;
        for (int i = 0; i < window->lstFields->count(); ++i)
            out << window->lstFields->item(i)->text();
        return out;
    }
    QStringList headers()
    {
        QStringList out;
        for (int c = 0; c < grid()->Cols(); ++c)
            out << grid()->TextMatrix(0, c);
        return out;
    }
    void clickCell(int row, int col)
    {
        // The position is taken in viewport coordinates, so the cell must be scrolled into view
        // for the click to reach it.
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, grid()->visualRect(grid()->model()->index(row, col)).center());
    }
    // Double-clicks the field in the list (with the grid's current column as it is).
    void dblField(const QString& field)
    {
        const auto items = window->lstFields->findItems(field, Qt::MatchExactly);
        // Stops on a missing or ambiguous field name. The assertion leaves only this helper; the
        // calling test goes on with the failure recorded.
        ASSERT_EQ(items.size(), 1) << field.toStdString();
        QListWidget* l = window->lstFields;
        // Scrolls before the rectangle is taken, as an item outside the visible part could not be
        // hit.
        l->scrollToItem(items.first());
        const QPoint at = l->visualItemRect(items.first()).center();
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, at);
    }
    // Ties the fields to the columns from the first, by clicking the column's cell.
    void assign(const QStringList& fields)
    {
        for (int c = 0; c < fields.size(); ++c) {
            // An empty name leaves its column untied: {"A", "", "B"} ties A to column 0 and B to
            // column 2.
            if (fields.at(c).isEmpty())
                continue;
            // The click makes the column current, and the double-click then ties the field to it,
            // so the order matters. Row 1 is the first below the headers, so the grid needs at
            // least one data row.
            clickCell(1, c);
            dblField(fields.at(c));
        }
    }
    void press(QPushButton* b)
    {
        // A disabled button would swallow the click without a sign, and the test would fail later
        // in a less obvious place.
        ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }
    QList<QStringList> gridRows()
    {
        QList<QStringList> out;
        // Starts at 1 because row 0 holds the headings, which headers() returns.
        for (int r = 1; r < grid()->Rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < grid()->Cols(); ++c)
                cells << grid()->TextMatrix(r, c);
            out << cells;
        }
        return out;
    }

    QTemporaryDir dir;
    std::unique_ptr<frmImportUsers> window;
};

} // namespace vts::test
