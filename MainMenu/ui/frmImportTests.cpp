/*
 * Lists the attempts found in one or more scores files and imports the ones the user leaves
 * marked. loadTestData opens a reader for each file and gathers the attempts, and fillGrid shows
 * attempt i in grid row i + 1. That offset ties the grid to m_attempts wherever a row is clicked
 * or imported. The mark of a row lives in its RowData, and setMark is the one place that changes
 * it, together with the colour, the green count and the Import button.
 */
#include "MainMenu/ui/frmImportTests.h"

#include "MainMenu/CSession.h"
#include "MainMenu/ui/VTSVL_TREEVIEW.h"
#include "MainMenu/ui/frmTreeview.h"
#include "common/VLDatabase.h"
#include "common/modErrors.h"
#include "common/ui/VLUserMatcher.h"
#include "platform/Prompt.h"
#include "platform/VLError.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>

using platform::ui::MoveInTwips;
using platform::ui::PixelsToTwips;
using platform::ui::TwipsToPixels;

namespace {
// Colours are 0x00BBGGRR, so 0xFF00 is full green and 255 full red.
constexpr uint32_t kGreen = 0xFF00, kRed = 255;
constexpr int kButtonW = 1200, kButtonH = 375;
} // namespace

frmImportTests::frmImportTests(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_matcher(std::make_unique<VLUserMatcher>())
{
    setObjectName(QStringLiteral("frmImportTests"));
    setWindowTitle(QStringLiteral("Import Scores"));
    setModal(true);
    MSFlexGrid1 = new platform::ui::FlexGrid(this, QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setFixedCols(0);
    MSFlexGrid1->setSelectionMode(platform::ui::FlexGrid::flexSelectionByRow);
    // a click turns a mark; a highlighted row would look chosen
    MSFlexGrid1->setHighLight(platform::ui::FlexGrid::flexHighlightNever);
    MSFlexGrid1->setFocusRect(platform::ui::FlexGrid::flexFocusNone);
    MSFlexGrid1->setCols(6);
    lblNote = new QLabel(QStringLiteral("Click on individual scores to import them (green) or not (red)."), this);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setFrameShape(QFrame::Box);
    lblNote->setAlignment(Qt::AlignCenter);
    lblNote->setWordWrap(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    cmdImport = new QPushButton(QStringLiteral("&Import"), this);
    cmdImport->setObjectName(QStringLiteral("cmdImport"));
    cmdImport->setAutoDefault(false);
    // Stays off until setMark has counted a green row.
    cmdImport->setEnabled(false);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdImport, &QPushButton::clicked, this, [this] { modErrors::ReportErrors([&] { cmdImport_Click(); }); });
    // Takes the row under the mouse, not the current row; toggleRow turns away a click on the
    // header.
    connect(MSFlexGrid1, &platform::ui::FlexGrid::Click, this, [this] {
        const int row = MSFlexGrid1->MouseRow();
        toggleRow(row);
    });
    resize(TwipsToPixels(9600), TwipsToPixels(5400));
    // Comes last because it fills the grid, sets the Import button and lays out the controls,
    // which must all exist by then.
    fillGrid();
}

// Defined here because the header only declares UserMatcher, and a unique_ptr needs the complete
// type to delete it.
frmImportTests::~frmImportTests() = default;

// Sizes are in twips. For a window of 9600 by 5400 the buttons start at 5400 - 50 - 375 = 4975,
// the note at 1300 with a width of 7000, and the grid is 9500 by 4825. Its mark column takes 200
// and the five text columns (9500 - 400) / 5 = 1820 each.
void frmImportTests::layoutControls()
{
    const int w = PixelsToTwips(width()), h = PixelsToTwips(height());
    const int top = qMax(0, h - 50 - kButtonH);
    MoveInTwips(cmdCancel, 50, top, kButtonW, kButtonH);
    MoveInTwips(cmdImport, qMax(0, w - 50 - kButtonW), top, kButtonW, kButtonH);
    MoveInTwips(lblNote, 50 + kButtonW + 50, top, qMax(0, w - 2 * (50 + kButtonW + 50)), kButtonH);
    const int gridW = qMax(0, w - 100);
    MoveInTwips(MSFlexGrid1, 50, 50, gridW, qMax(0, top - 100 - 50));
    MSFlexGrid1->setColWidth(0, 200);
    for (int c = 1; c < MSFlexGrid1->Cols(); ++c)
        MSFlexGrid1->setColWidth(c, qMax(0, (gridW - 400) / 5));
}

void frmImportTests::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    layoutControls();
}

void frmImportTests::fillGrid()
{
    VLDatabase& db = *Session().vldb();
    // The grid keeps one empty row under its header while there are no attempts.
    MSFlexGrid1->setRows(qMax(2, int(m_attempts.size()) + 1));
    MSFlexGrid1->setFixedRows(1);
    const QStringList headers{QString(), QStringLiteral("Test Name"), db.ClassReferenceSingular() + QStringLiteral(" Name"),
                              db.TakerReferenceSingular(), QStringLiteral("Date Taken"), QStringLiteral("Already Imported")};
    for (int c = 0; c < headers.size(); ++c)
        MSFlexGrid1->setTextMatrix(0, c, headers.at(c));
    m_green = 0;
    for (int i = 0; i < m_attempts.size(); ++i) {
        const VLScoresFile::Info& a = m_attempts.at(i);
        const int row = i + 1;
        MSFlexGrid1->setTextMatrix(row, 1, a.testname);
        MSFlexGrid1->setTextMatrix(row, 2, a.classname);
        MSFlexGrid1->setTextMatrix(row, 3, a.takername);
        MSFlexGrid1->setTextMatrix(row, 4, a.datetaken.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
        MSFlexGrid1->setTextMatrix(row, 5, a.alreadyimported ? QStringLiteral("yes") : QStringLiteral("no"));
        setMark(row, false);
    }
    // Attempts that were imported before stay red, but a click can still turn them green to import
    // them again.
    for (int i = 0; i < m_attempts.size(); ++i)
        if (!m_attempts.at(i).alreadyimported)
            setMark(i + 1, true);
    layoutControls();
}

// RowData holds the mark: 2 green, 1 red.
void frmImportTests::setMark(int row, bool green)
{
    // The back colour applies to the current cell, so the grid is moved to the mark cell and then
    // back to where it was.
    const int r = MSFlexGrid1->Row(), c = MSFlexGrid1->Col();
    MSFlexGrid1->setRow(row);
    MSFlexGrid1->setCol(0);
    MSFlexGrid1->setCellBackColor(green ? kGreen : kRed);
    MSFlexGrid1->setRow(r);
    MSFlexGrid1->setCol(c);
    // An old green mark is taken off the count before the new one is added, so marking a green row
    // green again leaves the count as it was.
    if (MSFlexGrid1->RowData(row) == 2)
        --m_green;
    MSFlexGrid1->setRowData(row, green ? 2 : 1);
    if (green)
        ++m_green;
    cmdImport->setEnabled(m_green > 0);
}

void frmImportTests::toggleRow(int row)
{
    // Row 0 is the header, and without attempts row 1 is only a blank filler. With three attempts,
    // rows 1 to 3 pass.
    if (row < 1 || row > m_attempts.size())
        return;
    setMark(row, MSFlexGrid1->RowData(row) != 2);
}

int frmImportTests::loadTestData(const QString& fileTitle, const QString& fileName, int fileType)
{
    Q_UNUSED(fileTitle);
    Q_UNUSED(fileType);
    try {
        QStringList files;
        // A folder "C:/in" followed by "a" and "b" gives "C:/in/a" and "C:/in/b"; empty parts, as
        // after a closing NUL, are dropped. A plain path has no NUL and stays whole.
        const QStringList parts = fileName.split(QChar(0));
        if (parts.size() > 1) {
            QString folder = parts.first();
            if (!folder.endsWith(u'/'))
                folder += u'/';
            for (int i = 1; i < parts.size(); ++i)
                if (!parts.at(i).isEmpty())
                    files << folder + parts.at(i);
        } else {
            files << fileName;
        }
        // Readers and attempts are gathered in locals first. If one file throws, or no file holds
        // an attempt, the members and the grid keep what they had.
        std::vector<std::unique_ptr<VLScoresFile>> readers;
        QList<VLScoresFile::Info> attempts;
        for (const QString& f : files) {
            auto reader = std::make_unique<VLScoresFile>();
            reader->Setup(f, *Session().vldb());
            reader->GetScoresInfo(attempts);
            readers.push_back(std::move(reader));
        }
        if (attempts.isEmpty()) {
            platform::MsgBox(QStringLiteral("There were no scores to import.  Please select a valid scores file."), vb::vbOKOnly,
                             QString(), this);
            return 0;
        }
        // The readers must live as long as the attempts, because the import calls back into them
        // through scoresfile.
        m_files = std::move(readers);
        m_attempts = attempts;
        fillGrid();
    } catch (const vb::VLError& e) {
        modErrors::ShowAppError(e);
    } catch (const std::exception& e) {
        modErrors::ShowAppError(e);
    }
    return 0;
}

void frmImportTests::cmdImport_Click()
{
    int chosen = 0, imported = 0;
    for (int i = 0; i < m_attempts.size(); ++i) {
        if (MSFlexGrid1->RowData(i + 1) != 2)
            continue;
        ++chosen;
        // Each attempt has its own ReportErrors call, and imported rises only after ImportSummary
        // has returned. With three green rows of which one throws, the count is 2.
        modErrors::ReportErrors([&] {
            m_attempts.at(i).scoresfile->ImportSummary(m_attempts.at(i).summaryid.toInt(), m_matcher);
            ++imported;
        });
    }
    if (chosen > 0)
        platform::MsgBox(QString::number(imported) + QStringLiteral(" score(s) were imported successfully."), vb::vbOKOnly, QString(), this);
    else
        platform::MsgBox(QStringLiteral("There were no selected scores to import."), vb::vbOKOnly, QString(), this);
    // The user tree is refreshed whatever the count was, and only if the main window and its tree
    // exist.
    if (frmTreeview* main = frmTreeview::current(); main && main->uctreeview)
        modErrors::ReportErrors([&] { main->uctreeview->refreshUsers(); });
    accept();
}
