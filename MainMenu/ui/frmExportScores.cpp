/*
 * Runs a wizard whose first step picks one of two routes: step 2 collects an ordered list of
 * fields for a file, step 3 takes a sort order and one kind of score for key strokes. m_step
 * decides which frame shows, which buttons work and what Finish does, so showStep has to follow a
 * change to it. The list boxes themselves hold the user's choices; Finish reads their item texts
 * from top to bottom and hands them to ScoresExport. Both routes query by test and class id, so
 * setTestID and setClassID belong before Finish.
 */
#include "MainMenu/ui/frmExportScores.h"

#include "MainMenu/CSession.h"
#include "MainMenu/ScoresExport.h"
#include "common/VLDatabase.h"
#include "platform/FileWriting.h"
#include "platform/Prompt.h"
#include "platform/VLError.h"
#include "platform/ui/CommonDialog.h"
#include "platform/ui/KeySender.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// CustomizeWindowHint with just the title hint leaves the caption without system menu or close
// button, so the window is left through its own buttons or the Escape key.
constexpr Qt::WindowFlags kWizardFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;

// Auto-default is switched off because a QDialog otherwise lets whichever push button has the
// focus take over the Enter key; showStep alone decides the default button.
QPushButton* button(const QString& text, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QLabel* label(const QString& text, const QString& name, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setWordWrap(true);
    return l;
}

QListWidget* list(const QString& name, QAbstractItemView::SelectionMode mode, QWidget* parent)
{
    auto* l = new QListWidget(parent);
    l->setObjectName(name);
    l->setSelectionMode(mode);
    return l;
}

// The order of the result is the order on screen, which is how the user's arrangement reaches
// ScoresExport.
QStringList itemsOf(const QListWidget* l)
{
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        out << l->item(i)->text();
    return out;
}

// The row of the list's selected current item, -1 when there is none.
int selectedRow(const QListWidget* l)
{
    // The current row and the selection are separate in Qt: clearing the selection, or a
    // Ctrl+click on the current item, leaves a current row that is no longer selected. Such a row
    // counts as none.
    const int row = l->currentRow();
    return row >= 0 && l->item(row)->isSelected() ? row : -1;
}

// Makes the row both current and the sole selected one, the state in which selectedRow finds it
// again, so repeated clicks on Up or Down keep moving the same item.
void selectOnly(QListWidget* l, int row)
{
    l->clearSelection();
    l->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
}

} // namespace

// Builds the frames of all three steps at once; later steps are only shown or hidden, never
// rebuilt.
frmExportScores::frmExportScores(QWidget* owner) : QDialog(owner, kWizardFlags)
{
    setObjectName(QStringLiteral("frmExportScores"));
    setWindowTitle(QStringLiteral("Export Scores"));
    setModal(true);
    CommonDialog1 = new platform::ui::CommonDialog(this, QStringLiteral("CommonDialog1"));

    fraStep1 = new QGroupBox(this);
    fraStep1->setObjectName(QStringLiteral("fraStep1"));
    lblStep1 = label(QStringLiteral("Please select the export type.  You may either export to a file or to an open application such as a "
                                    "gradebook or spreadsheet. "),
                     QStringLiteral("lblStep1"), fraStep1);
    optFile = new QRadioButton(QStringLiteral("File"), fraStep1);
    optFile->setObjectName(QStringLiteral("optFile"));
    optApplication = new QRadioButton(QStringLiteral("Open Application (Gradebook / Spreadsheet)"), fraStep1);
    optApplication->setObjectName(QStringLiteral("optApplication"));
    optFile->setChecked(true);
    auto* s1 = new QVBoxLayout(fraStep1);
    s1->addWidget(lblStep1);
    s1->addSpacing(12);
    s1->addWidget(optFile);
    s1->addWidget(optApplication);
    s1->addStretch();

    fraStep2 = new QGroupBox(this);
    fraStep2->setObjectName(QStringLiteral("fraStep2"));
    lblStep2 = label(QStringLiteral("Please select the fields to export and order them as needed."), QStringLiteral("lblStep2"), fraStep2);
    lblAllFields = label(QStringLiteral("All Fields"), QStringLiteral("lblAllFields"), fraStep2);
    lstAllFields = list(QStringLiteral("lstAllFields"), QAbstractItemView::ExtendedSelection, fraStep2);
    cmdSelectAll = button(QStringLiteral("&Select All"), QStringLiteral("cmdSelectAll"), fraStep2);
    cmdAdd = button(QStringLiteral(">>"), QStringLiteral("cmdAdd"), fraStep2);
    cmdRemove = button(QStringLiteral("<<"), QStringLiteral("cmdRemove"), fraStep2);
    lblExportOrder = label(QStringLiteral("Export Field Order"), QStringLiteral("lblExportOrder"), fraStep2);
    lstExportOrder = list(QStringLiteral("lstExportOrder"), QAbstractItemView::ExtendedSelection, fraStep2);
    cmdUp = button(QStringLiteral("&Up"), QStringLiteral("cmdUp"), fraStep2);
    cmdDown = button(QStringLiteral("&Down"), QStringLiteral("cmdDown"), fraStep2);
    auto* s2 = new QGridLayout(fraStep2);
    s2->addWidget(lblStep2, 0, 0, 1, 3);
    s2->addWidget(lblAllFields, 1, 0);
    s2->addWidget(lblExportOrder, 1, 2);
    s2->addWidget(lstAllFields, 2, 0);
    for (QPushButton* b : {cmdAdd, cmdRemove})
        b->setFixedWidth(56);
    auto* moves = new QVBoxLayout;
    moves->addStretch();
    moves->addWidget(cmdAdd);
    moves->addWidget(cmdRemove);
    moves->addStretch();
    s2->addLayout(moves, 2, 1);
    s2->addWidget(lstExportOrder, 2, 2);
    auto* below2 = new QHBoxLayout;
    below2->addWidget(cmdUp);
    below2->addWidget(cmdDown);
    below2->addStretch();
    s2->addWidget(cmdSelectAll, 3, 0, Qt::AlignLeft);
    s2->addLayout(below2, 3, 2);

    fraStep3 = new QGroupBox(this);
    fraStep3->setObjectName(QStringLiteral("fraStep3"));
    lblStep3 = label(QStringLiteral("Please select the sort order for export and the field to export."), QStringLiteral("lblStep3"), fraStep3);
    lblSortOrder = label(QStringLiteral("Sort Order"), QStringLiteral("lblSortOrder"), fraStep3);
    lstSortOrder = list(QStringLiteral("lstSortOrder"), QAbstractItemView::SingleSelection, fraStep3);
    cmdSortUp = button(QStringLiteral("&Up"), QStringLiteral("cmdSortUp"), fraStep3);
    cmdSortDown = button(QStringLiteral("&Down"), QStringLiteral("cmdSortDown"), fraStep3);
    lblExportField = label(QStringLiteral("Export Field"), QStringLiteral("lblExportField"), fraStep3);
    lstExportField = list(QStringLiteral("lstExportField"), QAbstractItemView::SingleSelection, fraStep3);
    auto* s3 = new QGridLayout(fraStep3);
    s3->addWidget(lblStep3, 0, 0, 1, 2);
    s3->addWidget(lblSortOrder, 1, 0);
    s3->addWidget(lblExportField, 1, 1);
    s3->addWidget(lstSortOrder, 2, 0);
    s3->addWidget(lstExportField, 2, 1);
    auto* below3 = new QHBoxLayout;
    below3->addWidget(cmdSortUp);
    below3->addWidget(cmdSortDown);
    below3->addStretch();
    s3->addLayout(below3, 3, 0);

    cmdCancel = button(QStringLiteral("Cancel"), QStringLiteral("cmdCancel"), this);
    cmdBack = button(QStringLiteral("< &Back"), QStringLiteral("cmdBack"), this);
    cmdNext = button(QStringLiteral("&Next >"), QStringLiteral("cmdNext"), this);
    cmdFinish = button(QStringLiteral("&Finish"), QStringLiteral("cmdFinish"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdCancel);
    buttons->addStretch();
    buttons->addWidget(cmdBack);
    buttons->addWidget(cmdNext);
    buttons->addWidget(cmdFinish);
    auto* all = new QVBoxLayout(this);
    // The three frames share one layout with equal stretch. Hidden widgets take no room in it, so
    // the frame that is visible fills the whole area above the buttons.
    all->addWidget(fraStep1, 1);
    all->addWidget(fraStep2, 1);
    all->addWidget(fraStep3, 1);
    all->addLayout(buttons);

    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdBack, &QPushButton::clicked, this, &frmExportScores::cmdBack_Click);
    connect(cmdNext, &QPushButton::clicked, this, &frmExportScores::cmdNext_Click);
    connect(cmdFinish, &QPushButton::clicked, this, &frmExportScores::cmdFinish_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &frmExportScores::cmdAdd_Click);
    connect(cmdRemove, &QPushButton::clicked, this, &frmExportScores::cmdRemove_Click);
    connect(cmdSelectAll, &QPushButton::clicked, this, &frmExportScores::cmdSelectAll_Click);
    connect(cmdUp, &QPushButton::clicked, this, [this] { moveItemUp(lstExportOrder); });
    connect(cmdDown, &QPushButton::clicked, this, [this] { moveItemDown(lstExportOrder); });
    connect(cmdSortUp, &QPushButton::clicked, this, [this] { moveItemUp(lstSortOrder); });
    connect(cmdSortDown, &QPushButton::clicked, this, [this] { moveItemDown(lstSortOrder); });
    // Both signals are needed because selectedRow depends on both states: the selection can change
    // while the current row stays, and the other way round.
    for (QListWidget* l : {lstExportOrder, lstSortOrder}) {
        connect(l, &QListWidget::itemSelectionChanged, this, &frmExportScores::refreshUpDown);
        connect(l, &QListWidget::currentRowChanged, this, &frmExportScores::refreshUpDown);
    }

    setFixedSize(560, 380);
    m_step = 1;
    resetLists();
    showStep();
}

frmExportScores::~frmExportScores() = default;

// Needs a session with an open database. The id goes into the condition as a plain integer, and
// the name is added to whatever caption the window already has.
void frmExportScores::setTestID(int32_t id)
{
    m_testId = id;
    const QVariant name = Session().vldb()->SelectSingletonField(QStringLiteral("tst_name"), QStringLiteral("tests"), QStringLiteral("tst_id = %1").arg(id));
    setWindowTitle(windowTitle() + QStringLiteral(" (") + name.toString() + u')');
}

// Step 1 offers Next alone, while steps 2 and 3 offer Back and Finish, because they are
// alternative last steps and do not follow one another.
void frmExportScores::showStep()
{
    fraStep1->setVisible(m_step == 1);
    fraStep2->setVisible(m_step == 2);
    fraStep3->setVisible(m_step == 3);
    cmdBack->setEnabled(m_step != 1);
    cmdNext->setEnabled(m_step == 1);
    cmdFinish->setEnabled(m_step != 1);
    // The default moves along with the enabled button, so Enter means Next on step 1 and Finish
    // afterwards.
    cmdNext->setDefault(m_step == 1);
    cmdFinish->setDefault(m_step != 1);
}

// Refilling the left list brings back the full set of fields, so the export order has to be
// emptied as well; otherwise a field chosen earlier would stand in both lists.
void frmExportScores::resetLists()
{
    fillFieldLists();
    lstExportOrder->clear();
    refreshUpDown();
}

// addItems appends, so each list is cleared first; without that a return to step 1 would double
// the entries.
void frmExportScores::fillFieldLists()
{
    lstAllFields->clear();
    lstAllFields->addItems(ScoresExport::AllFields());
    lstSortOrder->clear();
    lstSortOrder->addItems(ScoresExport::SortFields());
    lstExportField->clear();
    lstExportField->addItems(ScoresExport::ExportFields());
}

// Up needs a row above and Down a row below. In a list of four, row 0 enables just Down, row 3
// just Up, rows 1 and 2 both, and -1 (nothing selected) neither.
void frmExportScores::refreshUpDown()
{
    auto refresh = [](QListWidget* l, QPushButton* up, QPushButton* down) {
        const int row = selectedRow(l);
        up->setEnabled(row > 0);
        down->setEnabled(row >= 0 && row < l->count() - 1);
    };
    refresh(lstExportOrder, cmdUp, cmdDown);
    refresh(lstSortOrder, cmdSortUp, cmdSortDown);
}

// Moves the selected current item alone, even when several are selected, and leaves it as the
// single selection. The row is tested again here, so a call without a movable row does nothing.
void frmExportScores::moveItemUp(QListWidget* l)
{
    const int row = selectedRow(l);
    if (row <= 0)
        return;
    // takeItem runs before the insertion and passes ownership to the caller, and insertItem gives
    // it back to the list. With A, B, C and row 2, taking C leaves A, B, and inserting at 1 gives
    // A, C, B.
    l->insertItem(row - 1, l->takeItem(row));
    selectOnly(l, row - 1);
    refreshUpDown();
}

void frmExportScores::moveItemDown(QListWidget* l)
{
    const int row = selectedRow(l);
    if (row < 0 || row >= l->count() - 1)
        return;
    // The target index counts in the list without the taken item. With A, B, C and row 0, taking A
    // leaves B, C, and inserting at 1 gives B, A, C.
    l->insertItem(row + 1, l->takeItem(row));
    selectOnly(l, row + 1);
    refreshUpDown();
}

void frmExportScores::cmdNext_Click()
{
    // The two radio buttons exclude each other, so an unchecked optFile means the open
    // application.
    m_step = optFile->isChecked() ? 2 : 3;
    showStep();
}

// Going back discards the chosen fields and the sort order, while the export type on step 1 stays
// as it was.
void frmExportScores::cmdBack_Click()
{
    m_step = 1;
    showStep();
    resetLists();
}

// Moves the selected fields to the top of the export order, ahead of those already there, and
// keeps their order among themselves.
void frmExportScores::cmdAdd_Click()
{
    int moved = 0;
    // Walking from the bottom keeps the rows still to visit unshifted when an item is taken, and
    // inserting at 0 restores the order. With B and D selected in A, B, C, D, first D goes in,
    // then B in front of it, giving B, D.
    for (int i = lstAllFields->count() - 1; i >= 0; --i) {
        if (!lstAllFields->item(i)->isSelected())
            continue;
        lstExportOrder->insertItem(0, lstAllFields->takeItem(i));
        ++moved;
    }
    lstExportOrder->clearSelection();
    // The moved items now fill rows 0 to moved - 1, so selecting those rows marks exactly what was
    // added.
    for (int i = 0; i < moved; ++i)
        lstExportOrder->item(i)->setSelected(true);
    // NoUpdate sets the current row without touching the selection just made. selectedRow then
    // finds row 0, so Down can be used at once when there is a second row.
    if (moved)
        lstExportOrder->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    refreshUpDown();
}

// The same bottom-up walk in the other direction. Fields come back at the top of the left list,
// not at their former places; only resetLists restores the initial order.
void frmExportScores::cmdRemove_Click()
{
    for (int i = lstExportOrder->count() - 1; i >= 0; --i)
        if (lstExportOrder->item(i)->isSelected())
            lstAllFields->insertItem(0, lstExportOrder->takeItem(i));
    lstAllFields->clearSelection();
    refreshUpDown();
}

void frmExportScores::cmdSelectAll_Click() { lstAllFields->selectAll(); }

// Checks that the step has something to export, then runs it. After a refusal, a cancel or a
// failure the dialog stays open with its lists intact, so the user can try again.
void frmExportScores::cmdFinish_Click()
{
    if (m_step == 2) {
        if (lstExportOrder->count() == 0) {
            platform::MsgBox(QStringLiteral("Please select the fields to export."), vb::vbExclamation, QString(), this);
            return;
        }
        if (exportScoresFile())
            accept();
    } else if (m_step == 3) {
        if (lstExportField->selectedItems().isEmpty()) {
            platform::MsgBox(QStringLiteral("Please select the field to export."), vb::vbExclamation, QString(), this);
            return;
        }
        if (typeScores())
            accept();
    }
}

// Returns true once the file is written. A cancelled file dialog gives false without a message; a
// failure gives false after one.
bool frmExportScores::exportScoresFile()
{
    CommonDialog1->setDialogTitle(QStringLiteral("Export File Name"));
    CommonDialog1->setFilter(QStringLiteral("Comma Delimited (*.csv)|*.csv"));
    CommonDialog1->setFileName(QStringLiteral("scores.csv"));
    CommonDialog1->setCancelError(false);
    if (!CommonDialog1->ShowSave())
        return false;
    const QString path = CommonDialog1->FileName();
    QString why;
    // Starts as false so that an exception and a failed write end in the same message below, each
    // with its reason in why.
    bool written = false;
    {
        platform::Hourglass busy;
        try {
            // The whole content is built in memory before the file is written, so an error while
            // reading the scores comes before the chosen file is touched.
            const QByteArray bytes = ScoresExport::ScoresFile(Session().vldb()->Database(), m_testId, m_classId, itemsOf(lstExportOrder));
            written = platform::WriteFileWhole(path, bytes, &why);
        } catch (const vb::VLError& e) {
            why = e.Description();
        }
    }
    if (!written) {
        platform::MsgBox(QStringLiteral("The scores could not be exported to file ") + path + QStringLiteral(": ") + why, vb::vbCritical, QString(), this);
        return false;
    }
    platform::MsgBox(QStringLiteral("Scores exported successfully to file ") + path + u'.', vb::vbInformation, QString(), this);
    return true;
}

// Types one score per taker, each followed by a Down key, and returns true when the last one is
// sent. Requires a selected item in lstExportField, which cmdFinish_Click checks first.
bool frmExportScores::typeScores()
{
    // Compares with the text of the list entry, which comes from ScoresExport::ExportFields. Any
    // other entry means the percentage, so a changed wording there has to be changed here too.
    const bool raw = lstExportField->selectedItems().first()->text() == QLatin1String("Raw Score");
    platform::ui::KeySender& keys = platform::ui::Keys();
    if (!keys.available()) {
        platform::MsgBox(QStringLiteral("Scores can be typed into another application only on an X11 desktop; export them to a file instead."),
                         vb::vbExclamation, QString(), this);
        return false;
    }
    if (platform::MsgBox(QStringLiteral("Please activate your Gradebook / Spreadsheet application and place the cursor on the first entry to be "
                                        "filled out.  Veltora will pause for 5 seconds before beginning the data export.  Scores will be "
                                        "exported in the order specified."),
                         vb::vbOKCancel, QString(), this)
        != vb::vbOK)
        return false;
    // The window repaints meanwhile but takes no clicks: a second Finish or a Cancel would
    // start the typing again or close the window under it.
    setEnabled(false);
    // Enables the window again on each way out from here, including the return after an error.
    const auto enableAgain = qScopeGuard([this] { setEnabled(true); });
    try {
        platform::Hourglass busy;
        // A local event loop waits without freezing: events are still handled while the user
        // switches windows, and the timer ends the loop after pauseMs.
        QEventLoop pause;
        QTimer::singleShot(pauseMs, &pause, &QEventLoop::quit);
        pause.exec();
        CDAC_ADO& db = Session().vldb()->Database();
        // The rows of the other application are filled in this sequence, so the sort list has to
        // match the order of names there. An error part way stops the loop, and keys already sent
        // stay typed.
        for (int32_t taker : ScoresExport::scoredTakers(db, m_testId, m_classId, ScoresExport::takerOrderBy(itemsOf(lstSortOrder)))) {
            const ScoresExport::LatestScores s = ScoresExport::latestAttemptScores(db, m_testId, m_classId, taker);
            for (int key : ScoresExport::KeysOf(raw ? s.raw : s.percentage)) {
                keys.keyDown(key);
                QCoreApplication::processEvents();
            }
            // Sent for each taker whether or not the score produced any keys, so the following
            // takers stay on their own rows.
            keys.keyDown(platform::ui::vk::Down);
            QCoreApplication::processEvents();
        }
    } catch (const vb::VLError& e) {
        platform::MsgBox(e.Description(), vb::vbCritical, QString(), this);
        return false;
    }
    platform::MsgBox(QStringLiteral("Scores exported successfully."), vb::vbInformation, QString(), this);
    return true;
}
