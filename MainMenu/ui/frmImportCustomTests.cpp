/*
 * Imports questions from an Excel or text file in two pages and appends them to a caller's grid.
 * On page 0 the file fills the window's own grid and the user assigns fields to columns; the names
 * in row 0 are the only record of those assignments, and later steps look the columns up from
 * them. On page 1 each row gets a type and, if the file supplies none, points, kept in columns
 * ahead of the file's. Finish turns the rows into records, converts them all and only then touches
 * the target. The page number decides which handlers act, and loadTestData must succeed before the
 * window is run.
 */
#include "MainMenu/ui/frmImportCustomTests.h"

#include "MainMenu/CSession.h"
#include "MainMenu/QuestionImport.h"
#include "MainMenu/VTSVL_VLModel.h"
#include "MainMenu/ui/FixedDialog.h"
#include "MainMenu/ui/WindowMakers.h"
#include "MainMenu/ui/frmImpQFromS.h"
#include "MainMenu/ui/frmImportTestRTF.h"
#include "common/HTMLHelp.h"
#include "common/VLDatabase.h"
#include "platform/GridModel.h"
#include "platform/Prompt.h"
#include "platform/VLError.h"
#include "platform/db/DataFile.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>

namespace qi = QuestionImport;
using platform::ui::FlexGrid;

namespace {

// In this byte order the high byte is blue, so FF0000 is pure blue, not red as it would be in
// RRGGBB.
constexpr uint32_t kAssignedBlue = 0xFF0000;   // 0x00BBGGRR
constexpr int kFileColWidth = 1440, kTypeColWidth = 1200, kPointsColWidth = 600;

// The field list: a drag carries the selected field's name as text, a move only.
class FieldList : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    // Replaces Qt's own item format with plain text, because the grid's drop handler accepts only
    // data that has text. The current item comes first, then the first dragged one. The caller
    // takes ownership of the result.
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override
    {
        auto* m = new QMimeData;
        m->setText(currentItem() ? currentItem()->text() : (items.isEmpty() ? QString() : items.first()->text()));
        return m;
    }
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
};

// Buttons in a dialog are auto-default unless told otherwise; turning that off keeps Enter in the
// points box from pressing one of them.
QPushButton* button(QWidget* parent, const QString& name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

} // namespace

// The flags leave out the title bar's close button, so the window is left through its own buttons
// or Escape.
frmImportCustomTests::frmImportCustomTests(QWidget* owner) : QDialog(owner, kFixedDialogFlags & ~Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmImportCustomTests"));
    setWindowTitle(QStringLiteral("Import Questions"));
    setModal(true);
    MSFlexGrid1 = new FlexGrid(this, QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setFixedCols(0);
    MSFlexGrid1->setFixedRows(1);
    lblFields = new QLabel(QStringLiteral("Fields for Assignment:"), this);
    lblFields->setObjectName(QStringLiteral("lblFields"));
    lstFields = new FieldList(this);
    lstFields->setObjectName(QStringLiteral("lstFields"));
    lstFields->setDragEnabled(true);
    lstFields->setDragDropMode(QAbstractItemView::DragOnly);
    lstFields->setDefaultDropAction(Qt::MoveAction);
    lblType = new QLabel(QStringLiteral("Set question(s)  type:"), this);
    lblType->setObjectName(QStringLiteral("lblType"));
    cboType = new QComboBox(this);
    cboType->setObjectName(QStringLiteral("cboType"));
    cboType->addItems(qi::QuestionTypes());
    // Adding items to an empty combo box selects the first one. Clearing that shows no type as
    // chosen, and the grid's double-click on page 1 relies on -1 meaning none.
    cboType->setCurrentIndex(-1);
    lblPoints = new QLabel(QStringLiteral("Set question(s) points:"), this);
    lblPoints->setObjectName(QStringLiteral("lblPoints"));
    txtPoints = new QLineEdit(this);
    txtPoints->setObjectName(QStringLiteral("txtPoints"));
    txtPoints->setMaxLength(5);
    txtPoints->setAlignment(Qt::AlignRight);
    cmdHelp = button(this, QStringLiteral("cmdHelp"), QStringLiteral("Help"));
    cmdCancel = button(this, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"));
    cmdBack = button(this, QStringLiteral("cmdBack"), QStringLiteral("< &Back"));
    cmdNext = button(this, QStringLiteral("cmdNext"), QStringLiteral("&Next >"));
    cmdFinish = button(this, QStringLiteral("cmdFinish"), QStringLiteral("&Finish"));

    // The grid on the left, the page's lists and boxes on the right, the buttons below.
    constexpr int m = 8, gridW = 560, sideW = 200, gridH = 360, bw = 84, bh = 26;
    MSFlexGrid1->setGeometry(m, m, gridW, gridH);
    const int sx = m + gridW + m;
    lblFields->setGeometry(sx, m, sideW, 18);
    lstFields->setGeometry(sx, m + 20, sideW, gridH - 20);
    // Shares the place of the field list, since each page hides the other's controls. With these
    // sizes the side column starts at 576, the buttons at 380, and the window is 784 by 414.
    lblType->setGeometry(sx, m, sideW, 18);
    cboType->setGeometry(sx, m + 20, sideW, 24);
    lblPoints->setGeometry(sx, m + 56, sideW, 18);
    txtPoints->setGeometry(sx, m + 76, 60, 24);
    const int by = m + gridH + 12, w = sx + sideW + m;
    cmdHelp->setGeometry(m, by, bw, bh);
    cmdFinish->setGeometry(w - m - bw, by, bw, bh);
    cmdNext->setGeometry(cmdFinish->x() - m - bw, by, bw, bh);
    cmdBack->setGeometry(cmdNext->x() - bw, by, bw, bh);
    cmdCancel->setGeometry(cmdBack->x() - m - bw, by, bw, bh);
    setFixedSize(w, by + bh + m);

    connect(lstFields, &QListWidget::itemDoubleClicked, this, [this] { lstFields_DblClick(); });
    connect(MSFlexGrid1, &FlexGrid::DblClick, this, &frmImportCustomTests::MSFlexGrid1_DblClick);
    connect(MSFlexGrid1, &FlexGrid::OLEDragDrop, this,
            [this](const platform::ui::DataObject& d, int&, int, int, float, float) { MSFlexGrid1_OLEDragDrop(d); });
    // The activated signal comes only from the user and also when the same item is picked again,
    // so one type can be given to several selections in turn and resetting the index writes
    // nothing.
    connect(cboType, &QComboBox::activated, this, [this](int i) { writeSelected(kTypeCol, cboType->itemText(i)); });
    // Fires on every keystroke, so typing 15 writes "1" and then "15" to the selected rows.
    connect(txtPoints, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (m_page == 1)
            writeSelected(kPointsCol, t);
    });
    connect(cmdHelp, &QPushButton::clicked, this, [] { modHHSubclass::ShowHelpTopic(QStringLiteral("1812")); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdBack, &QPushButton::clicked, this, &frmImportCustomTests::cmdBack_Click);
    connect(cmdNext, &QPushButton::clicked, this, &frmImportCustomTests::cmdNext_Click);
    connect(cmdFinish, &QPushButton::clicked, this, [this] { cmdFinish_Click(); });
}

frmImportCustomTests::~frmImportCustomTests() = default;

// Keeps a pointer to the grid, which must outlive this window. The file's name and type are kept
// too because Back reads the file again. On false the user has already seen the error and no page
// has been set up.
bool frmImportCustomTests::loadTestData(const QString& fileTitle, const QString& fileName, int fileType, platform::GridModel& grid)
{
    m_target = &grid;
    m_title = fileTitle;
    m_path = fileName;
    m_type = fileType;
    if (!readFile())
        return false;
    showPage0();
    return true;
}

// Loads the file into the grid from row 1 on and resets every assignment. On a VLError it shows a
// message and returns false.
bool frmImportCustomTests::readFile()
{
    platform::Hourglass busy;
    FlexGrid* g = MSFlexGrid1;
    g->setRedraw(false);
    g->Clear();
    g->setRows(2);
    try {
        platform::db::Recordset rs;
        // For Excel the file itself is opened and Sheet1 is the table. For text the folder is
        // opened and the file is the table, with dots turned into #: "quiz.csv" becomes
        // "quiz#csv".
        if (m_type == 2 || m_type == 3)
            platform::db::OpenDataFile(rs, m_type == 2 ? QStringLiteral("Excel 5.0;") : QStringLiteral("Excel 8.0;"), m_path,
                                       QStringLiteral("Sheet1$"));
        else
            platform::db::OpenDataFile(rs, QStringLiteral("Text;"), QFileInfo(m_path).absolutePath() + u'/',
                                       QString(m_title).replace(u'.', u'#'));
        // Raised inside the try so that an empty file ends in the same message box as a failed
        // open.
        if (rs.Eof())   // the driver's own error for reading a record that is not there
            vb::Raise(3021, QStringLiteral("DAO.Recordset"), QStringLiteral("No current record."));
        const int fields = rs.FieldCount();
        const QVector<QVector<QVariant>> columns = rs.GetRows();   // [field][record]
        rs.Close();
        const int records = columns.isEmpty() ? 0 : int(columns.first().size());
        g->setCols(kFirstFileCol + fields);
        // One extra row for the headings: 25 records make 26 rows, and record 0 goes to row 1.
        g->setRows(1 + records);
        platform::GridModel& cells = *g->cellStore();
        // The second bound guards the index if fewer columns came back than there are fields.
        // Nulls become empty text, which the checks for blank cells rely on.
        for (int f = 0; f < fields && f < columns.size(); ++f)
            for (int r = 0; r < records; ++r)
                cells.setTextMatrix(r + 1, kFirstFileCol + f, columns[f][r].isNull() ? QString() : columns[f][r].toString());
        // Removes names, bold and colour left by an earlier pass, and restores the width of file
        // columns that page 1 hid. The window's own columns stay hidden until page 1.
        for (int c = 0; c < g->Cols(); ++c) {
            cells.setTextMatrix(0, c, QString());
            cells.setCellFontBold(0, c, false);
            cells.setCellForeColor(0, c, platform::GridModel::DefaultColor);
            g->setColWidth(c, c < kFirstFileCol ? 0 : kFileColWidth);
        }
    } catch (const vb::VLError& e) {
        // Drawing is switched back on before the message, so that the grid is not left frozen on
        // this way out.
        g->setRedraw(true);
        const QString text = e.Number() == platform::db::err::DataNotRecognized
            ? QStringLiteral("The data in the input file cannot be recognized. Try a different import format.")
            : e.Number() == platform::db::err::TableNotFound
            ? QStringLiteral("I could not find 'Sheet1'. If this is an Excel file, you must name the first sheet as 'Sheet1'.")
            : e.Description();
        platform::MsgBox(text, vb::vbCritical, QString(), this);
        return false;
    }
    g->setRedraw(true);
    return true;
}

// An empty heading means that the column has no field.
QString frmImportCustomTests::header(int col) const { return MSFlexGrid1->TextMatrix(0, col); }

// Rebuilds the list from the headings instead of adding and removing single names, so the fields
// keep the order of FieldNames and an overwritten or cleared name reappears by itself.
void frmImportCustomTests::fillFieldList()
{
    lstFields->clear();
    QStringList assigned;
    for (int c = kFirstFileCol; c < MSFlexGrid1->Cols(); ++c)
        assigned << header(c);
    for (const QString& f : qi::FieldNames())
        if (!assigned.contains(f))
            lstFields->addItem(f);
}

void frmImportCustomTests::showPage0()
{
    m_page = 0;
    FlexGrid* g = MSFlexGrid1;
    g->setToolTip(QStringLiteral("Highlight a column, then double-click on the field list on the right"));
    g->setSelectionMode(FlexGrid::flexSelectionByColumn);
    g->setOLEDropMode(1);
    for (QWidget* w : {static_cast<QWidget*>(lblFields), static_cast<QWidget*>(lstFields)})
        w->show();
    for (QWidget* w : {static_cast<QWidget*>(lblType), static_cast<QWidget*>(cboType), static_cast<QWidget*>(lblPoints),
                       static_cast<QWidget*>(txtPoints)})
        w->hide();
    fillFieldList();
    // Selects the whole first file column, from row 1 to the last, so a double-click on a field
    // works at once.
    if (g->Cols() > kFirstFileCol && g->Rows() > 1) {
        g->setRow(1);
        g->setCol(kFirstFileCol);
        g->setRowSel(g->Rows() - 1);
        g->setColSel(kFirstFileCol);
    }
    cmdBack->setEnabled(false);
    cmdNext->setEnabled(true);
    cmdFinish->setEnabled(false);
}

// Gives the field to the grid's current column; the callers make sure that column is the intended
// one. It does nothing on page 1 or in the window's own columns.
void frmImportCustomTests::assignField(const QString& name)
{
    FlexGrid* g = MSFlexGrid1;
    const int col = g->Col();
    if (m_page != 0 || name.isEmpty() || col < kFirstFileCol)
        return;
    platform::GridModel& cells = *g->cellStore();
    cells.setTextMatrix(0, col, name);   // a field it carried goes back to the list
    cells.setCellFontBold(0, col, true);
    cells.setCellForeColor(0, col, kAssignedBlue);
    fillFieldList();
    // Moves the selection one column on, so repeated double-clicks in the list assign neighbouring
    // columns. After the last column it stays put.
    if (col + 1 < g->Cols()) {
        g->setRow(1);
        g->setCol(col + 1);
        g->setRowSel(g->Rows() - 1);
        g->setColSel(col + 1);
    }
}

void frmImportCustomTests::lstFields_DblClick()
{
    // The text is passed as a copy, which matters because assignField refills the list and so
    // destroys this item.
    if (QListWidgetItem* item = lstFields->currentItem())
        assignField(item->text());
}

// The field is the list's current item, not the dropped text, which only has to be present. The
// column is the one under the mouse, and it is made current because assignField works on the
// current column.
void frmImportCustomTests::MSFlexGrid1_OLEDragDrop(const platform::ui::DataObject& data)
{
    QListWidgetItem* item = lstFields->currentItem();
    if (m_page != 0 || !data.hasText || !item)
        return;
    const int col = MSFlexGrid1->MouseCol();
    if (col < kFirstFileCol || col >= MSFlexGrid1->Cols())
        return;
    MSFlexGrid1->setCol(col);
    assignField(item->text());
}

// On page 0 this takes the field off the current column and returns it to the list. On page 1 it
// writes the type shown in the box to the selected rows again.
void frmImportCustomTests::MSFlexGrid1_DblClick()
{
    FlexGrid* g = MSFlexGrid1;
    if (m_page == 1) {
        if (cboType->currentIndex() >= 0)
            writeSelected(kTypeCol, cboType->currentText());
        return;
    }
    const int col = g->Col();
    if (col < kFirstFileCol || header(col).isEmpty())
        return;
    platform::GridModel& cells = *g->cellStore();
    cells.setTextMatrix(0, col, QString());
    cells.setCellFontBold(0, col, false);
    cells.setCellForeColor(0, col, platform::GridModel::DefaultColor);
    fillFieldList();
}

// Fields are numbered from 1 to kFieldCount. The range is tested before the lookup so a bad number
// never indexes the array; it gives empty text, as does a field without a column.
QString frmImportCustomTests::getColumnValue(int row, int field) const
{
    const auto cols = qi::FieldColumns(*MSFlexGrid1->cellStore(), kFirstFileCol);
    return field >= 1 && field <= qi::kFieldCount && cols[field] >= 0 ? MSFlexGrid1->TextMatrix(row, cols[field]) : QString();
}

// Lets the user on only when a column carries Question Text and no row is blank there. One blank
// cell stops the whole import, since cells are not edited here.
void frmImportCustomTests::cmdNext_Click()
{
    if (m_page != 0)
        return;
    const auto cols = qi::FieldColumns(*MSFlexGrid1->cellStore(), kFirstFileCol);
    if (cols[qi::QuestionText] < 0) {
        platform::MsgBox(QStringLiteral("You have not selected the Question Text field. You must select this field."), vb::vbInformation,
                         QString(), this);
        return;
    }
    for (int r = 1; r < MSFlexGrid1->Rows(); ++r)
        if (MSFlexGrid1->TextMatrix(r, cols[qi::QuestionText]).isEmpty()) {
            platform::MsgBox(QStringLiteral("The Question Text for one or more questions is blank. Fill it out then try to import the test again."),
                             vb::vbInformation, QString(), this);
            return;
        }
    showPage1();
}

// Switches to page 1 and fills the type and points columns. Columns without a field are hidden,
// and only a fresh reading of the file gives them their width back.
void frmImportCustomTests::showPage1()
{
    m_page = 1;
    FlexGrid* g = MSFlexGrid1;
    platform::GridModel& cells = *g->cellStore();
    const auto cols = qi::FieldColumns(cells, kFirstFileCol);
    g->setToolTip(QStringLiteral("Highlight one or more rows, then assign the question type, and, if necessary, the question points."));
    g->setSelectionMode(FlexGrid::flexSelectionByRow);
    lblFields->hide();
    lstFields->hide();
    lblType->show();
    cboType->show();
    cells.setTextMatrix(0, kTypeCol, QStringLiteral("Question Type"));
    cells.setTextMatrix(0, kPointsCol, QStringLiteral("Points"));
    g->setColWidth(kTypeCol, kTypeColWidth);
    // When the file has a points column, Finish uses its values, so the box and the window's own
    // points column are hidden. Otherwise each row starts with 10.
    const bool filePoints = cols[qi::Points] >= 0;
    g->setColWidth(kPointsCol, filePoints ? 0 : kPointsColWidth);
    lblPoints->setVisible(!filePoints);
    txtPoints->setVisible(!filePoints);
    for (int r = 1; r < g->Rows(); ++r) {
        cells.setTextMatrix(r, kTypeCol, QString());
        cells.setTextMatrix(r, kPointsCol, filePoints ? QString() : QStringLiteral("10"));
    }
    for (int c = kFirstFileCol; c < g->Cols(); ++c)
        if (header(c).isEmpty())
            g->setColWidth(c, 0);
    // Types from the file are copied to the window's own column, which is the one Finish reads. A
    // value that is not an exact match stays blank and must be chosen by hand.
    if (const int typeCol = cols[qi::QuestionType]; typeCol >= 0) {
        g->setColWidth(typeCol, 0);
        for (int r = 1; r < g->Rows(); ++r)
            if (qi::QuestionTypes().contains(cells.TextMatrix(r, typeCol)))   // exactly, letters and case
                cells.setTextMatrix(r, kTypeCol, cells.TextMatrix(r, typeCol));
    }
    // Stops field drops, which belong to page 0.
    g->setOLEDropMode(0);
    g->setRow(1);
    g->setCol(kTypeCol);
    cmdBack->setEnabled(true);
    cmdNext->setEnabled(false);
    cmdFinish->setEnabled(true);
}

// Writes to every selected row on page 1.
void frmImportCustomTests::writeSelected(int col, const QString& text)
{
    FlexGrid* g = MSFlexGrid1;
    if (m_page != 1)
        return;
    // A selection dragged upwards has its start below its end: from row 9 to row 4, Row is 9 and
    // RowSel is 4, and rows 4 to 9 are written. The lower bound of 1 protects the headings.
    const int from = std::max(1, std::min(g->Row(), g->RowSel())), to = std::max(g->Row(), g->RowSel());
    for (int r = from; r <= to && r < g->Rows(); ++r)
        g->cellStore()->setTextMatrix(r, col, text);
}

void frmImportCustomTests::cmdBack_Click()
{
    if (m_page != 1)
        return;
    // Back to the start: the file again, nothing assigned.
    cboType->setCurrentIndex(-1);
    // The page is still 1 here, so without the block clearing the box would write empty points to
    // the selected rows.
    txtPoints->blockSignals(true);
    txtPoints->clear();
    txtPoints->blockSignals(false);
    if (readFile())
        showPage0();
}

// Returns true only after the rows were added and the window accepted. Every row needs a type
// first; a missing one keeps the window open with its entries.
bool frmImportCustomTests::cmdFinish_Click()
{
    if (m_page != 1 || !m_target)
        return false;
    FlexGrid* g = MSFlexGrid1;
    for (int r = 1; r < g->Rows(); ++r)
        if (g->TextMatrix(r, kTypeCol).isEmpty()) {
            platform::MsgBox(QStringLiteral("The Question Type for one or more questions is blank. You must choose a Question Type for each question."),
                             vb::vbInformation, QString(), this);
            return false;
        }
    const auto cols = qi::FieldColumns(*g->cellStore(), kFirstFileCol);
    QList<qi::Record> records;
    records.reserve(g->Rows() - 1);
    for (int r = 1; r < g->Rows(); ++r) {
        qi::Record rec;
        rec.type = g->TextMatrix(r, kTypeCol);
        // Fields without a column keep the record's initial value.
        for (int f = 1; f <= qi::kFieldCount; ++f)
            if (cols[f] >= 0)
                rec.field[f] = g->TextMatrix(r, cols[f]);
        // Points come from the file's column if one was assigned, else from the window's own,
        // matching the column page 1 showed.
        rec.points = cols[qi::Points] >= 0 ? rec.field[qi::Points] : g->TextMatrix(r, kPointsCol);
        records << rec;
    }
    platform::GridModel& target = *m_target;
    VTSVL_VLModel* editor = VTSVL_VLModel::ownerOf(target);
    CDAC_ADO& db = Session().vldb()->Database();
    QString failure;
    bool failed = false;
    {
        // The inner block ends the busy cursor before a failure message appears.
        platform::Hourglass busy;
        QList<qi::NewRow> rows;
        try {
            // All records are converted before the first row is appended, so an error in any of
            // them leaves the target grid as it was.
            rows = qi::ConvertRecords(records, db, qi::OptionsFor(db, editor));
        } catch (const vb::VLError& e) {
            failed = true;
            failure = e.Description();
        }
        if (!failed) {
            // The current row and the drawing state belong to the caller's grid, so both are saved
            // and put back around the append.
            const int row = target.Row();
            const bool redraw = target.Redraw();
            target.setRedraw(false);
            qi::RaiseMostAnswers(editor, qi::AppendRows(target, rows));
            if (row < target.Rows())
                target.setRow(row);
            target.setRedraw(redraw);
        }
    }
    if (failed) {
        // Nothing was added and no subject kept: the import can be tried again.
        platform::MsgBox(QStringLiteral("No questions were imported: a subject could not be looked up or created.\n\n") + failure,
                         vb::vbCritical, QString(), this);
        return false;
    }
    accept();
    return true;
}

// Fills the hooks through which other code opens the import windows; they must be set before
// anyone calls them. Each window lives on the stack and runs modally, so the grid and callback
// references need to last only until the hook returns.
void frmImportCustomTests::registerWindows()
{
    WindowMakers::Dialogs& d = WindowMakers::dialogs();
    d.importCustom = [](const QString& fileTitle, const QString& fileName, int filter, platform::GridModel& grid) {
        frmImportCustomTests w(QApplication::activeWindow());
        if (!w.loadTestData(fileTitle, fileName, filter, grid))
            return false;
        // The result of exec is ignored: true means that the file was read and the window shown,
        // even if the user then cancelled.
        w.exec();
        return true;
    };
    d.importCustomRTF = [](platform::GridModel& grid) {
        frmImportTestRTF w(QApplication::activeWindow());
        w.setGrid(grid);
        w.exec();
    };
    d.importFromBank = [](QWidget* owner, const std::function<void()>& importChosen) {
        frmImpQFromS w(owner, importChosen);
        w.exec();
    };
}
