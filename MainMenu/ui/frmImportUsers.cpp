/*
 * Imports user records from a text file or workbook in three pages that share one window. On page
 * 0 the user ties file columns to fields, page 1 reviews the records and chooses how duplicates
 * are treated, and page 2 lists user names that already exist. The header row of the grid is the
 * only store of the assignment: columnOf searches it, and the field list shows what it lacks.
 * Finish turns the grid back into records, has them written and removes the written rows, so the
 * rest can be tried again. Closing the window refreshes the user tree if anything was imported.
 */
#include "MainMenu/ui/frmImportUsers.h"

#include "MainMenu/CSession.h"
#include "MainMenu/Module1.h"
#include "MainMenu/ui/ImportExport.h"
#include "MainMenu/ui/VTSVL_TREEVIEW.h"
#include "MainMenu/ui/frmImportTests.h"
#include "MainMenu/ui/frmTreeview.h"
#include "common/HTMLHelp.h"
#include "common/VLDatabase.h"
#include "common/modErrors.h"
#include "platform/Prompt.h"
#include "platform/VLError.h"
#include "platform/db/DataFile.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using platform::ui::MoveInTwips;
using platform::ui::TwipsToPixels;

namespace {

constexpr uint32_t kAssignedColour = 0xFF0000;   // blue, as 0x00BBGGRR
// All positions and sizes here are in twips and reach the controls through MoveInTwips or
// TwipsToPixels.
constexpr int kWidth = 9600, kHeight = 6900;
constexpr int kButtonTop = 6300, kButtonW = 1200, kButtonH = 375;

CDAC_ADO& mainDb() { return Session().vldb()->Database(); }

} // namespace

// Gives the drag the field name as plain text, which gridDrop compares with the chosen list item.
// With no items the data has no text, and gridDrop refuses it. The drag that asked for the object
// takes ownership of it.
QMimeData* FieldList::mimeData(const QList<QListWidgetItem*>& items) const
{
    auto* data = new QMimeData;
    if (!items.isEmpty())
        data->setText(items.first()->text());
    return data;
}

frmImportUsers::frmImportUsers(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmImportUsers"));
    setWindowTitle(QStringLiteral("Import Users"));
    setModal(true);
    grdRecords = new platform::ui::FlexGrid(this, QStringLiteral("grdRecords"));
    grdRecords->setFixedCols(0);
    lblFields = new QLabel(QStringLiteral("Fields for Assignment:"), this);
    lblFields->setObjectName(QStringLiteral("lblFields"));
    lstFields = new FieldList(this);
    lstFields->setObjectName(QStringLiteral("lstFields"));
    lstFields->setDragEnabled(true);
    lstFields->setDragDropMode(QAbstractItemView::DragOnly);
    lstFields->setDefaultDropAction(Qt::MoveAction);
    fraDuplicates = new QGroupBox(QStringLiteral("Duplicate records:"), this);
    fraDuplicates->setObjectName(QStringLiteral("fraDuplicates"));
    // Both radio buttons have the frame as parent, which makes them exclude each other; Finish
    // therefore reads optUpdate alone.
    optSkip = new QRadioButton(QStringLiteral("Skip"), fraDuplicates);
    optSkip->setObjectName(QStringLiteral("optSkip"));
    optSkip->setChecked(true);
    optUpdate = new QRadioButton(QStringLiteral("Update"), fraDuplicates);
    optUpdate->setObjectName(QStringLiteral("optUpdate"));
    cmdPreview = new QPushButton(QStringLiteral("&Preview Duplicates"), fraDuplicates);
    cmdPreview->setObjectName(QStringLiteral("cmdPreview"));
    MoveInTwips(optSkip, 180, 330, 2200, 300);
    MoveInTwips(optUpdate, 180, 660, 2200, 300);
    MoveInTwips(cmdPreview, 180, 1080, 2280, kButtonH);
    lblDuplicates = new QLabel(QStringLiteral("The following user names already exist in the database:"), this);
    lblDuplicates->setObjectName(QStringLiteral("lblDuplicates"));
    txtDuplicates = new QPlainTextEdit(this);
    txtDuplicates->setObjectName(QStringLiteral("txtDuplicates"));
    txtDuplicates->setReadOnly(true);
    txtDuplicates->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto button = [this](const char* name, const char* text, int left) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        MoveInTwips(b, left, kButtonTop, kButtonW, kButtonH);
        return b;
    };
    cmdHelp = button("cmdHelp", "Help", 120);
    // The four buttons are placed from the right edge in steps of 1260: Finish at 9600 - 1260 - 60
    // = 8280, Next at 7020, Back at 5760 and Cancel at 4500. Finish thus ends at 9480, in line
    // with the field list above it.
    cmdCancel = button("cmdCancel", "Cancel", kWidth - 4 * (kButtonW + 60) - 60);
    cmdBack = button("cmdBack", "< &Back", kWidth - 3 * (kButtonW + 60) - 60);
    cmdNext = button("cmdNext", "&Next >", kWidth - 2 * (kButtonW + 60) - 60);
    cmdFinish = button("cmdFinish", "&Finish", kWidth - (kButtonW + 60) - 60);
    MoveInTwips(grdRecords, 120, 120, 6600, 6000);
    MoveInTwips(lblFields, 6900, 120, 2580, 255);
    MoveInTwips(lstFields, 6900, 420, 2580, 5700);
    // The frame takes the place of the field label and list, and the duplicates text covers the
    // grid's area. They may overlap because showPage never shows them together.
    MoveInTwips(fraDuplicates, 6900, 120, 2580, 1650);
    MoveInTwips(lblDuplicates, 120, 120, 9360, 255);
    MoveInTwips(txtDuplicates, 120, 420, 9360, 5700);
    setFixedSize(TwipsToPixels(kWidth), TwipsToPixels(kHeight));

    // Only the text is passed on, since assigning refills the list and so deletes the item itself.
    connect(lstFields, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (m_page == 0 && item)
            modErrors::ReportErrors([&] { assignToCurrentColumn(item->text()); });
    });
    connect(grdRecords, &platform::ui::FlexGrid::DblClick, this, [this] {
        // The grid is also visible on page 1, where a double-click must not undo an assignment
        // that was already checked.
        if (m_page == 0)
            modErrors::ReportErrors([&] { unassignCurrentColumn(); });
    });
    connect(grdRecords, &platform::ui::FlexGrid::OLEDragDrop, this,
            [this](const platform::ui::DataObject& data, int& effect, int, int, float, float) { gridDrop(data, effect); });
    connect(cmdHelp, &QPushButton::clicked, this, [] { modErrors::ReportErrors([] { modHHSubclass::ShowHelpTopic(QStringLiteral("1822")); }); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdBack, &QPushButton::clicked, this, [this] { modErrors::ReportErrors([&] { cmdBack_Click(); }); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { modErrors::ReportErrors([&] { cmdNext_Click(); }); });
    connect(cmdPreview, &QPushButton::clicked, this, [this] { modErrors::ReportErrors([&] { cmdPreview_Click(); }); });
    connect(cmdFinish, &QPushButton::clicked, this, [this] { modErrors::ReportErrors([&] { cmdFinish_Click(); }); });
}

// Stores the functions through which the import code opens its windows, so it must run before
// either import is started.
void frmImportUsers::registerWindows()
{
    ImportExport::Windows& w = ImportExport::windows();
    w.importUsers = [](const QString& title, const QString& file, int type, int32_t folder, int32_t userType) {
        frmImportUsers window(frmTreeview::current());
        // A file that cannot be read ends here with false, its message already shown and no window
        // opened.
        if (!window.loadTakerData(title, file, type))
            return false;
        // Folder and user type must be set before exec, because exec returns only once the window
        // is closed. The true after it means that the window was shown, not that users were
        // imported.
        window.SetHier_id(folder);
        window.SetTaker_type(userType);
        window.exec();
        return true;
    };
    w.importScores = [](const QString& title, const QString& file, int index) {
        frmImportTests window(frmTreeview::current());
        // The result is not looked at: the scores window opens even when nothing was found, with
        // an empty grid.
        window.loadTestData(title, file, index);
        window.exec();
    };
}

bool frmImportUsers::loadTakerData(const QString& fileName, const QString& fullPath, int fileType)
{
    // Title, path and type are kept because Back on page 1 reads the same file again.
    m_fileName = fileName;
    m_path = fullPath;
    m_type = fileType;
    if (!readFile())
        return false;
    showPage(0);
    return true;
}

bool frmImportUsers::readFile()
{
    // The grid is reduced to a header and one blank row before the file is opened, so a failure
    // leaves no old records behind. It is hidden while it fills, and each return below shows it
    // again.
    grdRecords->setRows(2);
    grdRecords->setFixedRows(1);
    grdRecords->setCols(1);
    grdRecords->Clear();
    grdRecords->setVisible(false);
    platform::Hourglass busy;
    try {
        const QFileInfo file(m_path);
        platform::db::Recordset rs;
        // A workbook is opened by its own path with "Sheet1$" as the table. For text the folder is
        // the source and the file is the table, with each dot turned into #: "C:/in/users.csv"
        // becomes "C:/in/" and "users#csv".
        if (m_type == 2 || m_type == 3)
            platform::db::OpenDataFile(rs, m_type == 2 ? QStringLiteral("Excel 5.0;") : QStringLiteral("Excel 8.0;"), m_path,
                                       QStringLiteral("Sheet1$"));
        else
            platform::db::OpenDataFile(rs, QStringLiteral("Text;"), file.absolutePath() + u'/',
                                       file.fileName().replace(u'.', u'#'));
        if (rs.Eof()) {
            rs.Close();
            grdRecords->setVisible(true);
            platform::MsgBox(QStringLiteral("No records found."), vb::vbExclamation, QString(), this);
            return false;
        }
        const int cols = qMax(1, rs.FieldCount());
        grdRecords->setRedraw(false);
        grdRecords->setCols(cols);
        // One row more than there are records, for the header. The first record goes to row 1.
        grdRecords->setRows(int(rs.RecordCount()) + 1);
        int row = 1;
        for (; !rs.Eof(); rs.MoveNext(), ++row)
            for (int c = 0; c < rs.FieldCount(); ++c) {
                // Null becomes an empty string, which the checks for required fields count as
                // blank.
                const QVariant v = rs.value(c);
                grdRecords->setTextMatrix(row, c, v.isNull() ? QString() : v.toString());
            }
        rs.Close();
        // Text in the header means an assigned field, so the header starts out empty for all
        // columns.
        for (int c = 0; c < cols; ++c) {
            grdRecords->setColWidth(c, 1440);
            grdRecords->setTextMatrix(0, c, QString());
        }
        grdRecords->setRedraw(true);
    } catch (const vb::VLError& e) {
        grdRecords->setRedraw(true);
        grdRecords->setVisible(true);
        QString text = e.Description();
        // Two known errors get a text that tells the user what to try; other errors show their own
        // description.
        if (e.Number() == platform::db::err::DataNotRecognized)
            text = QStringLiteral("The data in the input file cannot be recognized. Try a different import format.");
        else if (e.Number() == platform::db::err::TableNotFound)
            text = QStringLiteral("I could not find 'Sheet1'. If this is an Excel file, you must name the first sheet as 'Sheet1'.");
        platform::MsgBox(text, vb::vbCritical, QString(), this);
        return false;
    }
    grdRecords->setVisible(true);
    m_custom = UserImport::CustomFields(mainDb());
    // The order of m_fields matters: Finish builds its column list in the same order for
    // WriteRecords.
    m_fields = UserImport::FieldNames(m_custom);
    // Must follow the clearing of the headers, so that the list offers every field again.
    refillFieldList();
    // Makes the first column current, so the first double-click on the field list assigns to it.
    grdRecords->setRow(1);
    grdRecords->setCol(0);
    return true;
}

void frmImportUsers::showPage(int page)
{
    m_page = page;
    // Pages 0 and 1 share the grid. Page 2 leaves its selection mode and tip alone, since that
    // page is entered from page 1 and left to page 1.
    const bool grid = page != 2;
    grdRecords->setVisible(grid);
    lblFields->setVisible(page == 0);
    lstFields->setVisible(page == 0);
    fraDuplicates->setVisible(page == 1);
    lblDuplicates->setVisible(page == 2);
    txtDuplicates->setVisible(page == 2);
    if (page == 0) {
        grdRecords->setToolTip(QStringLiteral("Highlight a column, then double-click on the field list on the right"));
        grdRecords->setSelectionMode(platform::ui::FlexGrid::flexSelectionByColumn);
        grdRecords->setOLEDropMode(1);
        MoveInTwips(grdRecords, 120, 120, 6600, 6000);
    } else if (page == 1) {
        grdRecords->setToolTip(QStringLiteral("Review the records, and if they look OK, click Finish"));
        grdRecords->setSelectionMode(platform::ui::FlexGrid::flexSelectionByRow);
        grdRecords->setOLEDropMode(0);
        MoveInTwips(grdRecords, 120, 120, 6600, 6000);
    }
    cmdBack->setEnabled(page != 0);
    // Next stays enabled on page 2, where it returns to the review just as Back does.
    cmdNext->setEnabled(page != 1);
    cmdFinish->setEnabled(page == 1);
}

QString frmImportUsers::header(int col) const
{
    return grdRecords->TextMatrix(0, col);
}

// Returns the first column whose header equals the field name exactly, or -1 if the field is not
// assigned. There is at most one such column, because assignToCurrentColumn clears the old one
// first.
int frmImportUsers::columnOf(const QString& field) const
{
    for (int c = 0; c < grdRecords->Cols(); ++c)
        if (header(c) == field)
            return c;
    return -1;
}

// Must run after each change of a header, or the list would offer assigned fields or miss freed
// ones. The fields keep the order of m_fields.
void frmImportUsers::refillFieldList()
{
    lstFields->clear();
    for (const QString& f : m_fields)
        if (columnOf(f) < 0)
            lstFields->addItem(f);
}

void frmImportUsers::setHeader(int col, const QString& field)
{
    const int row = grdRecords->Row(), current = grdRecords->Col();
    grdRecords->setTextMatrix(0, col, field);
    // Bold and text colour apply to the current cell, so the grid is moved to the header cell and
    // then back. An empty name restores the normal weight and colour.
    grdRecords->setRow(0);
    grdRecords->setCol(col);
    grdRecords->setCellFontBold(!field.isEmpty());
    grdRecords->setCellForeColor(field.isEmpty() ? grdRecords->ForeColorFixed() : kAssignedColour);
    grdRecords->setRow(row);
    grdRecords->setCol(current);
}

void frmImportUsers::selectColumn(int col)
{
    // Row and Col set one corner of the selection at the header, RowSel and ColSel the other at
    // the last row.
    grdRecords->setRow(0);
    grdRecords->setCol(col);
    grdRecords->setRowSel(grdRecords->Rows() - 1);
    grdRecords->setColSel(col);
}

// Moves a field to the current column. If "Last Name" is on column 0 and is assigned to column 2,
// column 0 becomes blank, column 2 gets the name and column 3 is selected next. A field that
// column 2 held before returns to the list. Names that are not in m_fields are ignored.
void frmImportUsers::assignToCurrentColumn(const QString& field)
{
    if (!m_fields.contains(field))
        return;
    const int col = grdRecords->Col();
    if (col < 0 || col >= grdRecords->Cols())
        return;
    // Clearing the old column first keeps a field on one column only, which columnOf and Finish
    // depend on.
    const int old = columnOf(field);
    if (old >= 0)
        setHeader(old, QString());
    setHeader(col, field);
    refillFieldList();
    // Selecting the next column lets the user assign fields one after another; at the last column
    // the selection stays.
    if (col + 1 < grdRecords->Cols())
        selectColumn(col + 1);
}

void frmImportUsers::unassignCurrentColumn()
{
    const int col = grdRecords->Col();
    if (col < 0 || col >= grdRecords->Cols() || header(col).isEmpty())
        return;
    setHeader(col, QString());
    refillFieldList();
}

void frmImportUsers::gridDrop(const platform::ui::DataObject& data, int& effect)
{
    // The drop counts as refused until all checks have passed.
    effect = 0;
    QListWidgetItem* chosen = lstFields->currentItem();
    // The dropped text must match the current item of the field list, so other text dragged onto
    // the grid changes nothing.
    if (m_page != 0 || !data.hasText || !chosen || chosen->text() != data.text)
        return;
    const int col = grdRecords->MouseCol();
    if (col < 0 || col >= grdRecords->Cols())
        return;
    effect = 2;
    modErrors::ReportErrors([&] {
        // assignToCurrentColumn works on the current column, so the column under the mouse has to
        // become current first.
        grdRecords->setCol(col);
        assignToCurrentColumn(data.text);
    });
}

void frmImportUsers::cmdNext_Click()
{
    if (m_page == 2) {
        showPage(1);
        return;
    }
    if (m_page != 0)
        return;
    // Only these two fields must be assigned to leave page 0. Password may be missing here, and
    // requiredFieldsFilled looks at it later if it has a column.
    const int last = columnOf(QStringLiteral("Last Name")), user = columnOf(QStringLiteral("User Name"));
    if (last < 0) {
        platform::MsgBox(QStringLiteral("You have not selected the Last Name field."), vb::vbExclamation, QString(), this);
        return;
    }
    if (user < 0) {
        platform::MsgBox(QStringLiteral("You have not selected the User Name field."), vb::vbExclamation, QString(), this);
        return;
    }
    // Runs from the last record up to row 1, as row 0 is the header, and stops at the first blank
    // with one message. A cell that holds only spaces passes, since isEmpty tests for no
    // characters at all.
    for (int r = grdRecords->Rows() - 1; r >= 1; --r) {
        if (grdRecords->TextMatrix(r, last).isEmpty()) {
            platform::MsgBox(QStringLiteral("The Last Name field is empty in one or more records.  All records must include a Last Name."),
                             vb::vbExclamation, QString(), this);
            return;
        }
        if (grdRecords->TextMatrix(r, user).isEmpty()) {
            platform::MsgBox(QStringLiteral("The User Name field is empty in one or more records.  All records must include a User Name."),
                             vb::vbExclamation, QString(), this);
            return;
        }
    }
    showPage(1);
    grdRecords->setRow(1);
}

void frmImportUsers::cmdBack_Click()
{
    if (m_page == 2) {
        showPage(1);
        return;
    }
    // The assignment starts afresh on page 0, even when the file cannot be read
    // again (its message shown): the emptied grid must not be written.
    if (m_page == 1) {
        // Reading again clears the headers and brings back the whole file, including rows that an
        // earlier Finish had removed.
        readFile();
        showPage(0);
    }
}

// Checks the columns that are assigned, from left to right, and stops at the first blank. A
// Password field without a column passes, but once it has one, every record needs a value there.
bool frmImportUsers::requiredFieldsFilled()
{
    for (int c = 0; c < grdRecords->Cols(); ++c) {
        const QString h = header(c);
        if (h != QLatin1String("Last Name") && h != QLatin1String("User Name") && h != QLatin1String("Password"))
            continue;
        for (int r = 1; r < grdRecords->Rows(); ++r) {
            if (!grdRecords->TextMatrix(r, c).isEmpty())
                continue;
            // Scrolls to the record and selects its whole row before the message, so the user sees
            // which one is meant.
            grdRecords->setTopRow(r);
            grdRecords->setRow(r);
            grdRecords->setCol(0);
            grdRecords->setRowSel(r);
            grdRecords->setColSel(grdRecords->Cols() - 1);
            platform::MsgBox(QStringLiteral("A required field '") + h +
                                 QStringLiteral("' is blank. Make sure all required fields contain valid data."),
                             vb::vbOKOnly, QString(), this);
            return false;
        }
    }
    return true;
}

// Record i comes from grid row i + 1, as the header is left out. Finish uses the same offset when
// it removes written rows, so the two must change together.
QList<QStringList> frmImportUsers::records() const
{
    QList<QStringList> out;
    out.reserve(grdRecords->Rows() - 1);
    for (int r = 1; r < grdRecords->Rows(); ++r) {
        QStringList cells;
        cells.reserve(grdRecords->Cols());
        for (int c = 0; c < grdRecords->Cols(); ++c)
            cells << grdRecords->TextMatrix(r, c);
        out << cells;
    }
    return out;
}

void frmImportUsers::cmdPreview_Click()
{
    if (!requiredFieldsFilled())
        return;
    // With no User Name column the loop below does not run, and the result is the message that
    // there are no duplicates.
    const int user = columnOf(QStringLiteral("User Name"));
    QString found;
    {
        platform::Hourglass busy;
        // The existing users are read once, and each name is then looked up by its NameKey. The
        // comparison is with the database alone: a name that occurs twice in the file is listed
        // only if it exists there, and then twice.
        const UserImport::ExistingUsers users = UserImport::ReadExistingUsers(mainDb());
        for (int r = 1; r < grdRecords->Rows() && user >= 0; ++r) {
            const QString name = grdRecords->TextMatrix(r, user);
            if (users.contains(UserImport::NameKey(name)))
                found += name + QStringLiteral("\r\n");
        }
    }
    if (found.isEmpty()) {
        platform::MsgBox(QStringLiteral("No duplicates found."), vb::vbOKOnly, QString(), this);
        return;
    }
    txtDuplicates->setPlainText(found);
    showPage(2);
}

void frmImportUsers::cmdFinish_Click()
{
    if (m_page != 1)
        return;
    // Entry f holds the grid column of field f, or -1 if it is not assigned. If field 2 is on
    // column 0, columns[2] is 0.
    QVector<int> columns(m_fields.size(), -1);
    for (int f = 0; f < m_fields.size(); ++f)
        columns[f] = columnOf(m_fields.at(f));
    // Needed again although Next has checked, because Next does not look at Password.
    if (!requiredFieldsFilled())
        return;
    const QList<QStringList> rows = records();
    UserImport::Options options;
    options.update = optUpdate->isChecked();
    options.userType = m_userType;
    options.folderId = m_folderId;
    options.byAdministrator = CurrentUser().UserType == 1;
    UserImport::Outcome outcome;
    grdRecords->setVisible(false);
    {
        platform::Hourglass busy;
        outcome = UserImport::WriteRecords(mainDb(), rows, columns, m_custom, options);
    }
    grdRecords->setVisible(true);
    if (outcome.failed()) {
        // The name is only for the message. QList::value gives an empty result for an index out of
        // range, so this lookup cannot fail.
        const QString name = columns[UserImport::kUserNameField] >= 0
                                 ? rows.value(outcome.failedRecord).value(columns[UserImport::kUserNameField])
                                 : QString();
        // Records count from 0 inside and from 1 in the message, so index 4 is shown as record 5.
        // Name and cause go into one arg call, so a %3 inside a user name is not taken for a
        // placeholder.
        platform::MsgBox(QStringLiteral("Record %1 (user name '%2') could not be stored: %3\n\nNo records were imported.")
                             .arg(outcome.failedRecord + 1)
                             .arg(name, outcome.cause),
                         vb::vbCritical, QString(), this);
        return;
    }
    grdRecords->setRedraw(false);
    // Rows are removed from the end so that the rows still to go keep their numbers, which relies
    // on written being in ascending order. With 0 and 2 written, row 3 goes first and then row 1.
    // The limit keeps one row below the header: if all of three records were written, rows 3 and 2
    // go and row 1 stays.
    for (auto it = outcome.written.crbegin(); it != outcome.written.crend() && grdRecords->Rows() > 2; ++it)
        grdRecords->RemoveItem(*it + 1);
    grdRecords->setRedraw(true);
    const int count = int(outcome.written.size());
    platform::MsgBox(count == 0   ? QStringLiteral("No records were imported.")
                     : count == 1 ? QStringLiteral("1 Record was imported.")
                                  : QString::number(count) + QStringLiteral(" records were imported."),
                     vb::vbInformation, QString(), this);
    if (count > 0) {
        // Never set back, so a later Finish that writes nothing does not lose the refresh owed at
        // closing.
        m_imported = true;
        Session().Log(QString::number(count), 110, CurrentUser().ID);
    }
    // The window stays on page 1 with the remaining rows and their assignment, so Finish can be
    // pressed again.
    if (!outcome.kept.isEmpty()) {
        platform::MsgBox(QStringLiteral("Some records could not be imported.  They are shown in the list.\n"
                                        "Please ensure that these records are valid and do not already exist in the database.\n"
                                        "Click on Finish to attempt to import them again.\n"
                                        "You may have to manually edit the imported records, and retry this operation."),
                         vb::vbInformation | vb::vbMsgBoxHelpButton, QString(), QStringLiteral("veltora.chm"), 11000, this);
        grdRecords->setRow(1);
        return;
    }
    accept();
}

// Both accept and reject end here, so the tree is also refreshed when the user cancels after a
// partial import.
void frmImportUsers::done(int result)
{
    if (m_imported)
        if (frmTreeview* main = frmTreeview::current(); main && main->uctreeview)
            modErrors::ReportErrors([&] { main->uctreeview->refreshUsers(); });
    QDialog::done(result);
}
