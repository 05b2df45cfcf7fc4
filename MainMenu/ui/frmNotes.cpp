/*
 * Edits the notes text of the current question and keeps it in one cell of the question grid.
 * ShowNotesDialog drives it: it builds the dialog, has PrepareNotes read the cell in the current
 * question's row, then runs it modally. cmdOK_Click writes the cell, while Cancel leaves the grid
 * untouched. The grid is held by pointer, so it must outlive the dialog.
 */
#include "MainMenu/ui/frmNotes.h"

#include "MainMenu/EditorState.h"
#include "MainMenu/ui/FixedDialog.h"
#include "MainMenu/ui/ucRTFEditor.h"
#include "platform/GridModel.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kNotesCol = 58;
}

frmNotes::frmNotes(QWidget* owner) : QDialog(owner, kFixedDialogFlags)
{
    setObjectName(QStringLiteral("frmNotes"));
    setWindowTitle(QStringLiteral("Notes"));
    setModal(true);
    auto* frame = new QGroupBox(QStringLiteral("Notes"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    m_editor = new ucRTFEditor(frame, QStringLiteral("ucRTFEditor1"));
    auto* fl = new QVBoxLayout(frame);
    fl->addWidget(m_editor);
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &frmNotes::cmdOK_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* all = new QVBoxLayout(this);
    all->addWidget(frame);
    all->addLayout(buttons);
    setFixedSize(620, 420);
}

void frmNotes::PrepareNotes(platform::GridModel& grid)
{
    m_grid = &grid;
    m_editor->ShowCustomVars(false);
    m_loaded = grid.TextMatrix(EditorPosition().currentQuestion, kNotesCol);
    m_editor->SetTextRTF(m_loaded);
    // The editor may return other RTF than it was given, so its own output right after loading is
    // the baseline for spotting edits.
    m_loadedRtf = m_editor->GetTextRTF();
}

void frmNotes::cmdOK_Click()
{
    if (m_grid) {
        // Unchanged notes go back as they were stored, so the editor finds no change.
        const QString rtf = m_editor->GetTextRTF();
        // Emptiness is judged by the plain text, because the RTF of an empty document still holds
        // markup; emptied notes are stored as an empty string.
        const QString notes = rtf == m_loadedRtf ? m_loaded : m_editor->GetText().isEmpty() ? QString() : rtf;
        m_grid->setTextMatrix(EditorPosition().currentQuestion, kNotesCol, notes);
    }
    accept();
}

void ShowNotesDialog(platform::GridModel& grid, QWidget* owner)
{
    frmNotes dlg(owner);
    dlg.PrepareNotes(grid);
    dlg.exec();
}
