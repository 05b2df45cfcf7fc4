/*
 * Turns the numbered questions of a rich-text editor into rows of a question grid that the dialog
 * knows only by pointer. setGrid must come first, since an import without a target returns at
 * once. Import hands the editor's model and m_work to the parser, makes one row per parsed
 * question and appends them all in one call. The grid's current row and redraw state are saved
 * before that and put back afterwards.
 */
#include "MainMenu/ui/frmImportTestRTF.h"

#include "MainMenu/QuestionImport.h"
#include "MainMenu/RtfQuestionImport.h"
#include "MainMenu/VTSVL_VLModel.h"
#include "MainMenu/CSession.h"
#include "MainMenu/ui/ucRTFEditor.h"
#include "common/VLDatabase.h"
#include "platform/GridModel.h"
#include "platform/Prompt.h"
#include "platform/rtf/RichTextModel.h"
#include "platform/ui/RichTextBox.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>

namespace qi = QuestionImport;

frmImportTestRTF::frmImportTestRTF(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_work(new rtf::RichTextModel(this))
{
    setObjectName(QStringLiteral("frmImportTestRTF"));
    setWindowTitle(QStringLiteral("Import Test from Custom File"));
    setModal(true);
    lblInstructions = new QLabel(
        QStringLiteral("To import Multiple Choice, True/False or Checkbox questions, use the form below.  Answers that are colored red "
                       "or are in bold will be imported as the correct answer(s) for that question.  Questions must be in the format 1. "
                       "and answers must be in the format a."),
        this);
    lblInstructions->setObjectName(QStringLiteral("lblInstructions"));
    lblInstructions->setWordWrap(true);
    lblStatus = new QLabel(QStringLiteral("Importing questions..."), this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setFont(QFont(QStringLiteral("Arial"), 12, QFont::Bold));
    lblStatus->setAlignment(Qt::AlignCenter);
    ucRTFEditor1 = new ucRTFEditor(this, QStringLiteral("ucRTFEditor1"));
    ucRTFEditor1->ShowCustomVars(false);
    cmdImport = new QPushButton(QStringLiteral("Import"), this);
    cmdImport->setObjectName(QStringLiteral("cmdImport"));
    cmdImport->setDefault(true);
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // Otherwise Close would become the default button while it has the focus, and Enter would
    // close the window instead of importing.
    cmdClose->setAutoDefault(false);
    connect(cmdImport, &QPushButton::clicked, this, [this] { cmdImport_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    setMinimumSize(420, 300);
    resize(640, 480);
    layoutControls();
}

frmImportTestRTF::~frmImportTestRTF() = default;

// Keeps the address and not a copy, so the grid must live as long as Import can be pressed.
void frmImportTestRTF::setGrid(platform::GridModel& grid) { m_grid = &grid; }

void frmImportTestRTF::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    layoutControls();
}

void frmImportTestRTF::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The editor's tool band lays out for its shown width only.
    layoutControls();
    ucRTFEditor1->ShowCustomVars(false);
}

// Works in pixels, from the top down and the bottom up, with the editor taking what is left. At a
// width of 640 the instructions get 624; with buttons 90 wide, Close starts at 640 - 8 - 90 = 542
// and Import at 542 - 8 - 90 = 444.
void frmImportTestRTF::layoutControls()
{
    const int m = 8, w = width() - 2 * m;
    lblInstructions->setGeometry(m, m, w, lblInstructions->heightForWidth(w));
    const int top = lblInstructions->geometry().bottom() + m;
    const int buttonH = cmdImport->sizeHint().height(), buttonW = std::max(90, cmdImport->sizeHint().width());
    const int bottom = height() - m - buttonH;
    ucRTFEditor1->setGeometry(m, top, w, std::max(0, bottom - m - top));
    lblStatus->setGeometry(ucRTFEditor1->geometry());
    // The label has the editor's rectangle and lies beneath it, so hiding the editor during an
    // import is what uncovers it.
    lblStatus->lower();
    cmdClose->setGeometry(width() - m - buttonW, bottom, buttonW, buttonH);
    cmdImport->setGeometry(cmdClose->x() - m - buttonW, bottom, buttonW, buttonH);
}

int frmImportTestRTF::cmdImport_Click()
{
    if (!m_grid)
        return 0;
    platform::GridModel& grid = *m_grid;
    int added = 0;
    {
        // Lives until the inner block closes, so it is gone before the closing message with the
        // count.
        platform::Hourglass busy;
        const int row = grid.Row();
        const bool redraw = grid.Redraw();
        grid.setRedraw(false);
        ucRTFEditor1->hide();
        const RtfQuestionImport::Result parsed = RtfQuestionImport::Parse(*ucRTFEditor1->GetRTFControl()->model(), *m_work);
        if (!parsed.problem.isEmpty()) {
            platform::MsgBox(parsed.problem, vb::vbCritical, QString(), this);
        } else {
            VTSVL_VLModel* editor = VTSVL_VLModel::ownerOf(grid);
            const qi::Options o = qi::OptionsFor(Session().vldb()->Database(), editor);
            QList<qi::NewRow> rows;
            rows.reserve(parsed.questions.size());
            for (const RtfQuestionImport::Question& q : parsed.questions)
                rows << RtfQuestionImport::RowOf(q, o);
            // The rows are appended first, because the result of AppendRows is the argument of
            // RaiseMostAnswers.
            qi::RaiseMostAnswers(editor, qi::AppendRows(grid, rows));
            added = int(rows.size());
        }
        ucRTFEditor1->show();
        // The saved row is selected again only if the grid still has it.
        if (row < grid.Rows())
            grid.setRow(row);
        // Puts back the earlier state and not simply true, so a caller that had switched redrawing
        // off keeps it off.
        grid.setRedraw(redraw);
    }
    if (added > 0)
        platform::MsgBox(QStringLiteral("Imported %1 questions successfully.").arg(added), vb::vbInformation, QString(), this);
    else
        platform::MsgBox(QStringLiteral("No questions could be imported.  Please check the question format and try again."), vb::vbCritical,
                         QString(), this);
    return added;
}
