// The editor's question import windows through their controls on each engine: the
// text and workbook wizard (CSV and LibreOffice workbooks, both pages, refusals,
// all or nothing, a round trip through the editor's save), the pasted-text window
// and the question-bank window with its remembered subject and drops.
#include "MainMenu/EditorImports.h"
#include "MainMenu/QBankModel.h"
#include "MainMenu/ui/WindowMakers.h"
#include "MainMenu/ui/VTSVL_QBANK.h"
#include "MainMenu/ui/frmImpQFromS.h"
#include "MainMenu/ExportRows.h"
#include "platform/rtf/RtfReader.h"
#include "MainMenu/ui/frmImportCustomTests.h"
#include "MainMenu/ui/frmImportTestRTF.h"
#include "MainMenu/ui/ucRTFEditor.h"
#include "platform/App.h"
#include "platform/Settings.h"
#include "platform/db/DataFile.h"
#include "platform/VB.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/TreeView.h"
#include "tests/MainMenu/EditorFixture.h"
#include "tests/MainMenu/RefuseTopic.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/HelpRecorder.h"
#include "common/HTMLHelp.h"
#include "platform/HelpService.h"

#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vts::test;
using platform::GridModel;
using platform::ui::FlexGrid;

namespace {

// Exercises three ways of bringing questions into the editor's grid: a file wizard, a pasted-text
// window and a question-bank window. The shared fixture starts from a blank editor, fails on a
// prompt nobody queued or an answer nobody used, and supplies helpers that write input files and
// work the controls. Some tests build a window directly and hand it the grid from g(); others run
// the editor's command and act on the modal window through whenShown(). Results are then read from
// the grid, the model and the database. Prompt answers and modal steps must be in place before the
// action that needs them.
class ImportWindows : public BlankEditorTest {
protected:
    void SetUp() override
    {
        BlankEditorTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Starts the queue empty, so that the pending count checked in TearDown belongs to the
        // test body alone.
        prompts().clear();
        prompts().onUnexpected = [](const QString& t) { ADD_FAILURE() << "unexpected prompt: " << t.toStdString(); };
    }
    void TearDown() override
    {
        // A leftover answer means an expected message did not appear. Without this check a test
        // could pass although a refusal had gone silent.
        EXPECT_EQ(prompts().pending(), 0) << "prompts left unanswered";
        BlankEditorTest::TearDown();
    }
    // Writes the bytes exactly as given, so it also serves for .fods sources and for text posing
    // as .xls. The file object closes on return, which flushes the data before a reader or
    // converter opens the path. A second call with the same name replaces the content.
    QString csv(const QString& name, const QByteArray& text)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    }
    // A workbook made by LibreOffice from typed cells ("#" before a number makes a number cell).
    QString workbook(const QString& base, const QString& format, const QString& sheet, const QList<QStringList>& rows)
    {
        QByteArray body;
        for (const QStringList& r : rows) {
            body += "<table:table-row>";
            for (const QString& c : r) {
                // "#1.5" becomes a numeric cell holding 1.5, while "00123" becomes a string cell
                // and keeps its zeros. An empty string still produces a cell, because leaving it
                // out would shift the later values of that row one column to the left.
                if (c.startsWith(u'#'))
                    body += QStringLiteral("<table:table-cell office:value-type=\"float\" office:value=\"%1\"><text:p>%1</text:p></table:table-cell>")
                                .arg(c.mid(1))
                                .toUtf8();
                else if (c.isEmpty())
                    body += "<table:table-cell/>";
                else
                    body += QStringLiteral("<table:table-cell office:value-type=\"string\"><text:p>%1</text:p></table:table-cell>")
                                .arg(c.toHtmlEscaped())
                                .toUtf8();
            }
            body += "</table:table-row>\n";
        }
        const QByteArray fods = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                                "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
                                "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.2\" "
                                "office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\">"
                                "<office:body><office:spreadsheet><table:table table:name=\""
            + sheet.toUtf8() + "\">\n" + body + "</table:table></office:spreadsheet></office:body></office:document>\n";
        csv(base + QStringLiteral(".fods"), fods);
        libreOffice(format, {dir.filePath(base + QStringLiteral(".fods"))}, dir.path());
        // The result is looked for under the base name with .xls, so the format passed in must be
        // one that LibreOffice writes with that extension.
        const QString out = dir.filePath(base + QStringLiteral(".xls"));
        EXPECT_TRUE(QFile::exists(out));
        return out;
    }
    // Ties a field to a file column the way a user would: make the column current, then
    // double-click the field. fileCol counts from zero in the file, and the offset skips the
    // hidden type and points columns. A tied field leaves the list, so asking for the same field
    // twice without untying it fails the size check.
    void assign(frmImportCustomTests& w, int fileCol, const QString& field)
    {
        w.MSFlexGrid1->setCol(frmImportCustomTests::kFirstFileCol + fileCol);
        const auto items = w.lstFields->findItems(field, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << field.toStdString();
        w.lstFields->scrollToItem(items[0]);
        w.lstFields->setCurrentItem(items[0]);
        // The signal is emitted directly, so the step depends on neither mouse timing nor the
        // item's position on screen.
        Q_EMIT w.lstFields->itemDoubleClicked(items[0]);
    }
    QStringList listed(const frmImportCustomTests& w)
    {
        QStringList l;
        for (int i = 0; i < w.lstFields->count(); ++i)
            l << w.lstFields->item(i)->text();
        return l;
    }
    // from becomes the current row and to the other end of the selection. The ends may come in
    // either order: 2 and 1 select the same two records as 1 and 2.
    void selectRows(FlexGrid* grid, int from, int to)
    {
        grid->setRow(from);
        grid->setRowSel(to);
    }
    // Setting the index from code does not make a QComboBox emit activated, which Qt reserves for
    // a user's choice. The signal is therefore emitted by hand. The rows to be written must be
    // selected beforehand.
    void chooseType(frmImportCustomTests& w, const QString& type)
    {
        const int i = w.cboType->findText(type);
        ASSERT_GE(i, 0);
        w.cboType->setCurrentIndex(i);
        Q_EMIT w.cboType->activated(i);
    }
    // An empty grid still has a row 1 with blank cells, so Rows() - 1 alone would report one
    // question. Column 0 of that row decides whether anything is there. With three questions
    // Rows() is 4, counting the header, and the result is 3.
    int rows() { return g().TextMatrix(1, 0).isEmpty() ? 0 : g().Rows() - 1; }
    // VTS_SHOT_DIR set: the window as it is now, once (on SQLite).
    void shot(QWidget& w, const char* name)
    {
        const QString to = qEnvironmentVariable("VTS_SHOT_DIR");
        if (!to.isEmpty() && GetParam() == DbEngine::SQLite)
            w.grab().save(to + u'/' + QString::fromLatin1(name));
    }
    int topics() { return count(QStringLiteral("select count(*) from topics")); }
    // A disabled button ignores a mouse click without a sign, so the test would fail later in a
    // confusing place. The check names the button instead.
    static void click(QPushButton* b)
    {
        ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }

    QTemporaryDir dir;
};

// Each record carries its own edge cases. The first has a comma inside quotes, an empty third
// answer and points with three decimals. The second is a Likert question without answer scores.
// The third has a type in the wrong letter case and points that are no number, and shares its
// subject with the first.
const QByteArray kFile = "Text,First,Second,Third,Kind,Pts,Subj,Extra\r\n"
                         "\"Which organ, of these?\",Lung,Heart,,Multiple Choice,7.456,Anatomy,x\r\n"
                         "Rate it,Low,Mid,High,Likert,1,Opinions,y\r\n"
                         "Second anatomy,Yes,No,,multiple choice,abc,Anatomy,z\r\n";

class QuestionImportWizard : public ImportWindows {
protected:
    // The file read and its columns tied: text, three answers, type, points, subject.
    void loadAndAssign(frmImportCustomTests& w)
    {
        ASSERT_TRUE(w.loadTestData(QStringLiteral("questions.csv"), csv(QStringLiteral("questions.csv"), kFile), 1, g()));
        w.show();
        // File columns 0 to 6 are tied. Column 7, Extra, stays without a field on purpose, so that
        // the second page has an untied column to hide.
        assign(w, 0, QStringLiteral("Question Text"));
        assign(w, 1, QStringLiteral("Answer 1"));
        assign(w, 2, QStringLiteral("Answer 2"));
        assign(w, 3, QStringLiteral("Answer 3"));
        assign(w, 4, QStringLiteral("Question Type"));
        assign(w, 5, QStringLiteral("Points"));
        assign(w, 6, QStringLiteral("Subject"));
    }
};

TEST_P(QuestionImportWizard, FieldsAreTiedByDoubleClickAndDropAndUntied)
{
    frmImportCustomTests w;
    ASSERT_TRUE(w.loadTestData(QStringLiteral("questions.csv"), csv(QStringLiteral("questions.csv"), kFile), 1, g()));
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Import Questions"));
    EXPECT_EQ(w.page(), 0);
    EXPECT_FALSE(w.cmdBack->isEnabled());
    EXPECT_TRUE(w.cmdNext->isEnabled());
    EXPECT_FALSE(w.cmdFinish->isEnabled());
    EXPECT_EQ(w.MSFlexGrid1->toolTip(), QStringLiteral("Highlight a column, then double-click on the field list on the right"));
    EXPECT_EQ(listed(w).size(), 33);
    EXPECT_EQ(listed(w).at(5), QStringLiteral("Answer 1"));
    EXPECT_EQ(listed(w).at(16), QStringLiteral("Answer Score 1"));
    // Three records, the file's columns after the hidden type and points columns.
    EXPECT_EQ(w.MSFlexGrid1->Rows(), 4);
    // File column 0 sits in grid column 2. The cell checked next, grid column 5, is file column 3,
    // the third answer that this record leaves empty.
    EXPECT_EQ(w.MSFlexGrid1->TextMatrix(1, 2), QStringLiteral("Which organ, of these?"));
    EXPECT_TRUE(w.MSFlexGrid1->TextMatrix(1, 5).isEmpty());
    EXPECT_EQ(w.MSFlexGrid1->ColWidth(0), 0);
    // Widths are in twips, 1440 to the inch; a width of 0 hides a column.
    EXPECT_EQ(w.MSFlexGrid1->ColWidth(2), 1440);

    // Help shows its topic.
    HelpRecorder help;
    platform::SetHelpService(&help);
    AppHelp().CHMFile = sourceDir() + QStringLiteral("/MainMenu/help/veltora.chm");
    click(w.cmdHelp);
    // The recorder is a local object, so the service pointer is cleared before it goes out of
    // scope and can be used by nothing else.
    platform::SetHelpService(nullptr);
    ASSERT_EQ(help.calls.size(), 1);
    EXPECT_EQ(help.calls[0].contextId, 1812);

    assign(w, 0, QStringLiteral("Question Text"));
    EXPECT_EQ(w.MSFlexGrid1->TextMatrix(0, 2), QStringLiteral("Question Text"));
    EXPECT_EQ(w.MSFlexGrid1->cellStore()->cellForeColor(0, 2), 0xFF0000u);
    EXPECT_TRUE(w.MSFlexGrid1->cellStore()->cellFontBold(0, 2));
    EXPECT_FALSE(listed(w).contains(QStringLiteral("Question Text")));
    // The next column became current, wholly selected.
    EXPECT_EQ(w.MSFlexGrid1->Col(), 3);
    // Row 3 is the last of the three records, so the selection runs over the full column.
    EXPECT_EQ(w.MSFlexGrid1->RowSel(), 3);
    // Another field on a tied column sends the first back, in its place in the list.
    assign(w, 1, QStringLiteral("Notes"));
    assign(w, 1, QStringLiteral("Answer 1"));
    EXPECT_EQ(w.MSFlexGrid1->TextMatrix(0, 3), QStringLiteral("Answer 1"));
    EXPECT_EQ(listed(w).last(), QStringLiteral("Notes"));
    // The second argument is the field's number, one more than its position in the full list:
    // Answer 1 stood at position 5 and is number 6. Number 7, Answer 2, has no column yet and
    // gives an empty string.
    EXPECT_EQ(w.getColumnValue(1, 6), QStringLiteral("Lung"));
    EXPECT_TRUE(w.getColumnValue(1, 7).isEmpty());

    // A field dragged from the list onto a column.
    const auto items = w.lstFields->findItems(QStringLiteral("Answer 2"), Qt::MatchExactly);
    w.lstFields->setCurrentItem(items[0]);
    QMimeData mime;
    mime.setText(QStringLiteral("Answer 2"));
    // Row 2 is an arbitrary place to let go; the column under the pointer decides. Grid column 4
    // is file column 2, and the field name still appears in row 0.
    const QPoint at = w.MSFlexGrid1->visualRect(w.MSFlexGrid1->model()->index(2, 4)).center();
    // The events go to the viewport, enter before drop, which is the order a real drag has.
    QDragEnterEvent enter(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.MSFlexGrid1->viewport(), &enter);
    QDropEvent drop(QPointF(at), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.MSFlexGrid1->viewport(), &drop);
    EXPECT_EQ(w.MSFlexGrid1->TextMatrix(0, 4), QStringLiteral("Answer 2"));

    // A double-click in the grid unties the current column.
    w.MSFlexGrid1->setCol(3);
    Q_EMIT w.MSFlexGrid1->DblClick();
    EXPECT_TRUE(w.MSFlexGrid1->TextMatrix(0, 3).isEmpty());
    // Answer 1 returns to position 4 and not 5, because Question Text, which stood before it, is
    // still tied and missing from the list. Answer 2, tied by the drop, stood after it and does
    // not matter here.
    EXPECT_EQ(listed(w).indexOf(QStringLiteral("Answer 1")), 4);
    EXPECT_TRUE(w.getColumnValue(1, 6).isEmpty());
}

TEST_P(QuestionImportWizard, TypesFromTheFileAndPageOneThenFinish)
{
    frmImportCustomTests w;
    loadAndAssign(w);
    shot(w, "question_import_csv.png");
    click(w.cmdNext);
    ASSERT_EQ(w.page(), 1);
    FlexGrid* grid = w.MSFlexGrid1;
    EXPECT_TRUE(w.cmdBack->isEnabled());
    EXPECT_FALSE(w.cmdNext->isEnabled());
    EXPECT_TRUE(w.cmdFinish->isEnabled());
    EXPECT_FALSE(w.lstFields->isVisible());
    EXPECT_TRUE(w.cboType->isVisible());
    EXPECT_EQ(w.lblType->text(), QStringLiteral("Set question(s)  type:"));
    // The file carries the points: no points column or box.
    EXPECT_FALSE(w.txtPoints->isVisible());
    EXPECT_EQ(grid->ColWidth(1), 0);
    EXPECT_EQ(grid->ColWidth(0), 1200);
    EXPECT_EQ(grid->ColWidth(2 + 4), 0);   // the file's type column
    EXPECT_EQ(grid->ColWidth(2 + 7), 0);   // a column without a field
    // Moving to the second page copies recognised types from the file into the type column. Names
    // are matched exactly, so the third record stays blank and has to be set by hand.
    EXPECT_EQ(grid->TextMatrix(1, 0), QStringLiteral("Multiple Choice"));
    EXPECT_EQ(grid->TextMatrix(2, 0), QStringLiteral("Likert"));
    EXPECT_TRUE(grid->TextMatrix(3, 0).isEmpty());   // lower case is no type
    EXPECT_EQ(w.cboType->count(), 11);
    EXPECT_EQ(w.cboType->itemText(10), QStringLiteral("Matching"));

    prompts().answer(vb::vbOK, QStringLiteral("The Question Type for one or more questions is blank. You must choose a Question Type for each question."));
    // One record without a type stops the whole import. The page stays and the grid receives
    // nothing, not even the two complete records.
    click(w.cmdFinish);
    EXPECT_EQ(w.page(), 1);
    EXPECT_EQ(rows(), 0);
    // 0x70 masks the icon bits out of the message box style, leaving buttons and other flags
    // aside. vbInformation is 0x40 and vbCritical is 0x10.
    EXPECT_EQ(prompts().shown().last().style & 0x70, int(vb::vbInformation));

    selectRows(grid, 3, 3);
    chooseType(w, QStringLiteral("True / False"));
    EXPECT_EQ(grid->TextMatrix(3, 0), QStringLiteral("True / False"));
    // A double-click on a row writes the listed type; the header row is never written.
    selectRows(grid, 2, 0);
    // The selection runs from row 2 up to row 0. Rows 1 and 2 become Likert, while the header in
    // row 0 keeps its title.
    chooseType(w, QStringLiteral("Likert"));
    shot(w, "question_import_csv_types.png");
    EXPECT_EQ(grid->TextMatrix(0, 0), QStringLiteral("Question Type"));
    EXPECT_EQ(grid->TextMatrix(1, 0), QStringLiteral("Likert"));
    selectRows(grid, 1, 1);
    // Changing the index from code writes nothing by itself, so the type in row 1 can only come
    // from the double-click that follows.
    w.cboType->setCurrentIndex(w.cboType->findText(QStringLiteral("Multiple Choice")));
    Q_EMIT grid->DblClick();
    EXPECT_EQ(grid->TextMatrix(1, 0), QStringLiteral("Multiple Choice"));

    // Starts below the three answers of the Likert record, so that the import has to raise the
    // value to 3.
    model->setMostAnswerVal(2);
    const int before = topics();
    // Called directly rather than clicked, because the return value tells whether the import went
    // through.
    ASSERT_TRUE(w.cmdFinish_Click());
    EXPECT_EQ(w.result(), int(QDialog::Accepted));
    ASSERT_EQ(rows(), 3);
    EXPECT_EQ(topics(), before + 2);   // Anatomy once, Opinions
    EXPECT_EQ(g().TextMatrix(1, 2), QStringLiteral("Which organ, of these?"));
    // Points are rounded to two decimals on import, 7.456 to 7.46. The text "abc" in the third
    // record counts as 0.
    EXPECT_EQ(g().TextMatrix(1, 3), QStringLiteral("7.46"));
    // The answer count follows the last filled answer. Lung and Heart with an empty third give 2;
    // Low, Mid and High give 3.
    EXPECT_EQ(g().TextMatrix(1, 16), QStringLiteral("2"));
    EXPECT_EQ(g().TextMatrix(2, 3), QStringLiteral("0"));   // Likert without answer scores
    EXPECT_EQ(g().TextMatrix(2, 16), QStringLiteral("3"));
    EXPECT_EQ(g().TextMatrix(3, 1), QStringLiteral("True / False"));
    EXPECT_EQ(g().TextMatrix(3, 3), QStringLiteral("0"));
    EXPECT_EQ(g().TextMatrix(3, 16), QStringLiteral("2"));
    // Column 25 holds the subject's id. Both Anatomy records must share it, which shows that the
    // second one reused the subject made for the first.
    EXPECT_EQ(g().TextMatrix(1, 25), g().TextMatrix(3, 25));
    EXPECT_EQ(g().TextMatrix(1, 4), QStringLiteral("Anatomy"));
    EXPECT_EQ(model->getMostAnswerVal(), 3);
    EXPECT_EQ(EditorPosition().questionsInSection, 3);
}

TEST_P(QuestionImportWizard, ThePointsBoxWritesTheSelectedRecords)
{
    frmImportCustomTests w;
    ASSERT_TRUE(w.loadTestData(QStringLiteral("q.csv"), csv(QStringLiteral("q.csv"), "Text\r\nOne\r\nTwo\r\nThree\r\n"), 1, g()));
    w.show();
    assign(w, 0, QStringLiteral("Question Text"));
    click(w.cmdNext);
    FlexGrid* grid = w.MSFlexGrid1;
    EXPECT_TRUE(w.txtPoints->isVisible());
    EXPECT_EQ(w.lblPoints->text(), QStringLiteral("Set question(s) points:"));
    EXPECT_EQ(w.txtPoints->maxLength(), 5);
    EXPECT_EQ(grid->ColWidth(1), 600);
    // The file has no points column, so each record starts with 10 and the second page offers the
    // points box.
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(grid->TextMatrix(r, 1), QStringLiteral("10"));
    selectRows(grid, 2, 1);   // upwards
    chooseType(w, QStringLiteral("Essay"));
    // Keys arrive one at a time and the selected rows follow the box. "7.456" already fills the
    // five characters allowed, so the x does not get in.
    QTest::keyClicks(w.txtPoints, QStringLiteral("7.456x"));
    EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("7.456"));
    EXPECT_EQ(grid->TextMatrix(2, 1), QStringLiteral("7.456"));
    // Row 3 lies outside the selection and keeps its starting value.
    EXPECT_EQ(grid->TextMatrix(3, 1), QStringLiteral("10"));
    selectRows(grid, 3, 3);
    chooseType(w, QStringLiteral("Numeric"));
    ASSERT_TRUE(w.cmdFinish_Click());
    // The page showed 7.456 as typed; rounding to 7.46 takes place when the questions are added to
    // the editor's grid.
    EXPECT_EQ(g().TextMatrix(1, 3), QStringLiteral("7.46"));
    EXPECT_EQ(g().TextMatrix(3, 3), QStringLiteral("10"));
    EXPECT_EQ(g().TextMatrix(3, 1), QStringLiteral("Numeric"));
}

TEST_P(QuestionImportWizard, BackReadsTheFileAgainAndDropsEverything)
{
    frmImportCustomTests w;
    loadAndAssign(w);
    click(w.cmdNext);
    selectRows(w.MSFlexGrid1, 3, 3);
    chooseType(w, QStringLiteral("Essay"));
    click(w.cmdBack);
    EXPECT_EQ(w.page(), 0);
    // 33 is the full list again, so the seven fields tied before are all back. The type chosen for
    // row 3 is gone as well, and the untied column hidden on the second page has its width back.
    EXPECT_EQ(listed(w).size(), 33);
    for (int c = 0; c < w.MSFlexGrid1->Cols(); ++c)
        EXPECT_TRUE(w.MSFlexGrid1->TextMatrix(0, c).isEmpty()) << c;
    EXPECT_TRUE(w.MSFlexGrid1->TextMatrix(3, 0).isEmpty());
    EXPECT_EQ(w.MSFlexGrid1->ColWidth(2 + 7), 1440);
    EXPECT_TRUE(w.lstFields->isVisible());
    EXPECT_FALSE(w.cboType->isVisible());
}

TEST_P(QuestionImportWizard, RefusalsOfNextAndOfReading)
{
    {
        frmImportCustomTests w;
        // The second record has a number but no text. The first Next is refused because no column
        // is tied to Question Text, the second because the tied column has a blank.
        ASSERT_TRUE(w.loadTestData(QStringLiteral("b.csv"), csv(QStringLiteral("b.csv"), "Text,Other\r\nOne,1\r\n,2\r\n"), 1, g()));
        prompts().answer(vb::vbOK, QStringLiteral("You have not selected the Question Text field. You must select this field."));
        click(w.cmdNext);
        assign(w, 0, QStringLiteral("Question Text"));
        prompts().answer(vb::vbOK, QStringLiteral("The Question Text for one or more questions is blank. Fill it out then try to import the test again."));
        click(w.cmdNext);
        EXPECT_EQ(w.page(), 0);
    }
    struct Case {
        const char* name;
        QString title;
        QByteArray bytes;
        int type;
        QString message;
    };
    // The title is also the file name, and the number is the format asked for. The first case sets
    // the two against each other: plain text under an .xls name, read as a workbook. The last case
    // parses well but holds no record after the header.
    const Case cases[] = {
        {"a text file as a workbook", QStringLiteral("t.xls"), "Text\r\nOne\r\n", 3,
         QStringLiteral("The data in the input file cannot be recognized. Try a different import format.")},
        {"an unclosed quote", QStringLiteral("u.csv"), "Text\r\n\"One\r\n", 1,
         QStringLiteral("The data in the input file cannot be recognized. Try a different import format.")},
        {"only the header line", QStringLiteral("h.csv"), "Text,Points\r\n", 1, QStringLiteral("No current record.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh window for each case keeps a failed read from influencing the next one.
        frmImportCustomTests w;
        prompts().answer(vb::vbOK, c.message);
        EXPECT_FALSE(w.loadTestData(c.title, csv(c.title, c.bytes), c.type, g()));
        EXPECT_EQ(prompts().shown().last().style & 0x70, int(vb::vbCritical));
    }
    // A well-formed workbook whose sheet is called Questions. The refusal therefore rests on the
    // sheet's name alone.
    const QString other = workbook(QStringLiteral("other"), QStringLiteral("xls:MS Excel 97"), QStringLiteral("Questions"), {{QStringLiteral("Text")}, {QStringLiteral("One")}});
    frmImportCustomTests w;
    prompts().answer(vb::vbOK, QStringLiteral("I could not find 'Sheet1'. If this is an Excel file, you must name the first sheet as 'Sheet1'."));
    EXPECT_FALSE(w.loadTestData(QStringLiteral("other.xls"), other, 3, g()));
    EXPECT_EQ(rows(), 0);
}

TEST_P(QuestionImportWizard, WorkbooksMadeByLibreOfficeCellForCell)
{
    const QList<QStringList> cells {
        {QStringLiteral("Question"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Score A"), QStringLiteral("Score B"),
         QStringLiteral("Type"), QStringLiteral("Code")},
        {QStringLiteral("Zoë's question"), QStringLiteral("yes"), QString(), QStringLiteral("#1.5"), QStringLiteral("#2"),
         QStringLiteral("Likert"), QStringLiteral("00123")},
        {QStringLiteral("Second"), QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("#0.25"), QStringLiteral("#3"),
         QStringLiteral("Likert"), QStringLiteral("#7")},
    };
    // LibreOffice writes BIFF8 only; the BIFF5 workbook is the suite's own writer's.
    const QString biff8 = workbook(QStringLiteral("book8"), QStringLiteral("xls:MS Excel 97"), QStringLiteral("Sheet1"), cells);
    QList<QList<QVariant>> texts;
    for (int r = 0; r < cells.size(); ++r) {   // the names too: the writer writes records as given
        QList<QVariant> rec;
        // The writer gets text for each filled cell and a null for an empty one, so "#1.5" is
        // stored as the string 1.5 here but as a number in the LibreOffice workbook. Both must
        // still read back as the same cell text.
        for (const QString& c : cells[r])
            rec << (c.isEmpty() ? QVariant() : QVariant(c.startsWith(u'#') ? c.mid(1) : c));
        texts << rec;
    }
    const QString biff5 = dir.filePath(QStringLiteral("book5.xls"));
    platform::db::WriteDataFile(biff5, platform::db::DataFileType::Excel5, cells[0], texts);
    // The BIFF8 file is read under both format numbers, 3 and 2, and the BIFF5 file under 2. The
    // passes share one editor grid, and each adds its two questions below the earlier ones.
    for (const auto& [path, type] : {std::pair {biff8, 3}, std::pair {biff8, 2}, std::pair {biff5, 2}}) {
        SCOPED_TRACE(path.toStdString() + " as " + std::to_string(type));
        frmImportCustomTests w;
        ASSERT_TRUE(w.loadTestData(QFileInfo(path).fileName(), path, type, g()));
        w.show();
        ASSERT_EQ(w.MSFlexGrid1->Rows(), 3);
        ASSERT_EQ(w.MSFlexGrid1->Cols(), 2 + 7);
        for (int r = 1; r < 3; ++r)
            for (int c = 0; c < 7; ++c) {
                // The marker is not part of the cell, so it is cut off before comparing: "#0.25"
                // must be shown as 0.25.
                const QString want = cells[r][c].startsWith(u'#') ? cells[r][c].mid(1) : cells[r][c];
                EXPECT_EQ(w.MSFlexGrid1->TextMatrix(r, 2 + c), want) << r << "," << c;
            }
        assign(w, 0, QStringLiteral("Question Text"));
        assign(w, 1, QStringLiteral("Answer 1"));
        assign(w, 2, QStringLiteral("Answer 2"));
        assign(w, 3, QStringLiteral("Answer Score 1"));
        assign(w, 4, QStringLiteral("Answer Score 2"));
        assign(w, 5, QStringLiteral("Question Type"));
        assign(w, 6, QStringLiteral("Notes"));
        click(w.cmdNext);
        ASSERT_TRUE(w.cmdFinish_Click());
    }
    // Three passes of two records. Rows 1 and 2 come from the first, 3 and 4 from the second, 5
    // and 6 from the third, so checking different rows covers different files and formats.
    ASSERT_EQ(rows(), 6);
    EXPECT_EQ(g().TextMatrix(6, 2), QStringLiteral("Second"));
    EXPECT_EQ(g().TextMatrix(5, 2), QStringLiteral("Zoë's question"));
    // Answer 1 only: one answer, only the first score read.
    EXPECT_EQ(g().TextMatrix(1, 16), QStringLiteral("1"));
    EXPECT_EQ(g().TextMatrix(1, 3), QStringLiteral("1.5"));
    EXPECT_EQ(g().TextMatrix(1, 43), QStringLiteral("0"));
    EXPECT_EQ(g().TextMatrix(1, 2), QStringLiteral("Zoë's question"));
    EXPECT_EQ(g().TextMatrix(1, 58), QStringLiteral("00123"));
    // The second record has both answers, so its points are the sum of their scores: 0.25 + 3 =
    // 3.25.
    EXPECT_EQ(g().TextMatrix(2, 3), QStringLiteral("3.25"));
    // A numeric cell tied to a text field arrives as "7", without decimals. The string "00123" in
    // the first record keeps its leading zeros.
    EXPECT_EQ(g().TextMatrix(4, 58), QStringLiteral("7"));
}

TEST_P(QuestionImportWizard, ASubjectThatCannotBeMadeAddsNothing)
{
    // Makes the database itself refuse the subject Opinions. It belongs to the second record, so
    // the failure comes after Anatomy has been created for the first.
    for (const QString& sql : RefuseTopicStatements(GetParam(), QStringLiteral("Opinions")))
        adminExec(sql);
    frmImportCustomTests w;
    loadAndAssign(w);
    click(w.cmdNext);
    // Gives all three records a type, so that the blank-type refusal cannot stop the import before
    // the subjects are made.
    selectRows(w.MSFlexGrid1, 1, 3);
    chooseType(w, QStringLiteral("Essay"));
    const int before = topics();
    prompts().answer(vb::vbOK, QStringLiteral("No questions were imported"));
    EXPECT_FALSE(w.cmdFinish_Click());
    // The window stays on its second page after the failure, and neither the editor's grid nor the
    // section's question count has moved.
    EXPECT_EQ(w.page(), 1);
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(topics(), before);   // Anatomy, made first, is gone again
    EXPECT_EQ(EditorPosition().questionsInSection, 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, QuestionImportWizard, VTS_ALL_DB_ENGINES);

// ---- through the editor's command, saved and read back --------------------------------

class QuestionImportRoundTrip : public ImportWindows {};

// Runs the steps on the modal window once it is up.
template <class W> void whenShown(std::function<void(W&)> steps)
{
    // The command that opens the window blocks its caller, so this must be called first; the timer
    // then fires inside the modal event loop. Timer and clock are on the heap because this
    // function returns long before they are used. Objects that steps captures by reference must
    // live until the command returns.
    auto* timer = new QTimer;
    auto* started = new QElapsedTimer;
    started->start();
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, started, steps] {
        if (W* w = qobject_cast<W*>(QApplication::activeModalWidget())) {
            // Stopped before the steps run. They click and raise prompts, which can process
            // events, and a timer still running could start the same steps a second time.
            timer->stop();
            steps(*w);
        } else if (started->elapsed() > 30000) {
            timer->stop();
            ADD_FAILURE() << "the window never came up";
        }
        if (!timer->isActive()) {
            // The lambda runs from this timer's own signal, so the timer may not be deleted on the
            // spot. The clock is not in use by then and can go at once.
            timer->deleteLater();
            delete started;
        }
    });
    timer->start();
}

TEST_P(QuestionImportRoundTrip, QuestionsIntoASectionSavedAndReadBack)
{
    const int32_t cls = addClass(QStringLiteral("BIO"));
    const int32_t tst = addTest(QStringLiteral("Alpha"), cls);
    const int32_t sec = addSection(tst, 1, QStringLiteral("Basics"));
    // One question is there already, so the imported two must be added after it and not in its
    // place.
    addQuestion(tst, sec, 1, QStringLiteral("Multiple Choice"), QStringLiteral("1"), 2);
    ASSERT_TRUE(model->loadExistingTest(tst, cls, 0));
    ASSERT_EQ(rows(), 1);
    // Fills in the window makers that the editor's command uses. Without it importCustom would be
    // empty, which the next line rules out.
    frmImportCustomTests::registerWindows();
    ASSERT_TRUE(WindowMakers::dialogs().importCustom);
    const QString file = csv(QStringLiteral("round.csv"),
                             "Type,Text,A1,A2,A3,Correct,Random,Subject,Penalty\r\n"
                             "Multiple Choice,\"Line one, with comma\",Red,Green,Blue,2,true,Colours,0.5\r\n"
                             "CheckBoxes,Pick,x,,z,1010000000,0,Colours,\r\n");
    // The command asks for a file before the wizard appears, so the reply has to be waiting.
    prompts().reply(platform::PromptRequest::OpenFile, platform::FileDialogReply({file}, 1));
    whenShown<frmImportCustomTests>([this](frmImportCustomTests& w) {
        assign(w, 0, QStringLiteral("Question Type"));
        assign(w, 1, QStringLiteral("Question Text"));
        assign(w, 2, QStringLiteral("Answer 1"));
        assign(w, 3, QStringLiteral("Answer 2"));
        assign(w, 4, QStringLiteral("Answer 3"));
        assign(w, 5, QStringLiteral("Correct Answer"));
        assign(w, 6, QStringLiteral("Random"));
        assign(w, 7, QStringLiteral("Subject"));
        assign(w, 8, QStringLiteral("Incorrect Penalty"));
        click(w.cmdNext);
        selectRows(w.MSFlexGrid1, 1, 2);
        // The file has no points column, so the box supplies them. Both records are selected, and
        // 4 goes to each.
        w.txtPoints->setText(QStringLiteral("4"));
        click(w.cmdFinish);
    });
    prompts().answer(vb::vbOK, QStringLiteral("Imported 2 questions."));
    EditorImports::importCustomQuestions(*model, WindowMakers::dialogs().importCustom);
    ASSERT_EQ(rows(), 3);
    EXPECT_TRUE(model->isChanged());
    // The check box question with its gap is saved, and reported incomplete.
    prompts().answer(vb::vbOK, QStringLiteral("1 question has not been completed."));
    ASSERT_TRUE(model->SaveTest());

    RecordsetPtr rs = db().RunSQLReturnRS(
        QStringLiteral("select * from vl_questions where tst_id = %1 and section_id = %2 order by q_number").arg(tst).arg(sec), 0, 1, 1);
    QList<QVariantMap> stored;
    for (; !rs->Eof(); rs->MoveNext()) {
        QVariantMap m;
        // The values are copied out by column name because the recordset is closed before they are
        // checked. Entry 0 is the question that was there before the import, so the checks look at
        // entries 1 and 2.
        for (const char* c : {"q_type", "q_text", "q_textrtf", "q_points", "q_correct", "q_numberofanswers", "q_answer1", "q_answer2", "q_answer3",
                              "q_random", "q_inc_points", "topic_id", "q_number"})
            m[QString::fromLatin1(c)] = rs->value(QString::fromLatin1(c));
        stored << m;
    }
    rs->Close();
    ASSERT_EQ(stored.size(), 3);
    const int32_t colours = idOf(QStringLiteral("topic_id"), QStringLiteral("topics"), QStringLiteral("topic_name = 'Colours'"));
    EXPECT_EQ(stored[1][QStringLiteral("q_type")].toString(), QStringLiteral("Multiple Choice"));
    EXPECT_EQ(stored[1][QStringLiteral("q_text")].toString(), QStringLiteral("Line one, with comma"));
    // The file held plain text; saving also stores a rich text form of it.
    EXPECT_TRUE(stored[1][QStringLiteral("q_textrtf")].toString().startsWith(QLatin1String("{\\rtf1")));
    EXPECT_DOUBLE_EQ(stored[1][QStringLiteral("q_points")].toDouble(), 4);
    EXPECT_EQ(stored[1][QStringLiteral("q_correct")].toString(), QStringLiteral("2"));
    EXPECT_EQ(stored[1][QStringLiteral("q_numberofanswers")].toInt(), 3);
    EXPECT_TRUE(vb::CBool(stored[1][QStringLiteral("q_random")]));
    EXPECT_DOUBLE_EQ(stored[1][QStringLiteral("q_inc_points")].toDouble(), 0.5);
    EXPECT_EQ(stored[1][QStringLiteral("topic_id")].toInt(), colours);
    EXPECT_EQ(stored[2][QStringLiteral("q_type")].toString(), QStringLiteral("CheckBoxes"));
    // Ten flags, one per answer. The first and third are set, which are x and z; the empty second
    // answer keeps its place and its 0.
    EXPECT_EQ(stored[2][QStringLiteral("q_correct")].toString(), QStringLiteral("1010000000"));
    // The count reaches to the last filled answer and does not skip the gap: x, empty, z gives 3.
    EXPECT_EQ(stored[2][QStringLiteral("q_numberofanswers")].toInt(), 3);
    EXPECT_TRUE(stored[2][QStringLiteral("q_answer2")].toString().isEmpty());

    // Read back by the editor: the same cells.
    prompts().answer(vb::vbOK, QStringLiteral("1 question has not been completed."));
    ASSERT_TRUE(model->loadExistingTest(tst, cls, 0));
    ASSERT_EQ(rows(), 3);
    EXPECT_EQ(g().TextMatrix(2, 2), QStringLiteral("Line one, with comma"));
    // Answer n is in grid column 4 + n, so x is in 5 and z in 7. The empty answer between them has
    // not closed up after saving and loading.
    EXPECT_EQ(g().TextMatrix(3, 5), QStringLiteral("x"));
    EXPECT_EQ(g().TextMatrix(3, 7), QStringLiteral("z"));
    EXPECT_EQ(g().TextMatrix(3, 4), QStringLiteral("Colours"));
    EXPECT_EQ(model->getMostAnswerVal(), 3);
}

// The questions of a test exported to a text file, then imported through the wizard
// into another test's empty section and saved: the same questions, field for field.
TEST_P(QuestionImportRoundTrip, ExportedQuestionsImportIntoAnotherSection)
{
    const int32_t cls = addClass(QStringLiteral("BIO"));
    const int32_t alpha = addTest(QStringLiteral("Alpha"), cls);
    const int32_t from = addSection(alpha, 1, QStringLiteral("Basics"));
    addQuestion(alpha, from, 1, QStringLiteral("Multiple Choice"), QStringLiteral("2"), 3);
    addQuestion(alpha, from, 2, QStringLiteral("True / False"), QStringLiteral("0"), 2);
    addQuestion(alpha, from, 3, QStringLiteral("CheckBoxes"), QStringLiteral("1010000000"), 4);
    const int32_t beta = addTest(QStringLiteral("Beta"), cls);
    // The target section starts without questions, so the three rows expected later can only come
    // from the import.
    const int32_t to = addSection(beta, 1, QStringLiteral("Empty"));

    // The same field list drives the export and the tying below. File column c therefore belongs
    // to fields[c], and changing the order here needs no change there.
    const QList<ExportRows::Field> fields = ExportRows::QuestionFields(db(), false, QString());
    const QString file = dir.filePath(QStringLiteral("alpha.csv"));
    ExportRows::WriteExport(file, 1, fields, ExportRows::QuestionRecords(db(), fields, alpha, 0));

    ASSERT_TRUE(model->loadExistingTest(beta, cls, 0));
    frmImportCustomTests::registerWindows();
    prompts().reply(platform::PromptRequest::OpenFile, platform::FileDialogReply({file}, 1));
    // The export's labels are the import's field names but for two.
    const QMap<QString, QString> sameField{{QStringLiteral("Reference Text"), QStringLiteral("Question Reference")}};
    whenShown<frmImportCustomTests>([&](frmImportCustomTests& w) {
        for (int c = 0; c < fields.size(); ++c) {
            QString name = sameField.value(fields[c].label, fields[c].label);
            // The export says "Answer 3 Score" where the wizard says "Answer Score 3". Skipping
            // the 7 characters of "Answer " and dropping 13 in all, with the 6 of " Score", leaves
            // the number: 14 - 13 = 1 character here, and 2 for "Answer 10 Score".
            if (name.startsWith(QLatin1String("Answer ")) && name.endsWith(QLatin1String(" Score")))
                name = QStringLiteral("Answer Score ") + name.mid(7, name.size() - 13);
            assign(w, c, name);
        }
        // No type or points are set by hand. The file brings both, so the second page can be
        // finished as it stands.
        click(w.cmdNext);
        click(w.cmdFinish);
    });
    prompts().answer(vb::vbOK, QStringLiteral("Imported 3 questions."));
    EditorImports::importCustomQuestions(*model, WindowMakers::dialogs().importCustom);
    ASSERT_EQ(rows(), 3);
    ASSERT_TRUE(model->SaveTest());

    // Reads one section into rows of text, ordered by question number, so that the two tests can
    // be compared position by position. The order of the column names matters: the comparison
    // below picks answers and scores by index.
    auto questions = [&](int32_t test, int32_t section) {
        QList<QStringList> out;
        RecordsetPtr rs = db().RunSQLReturnRS(
            QStringLiteral("select * from vl_questions where tst_id = %1 and section_id = %2 order by q_number").arg(test).arg(section), 0, 1, 1);
        for (; !rs->Eof(); rs->MoveNext()) {
            QStringList row;
            for (const char* c : {"q_number", "q_type", "q_text", "q_points", "q_inc_points", "q_correct", "q_numberofanswers", "q_answer1",
                                  "q_answer2", "q_answer3", "q_answer4", "q_ans1_points", "q_ans4_points", "q_referencetext", "q_feedback",
                                  "q_notes"})
                row << rs->value(QString::fromLatin1(c)).toString();
            // These values pass through CBool first, so that different representations of true do
            // not count as a difference.
            for (const char* c : {"q_random", "q_partial", "q_spec_ans_score", "q_count_omit_inc"})
                row << QString::number(vb::CBool(rs->value(QString::fromLatin1(c))));
            out << row;
        }
        rs->Close();
        return out;
    };
    const QList<QStringList> original = questions(alpha, from), imported = questions(beta, to);
    ASSERT_EQ(original.size(), 3);
    ASSERT_EQ(imported.size(), 3);
    // Answers are compared as their text (the import makes them rich in the editor's
    // font), answer points as numbers (an unused answer's Null comes back as 0).
    auto cell = [](const QString& v, int column) -> QString {
        // Indexes 7 to 10 are q_answer1 to q_answer4. Rich text is reduced to its trimmed plain
        // text, and a value that is plain already is left alone.
        if (column >= 7 && column <= 10)
            return v.startsWith(QLatin1String("{\\rtf")) ? rtf::plainTextOf(v).trimmed() : v;
        // Indexes 11 and 12 are the points of answers 1 and 4. An empty string converts to 0, so a
        // Null on one side equals a stored 0 on the other.
        if (column == 11 || column == 12)
            return QString::number(v.toDouble());
        return v;
    };
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < original[r].size(); ++c)
            EXPECT_EQ(cell(imported[r][c], c), cell(original[r][c], c)) << "question " << r + 1 << " column " << c;
}

INSTANTIATE_TEST_SUITE_P(Engines, QuestionImportRoundTrip, VTS_ALL_DB_ENGINES);

// ---- pasted text ------------------------------------------------------------------

class PastedTextWindow : public ImportWindows {};

TEST_P(PastedTextWindow, ImportsIntoTheGridStaysOpenAndAProblemAddsNothing)
{
    frmImportTestRTF w;
    // The window adds to the grid given here, so this comes before the first import.
    w.setGrid(g());
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Import Test from Custom File"));
    EXPECT_TRUE(w.cmdImport->isDefault());
    EXPECT_EQ(w.lblStatus->text(), QStringLiteral("Importing questions..."));
    prompts().answer(vb::vbOK, QStringLiteral("No questions could be imported.  Please check the question format and try again."));
    // The editor is still empty. The import must refuse with a message and leave the window open
    // for the next attempt.
    click(w.cmdImport);
    EXPECT_EQ(prompts().shown().last().style & 0x70, int(vb::vbCritical));

    // Formatting of the answer letter marks a correct answer: colour on b. in the first question,
    // bold on a. and c. in the second. One mark makes a Multiple Choice question, two make
    // CheckBoxes.
    const QString rtf = QStringLiteral("{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;}1. Capital of France?\\par a. Lyon\\par \\cf1 b.\\cf0  Paris\\par "
                                       "2. Primes\\par {\\b a.} 2\\par b. 4\\par {\\b c.} 5\\par}");
    w.ucRTFEditor1->SetTextRTF(rtf);
    shot(w, "rtf_import.png");
    // Set below the three answers of the second question, so that the import has to raise it.
    model->setMostAnswerVal(2);
    prompts().answer(vb::vbOK, QStringLiteral("Imported 2 questions successfully."));
    click(w.cmdImport);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.ucRTFEditor1->isVisible());
    EXPECT_TRUE(w.ucRTFEditor1->GetText().contains(QLatin1String("Capital of France?")));
    ASSERT_EQ(rows(), 2);
    EXPECT_EQ(g().TextMatrix(1, 1), QStringLiteral("Multiple Choice"));
    // A single correct answer is stored as its position counted from zero: b is 1, and Paris is in
    // column 6. Several are stored as ten flags, so a and c give 1010000000.
    EXPECT_EQ(g().TextMatrix(1, 15), QStringLiteral("1"));
    EXPECT_EQ(g().TextMatrix(1, 6), QStringLiteral("Paris"));
    EXPECT_EQ(g().TextMatrix(2, 1), QStringLiteral("CheckBoxes"));
    EXPECT_EQ(g().TextMatrix(2, 15), QStringLiteral("1010000000"));
    EXPECT_EQ(g().TextMatrix(2, 16), QStringLiteral("3"));
    EXPECT_EQ(g().cellForeColor(2, 1), 0xFF0000u);
    EXPECT_EQ(model->getMostAnswerVal(), 3);
    EXPECT_EQ(EditorPosition().questionsInSection, 2);

    // A problem in the third question: the first two are not added again, nothing is.
    w.ucRTFEditor1->SetTextRTF(QStringLiteral("{\\rtf1\\ansi 1. One\\par a. x\\par 2. Two\\par a. y\\par 3. Three\\par a. \\par b. z\\par}"));
    prompts().answer(vb::vbOK, QStringLiteral("Answer a for question 3 seems to be blank.  Please correct."));
    // Two messages come for one failed import: first the exact place of the problem, then the
    // summary that nothing was added.
    prompts().answer(vb::vbOK, QStringLiteral("No questions could be imported."));
    click(w.cmdImport);
    // Still the two questions from the first import. The third question's blank answer also holds
    // back the two good ones before it.
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(EditorPosition().questionsInSection, 2);
    click(w.cmdClose);
    EXPECT_FALSE(w.isVisible());
}

TEST_P(PastedTextWindow, ThroughTheEditorsCommandIntoABankSubject)
{
    exec(QStringLiteral("insert into topics (topic_name, parent_topic) values ('Geography', 0)"));
    const int32_t topic = idOf(QStringLiteral("topic_id"), QStringLiteral("topics"), QStringLiteral("topic_name = 'Geography'"));
    ASSERT_TRUE(model->newBlankTest(3));
    // The editor now stands on a bank subject and not on a test. Its id and name must turn up in
    // the imported question, the name in column 4 and the id in column 25.
    CurrentTest().ID = topic;
    CurrentTest().Name = QStringLiteral("Geography");
    frmImportCustomTests::registerWindows();
    whenShown<frmImportTestRTF>([this](frmImportTestRTF& w) {
        w.ucRTFEditor1->SetTextRTF(QStringLiteral("{\\rtf1\\ansi 1. Longest river?\\par a. Nile\\par b. Rhine\\par}"));
        click(w.cmdImport);
        click(w.cmdClose);
    });
    // The first message comes from the window for this one import, the second from the command
    // with the total after the window closes.
    prompts().answer(vb::vbOK, QStringLiteral("Imported 1 questions successfully."));
    prompts().answer(vb::vbOK, QStringLiteral("Total questions imported: 1"));
    EditorImports::importRtfQuestions(*model, WindowMakers::dialogs().importCustomRTF);
    ASSERT_EQ(rows(), 1);
    EXPECT_EQ(g().TextMatrix(1, 4), QStringLiteral("Geography"));
    EXPECT_EQ(g().TextMatrix(1, 25), QString::number(topic));
    // No answer letter was formatted, so there is no correct answer. The cell must be empty,
    // because 0 would stand for the first answer.
    EXPECT_TRUE(g().TextMatrix(1, 15).isEmpty());
    EXPECT_TRUE(model->isChanged());
}

INSTANTIATE_TEST_SUITE_P(Engines, PastedTextWindow, VTS_ALL_DB_ENGINES);

// ---- question banks ---------------------------------------------------------------

class BankImport : public ImportWindows {
protected:
    void SetUp() override
    {
        ImportWindows::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The remembered subject is kept in the settings and not in the test database, so one left
        // by an earlier test would be restored when the window opens.
        vb::DeleteSetting(vb::App::Title(), QStringLiteral("VLMessages"), QStringLiteral("VLLastSubject"));
        for (const char* t : {"Rivers", "Empty"})
            exec(QStringLiteral("insert into topics (topic_name, parent_topic) values ('%1', 0)").arg(QString::fromLatin1(t)));
        // The ids are looked up before Deltas is added, because its row needs the id of Rivers as
        // its parent. Empty is a subject without questions for the refusals and as a drop target.
        rivers = idOf(QStringLiteral("topic_id"), QStringLiteral("topics"), QStringLiteral("topic_name = 'Rivers'"));
        empty = idOf(QStringLiteral("topic_id"), QStringLiteral("topics"), QStringLiteral("topic_name = 'Empty'"));
        exec(QStringLiteral("insert into topics (topic_name, parent_topic) values ('Deltas', %1)").arg(rivers));
        deltas = idOf(QStringLiteral("topic_id"), QStringLiteral("topics"), QStringLiteral("topic_name = 'Deltas'"));
        // QString::arg fills each occurrence of a marker, so n becomes both the question number
        // and the end of the text, River 1 to River 3. The tests recognise the questions by that
        // text.
        for (int n = 1; n <= 3; ++n)
            exec(QStringLiteral("insert into qb_questions (topic_id, ta_id, q_number, q_type, q_text, q_answer1, q_answer2, q_correct, "
                                "q_numberofanswers, q_points) values (%1, %2, %3, 'Multiple Choice', 'River %3', 'a', 'b', '0', 2, 1)")
                     .arg(rivers)
                     .arg(uid)
                     .arg(n));
    }
    int inTopic(int32_t topic) { return count(QStringLiteral("select count(*) from qb_questions where topic_id = %1").arg(topic), 3); }
    platform::ui::Node* node(frmImpQFromS& w, int32_t topic) { return w.TreeView1->Nodes().Find(QStringLiteral("q%1").arg(topic)); }
    // Selects through a real mouse click, so the handlers behind a user's choice run too. The node
    // has to be brought into view first, because a hidden one has no usable rectangle to click.
    void choose(frmImpQFromS& w, int32_t topic)
    {
        platform::ui::Node* n = node(w, topic);
        ASSERT_TRUE(n);
        n->EnsureVisible();
        QTest::mouseClick(w.TreeView1->viewport(), Qt::LeftButton, {}, w.TreeView1->visualItemRect(n).center());
        ASSERT_EQ(w.TreeView1->SelectedItem(), n);
    }
    // Builds the data that the drag handlers receive. fromSuite is set apart from the text, so a
    // test can offer valid question ids as if they came from another program.
    platform::ui::DataObject drag(const QString& text, bool fromSuite)
    {
        platform::ui::DataObject d;
        d.SetData(text);
        d.fromSuite = fromSuite;
        return d;
    }
    // The drag handlers take positions in twips. At 96 dots per inch one pixel is 1440 / 96 = 15
    // twips, which is the factor here.
    QPointF twipsOf(frmImpQFromS& w, platform::ui::Node* n)
    {
        const QPoint p = w.TreeView1->visualItemRect(n).center();
        return QPointF(p.x() * 15.0, p.y() * 15.0);
    }
    int32_t rivers = 0, empty = 0, deltas = 0;
};

TEST_P(BankImport, SubjectsTheRememberedOneAndImport)
{
    {
        frmImpQFromS w;
        w.show();
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Import Questions"));
        EXPECT_EQ(w.cmdImport->toolTip(), QStringLiteral("Import selected questions"));
        platform::ui::Node* root = w.TreeView1->Nodes().Item(1);
        EXPECT_EQ(root->Text(), QStringLiteral("All Questions"));
        EXPECT_EQ(root->Tag().toString(), QStringLiteral("Top"));
        EXPECT_TRUE(root->Expanded());
        ASSERT_TRUE(node(w, deltas));
        EXPECT_EQ(node(w, deltas)->Parent(), node(w, rivers));
        EXPECT_EQ(node(w, rivers)->Tag().toString(), QStringLiteral("QBTopic"));
        // Building the window chooses no subject while no remembered one exists. Import then has
        // to refuse, and it refuses again for a subject without questions.
        EXPECT_EQ(w.ucQuestionBank->uc_topic_id(), 0);   // nothing chosen yet
        EXPECT_EQ(w.ucQuestionBank->lblNumQuestions->text(), QStringLiteral("0"));
        prompts().answer(vb::vbOK, QStringLiteral("Please select a subject that contains questions, then highlight the questions."));
        click(w.cmdImport);
        choose(w, empty);
        prompts().answer(vb::vbOK, QStringLiteral("Please select a subject that contains questions"));
        click(w.cmdImport);
        EXPECT_EQ(prompts().shown().last().style & 0x70, int(vb::vbInformation));
        choose(w, rivers);
        // Choosing a subject writes it to two places: the shared buffer that the import reads, and
        // the setting that a later window starts from.
        EXPECT_EQ(QuestionBuffer().subjectId, rivers);
        EXPECT_EQ(QuestionBuffer().subjectName, QStringLiteral("Rivers"));
        EXPECT_EQ(vb::GetSetting(vb::App::Title(), QStringLiteral("VLMessages"), QStringLiteral("VLLastSubject")), QString::number(rivers));
        // A header row and the three questions of Rivers.
        EXPECT_EQ(w.ucQuestionBank->MSFlexGrid1->Rows(), 4);
        node(w, rivers)->setExpanded(true);
        w.ucQuestionBank->MSFlexGrid1->setRow(1);
        w.ucQuestionBank->MSFlexGrid1->setRowSel(2);
        shot(w, "bank_import.png");
        EXPECT_EQ(node(w, rivers)->Image().toString(), QStringLiteral("openFolder"));
        // Resizing keeps the tree's height difference and the buttons' distances.
        const QRect tree = w.TreeView1->geometry(), import = w.cmdImport->geometry();
        // The earlier geometry is taken before the resize, so the checks compare differences and
        // do not depend on the window's initial size.
        const QSize before = w.size();
        w.resize(before + QSize(200, 100));
        EXPECT_EQ(w.TreeView1->height(), tree.height() + 100);
        EXPECT_EQ(w.TreeView1->width(), tree.width());
        EXPECT_EQ(w.ucQuestionBank->width(), w.width() - tree.width());
        EXPECT_EQ(w.ucQuestionBank->height(), w.TreeView1->height());
        EXPECT_EQ(w.cmdImport->pos(), import.topLeft() + QPoint(200, 100));
        // QRect::right() is the last pixel inside the rectangle, so 1 is added to reach the edge;
        // the remaining 7 pixels are the gap between the buttons.
        EXPECT_EQ(w.cmdClose->x(), w.cmdImport->geometry().right() + 1 + 7);
        EXPECT_EQ(w.cmdClose->y(), w.cmdImport->y());
        click(w.cmdClose);
        // Two rows were highlighted, but closing without pressing Import does not count as
        // choosing them.
        EXPECT_FALSE(w.questionsChosen());
    }
    // Opened again: the subject chosen last, its questions shown; two highlighted go to the editor.
    frmImportCustomTests::registerWindows();
    whenShown<frmImpQFromS>([this](frmImpQFromS& w) {
        EXPECT_EQ(w.TreeView1->SelectedItem(), node(w, rivers));
        FlexGrid* grid = w.ucQuestionBank->MSFlexGrid1;
        ASSERT_EQ(grid->Rows(), 4);
        // Grid rows 2 and 3 are River 2 and River 3, the texts expected in the editor below.
        grid->setRow(2);
        grid->setRowSel(3);
        prompts().answer(vb::vbOK, QStringLiteral("Imported 2 questions."));
        click(w.cmdImport);
        // Copied at once; the window stays for more.
        EXPECT_TRUE(w.isVisible());
        click(w.cmdClose);
    });
    int imports = 0;
    // The callback runs when Import is pressed, while the window is still open. The chosen ids are
    // in the shared buffer by then, and the model takes them from there. The counter shows that
    // closing the window does not run it again.
    WindowMakers::dialogs().importFromBank(nullptr, [&] {
        ++imports;
        EXPECT_EQ(QBankModel::ParseIds(QuestionBuffer().chosenBankIds).size(), 2);
        model->importFromQuestionBank();
    });
    EXPECT_EQ(imports, 1);
    ASSERT_EQ(rows(), 2);
    EXPECT_EQ(g().TextMatrix(1, 2), QStringLiteral("River 2"));
    EXPECT_EQ(g().TextMatrix(2, 2), QStringLiteral("River 3"));

    // A remembered subject that is gone: nothing chosen, no message.
    vb::SaveSetting(vb::App::Title(), QStringLiteral("VLMessages"), QStringLiteral("VLLastSubject"), QStringLiteral("999999"));
    frmImpQFromS w;
    EXPECT_EQ(w.ucQuestionBank->uc_topic_id(), 0);
    EXPECT_EQ(w.TreeView1->SelectedItem(), nullptr);
}

TEST_P(BankImport, OnlyBankQuestionsDraggedInsideTheSuiteDropOnASubject)
{
    frmImpQFromS w;
    w.show();
    choose(w, rivers);
    const int32_t q1 = idOf(QStringLiteral("min(q_id)"), QStringLiteral("qb_questions"), QStringLiteral("topic_id = %1").arg(rivers));
    // Dragged questions travel as text: the prefix QBANK, then the ids with a comma after each. A
    // dragged subject has another prefix, which the second case below uses.
    const QString ids = QStringLiteral("QBANK%1,").arg(q1);
    const QPointF onEmpty = twipsOf(w, node(w, empty));
    const QPointF onRoot = twipsOf(w, w.TreeView1->Nodes().Item(1));
    struct Over {
        const char* name;
        QString text;
        bool fromSuite;
        QPointF at;
        int shift;
        int effect;
    };
    // In shift, 1 stands for the Shift key and 2 for Ctrl, so 3 is both. The expected effect is 0
    // for refused, 1 for copy and 2 for move. Ctrl alone copies; with Shift added it moves, as a
    // drag without keys does.
    const Over cases[] = {
        {"another program's text", ids, false, onEmpty, 0, 0},
        {"not bank questions", QStringLiteral("QBTOP%1").arg(rivers), true, onEmpty, 0, 0},
        {"over the root", ids, true, onRoot, 0, 0},
        {"Ctrl copies", ids, true, onEmpty, 2, 1},
        {"Ctrl and Shift move", ids, true, onEmpty, 3, 2},
        {"plain moves", ids, true, onEmpty, 0, 2},
    };
    for (const Over& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(w.TreeView1_OLEDragOver(drag(c.text, c.fromSuite), c.shift, float(c.at.x()), float(c.at.y())), c.effect);
        // The highlighted node exists exactly when the drag is accepted, so a refusal must also
        // clear what an earlier accepted case left behind.
        EXPECT_EQ(w.TreeView1->DropHighlight() != nullptr, c.effect != 0);
    }
    // A drop after a refused drag does nothing.
    w.TreeView1_OLEDragOver(drag(ids, false), 0, float(onEmpty.x()), float(onEmpty.y()));
    // The drop handler gets no position, so its target comes from the drag-over before it. The
    // refused drag has taken that target away, and the effect of 2 passed here moves nothing.
    w.TreeView1_OLEDragDrop(drag(ids, false), 2);
    EXPECT_EQ(inTopic(rivers), 3);
    // Ctrl: copied, the source keeps it.
    w.TreeView1_OLEDragOver(drag(ids, true), 2, float(onEmpty.x()), float(onEmpty.y()));
    // The second argument is the effect, 1 for a copy: Rivers keeps its 3 questions and Empty gets
    // its first.
    w.TreeView1_OLEDragDrop(drag(ids, true), 1);
    EXPECT_EQ(inTopic(rivers), 3);
    EXPECT_EQ(inTopic(empty), 1);
    EXPECT_EQ(w.TreeView1->DropHighlight(), nullptr);
    // Moved, with ids that are not whole numbers left out.
    const QString mixed = QStringLiteral("QBANK%1,1) or (1=1,x,").arg(q1);
    w.TreeView1_OLEDragOver(drag(mixed, true), 0, float(onEmpty.x()), float(onEmpty.y()));
    w.TreeView1_OLEDragDrop(drag(mixed, true), 2);
    // The list splits at the commas into three parts, and only the first is a whole number. One
    // question moves: Rivers goes from 3 to 2, and Empty from 1 to 2 with the earlier copy.
    EXPECT_EQ(inTopic(rivers), 2);
    EXPECT_EQ(inTopic(empty), 2);
    EXPECT_EQ(w.ucQuestionBank->MSFlexGrid1->Rows(), 3);   // the source subject shown again

    // The same through the tree's drag events: Ctrl held over a subject copies there.
    const int32_t q2 = idOf(QStringLiteral("min(q_id)"), QStringLiteral("qb_questions"), QStringLiteral("topic_id = %1").arg(rivers));
    QMimeData mime;
    mime.setText(QStringLiteral("QBANK%1,").arg(q2));
    // This extra format marks the drag as coming from inside the suite. The plain text alone would
    // be treated like another program's.
    mime.setData(QString::fromLatin1(platform::ui::kSuiteDragFormat), mime.text().toUtf8());
    platform::ui::Node* target = node(w, deltas);
    // Deltas lies below Rivers in the tree, so it may be hidden until this call brings it into
    // view.
    target->EnsureVisible();
    const QPoint at = w.TreeView1->visualItemRect(target).center();
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(w.TreeView1->viewport(), &enter);
    // Both actions are offered, so the copy reported afterwards is the tree's own decision, made
    // from the Ctrl modifier.
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(w.TreeView1->viewport(), &move);
    EXPECT_TRUE(move.isAccepted());
    EXPECT_EQ(move.dropAction(), Qt::CopyAction);
    EXPECT_EQ(w.TreeView1->DropHighlight(), target);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(w.TreeView1->viewport(), &drop);
    EXPECT_EQ(inTopic(deltas), 1);
    // Rivers had 2 questions after the move above and still has 2, so the drop copied.
    EXPECT_EQ(inTopic(rivers), 2);
}

INSTANTIATE_TEST_SUITE_P(Engines, BankImport, VTS_ALL_DB_ENGINES);

} // namespace
