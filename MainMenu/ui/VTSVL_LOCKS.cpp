/*
 * Fills a grid with the result of a lock query and deletes the locks whose rows are selected.
 * loadData turns each record into cells through LocksModel and leaves the lock id in the
 * zero-width last column, where Delete reads it back. A right click first selects the row under
 * the mouse, then offers the menu entry that calls Delete. Delete works on the range between Row
 * and RowSel and reloads the grid afterwards, so the grid's selection and hidden ids are the state
 * these methods share.
 */
#include "MainMenu/ui/VTSVL_LOCKS.h"

#include "MainMenu/CSession.h"
#include "MainMenu/LogsModel.h"
#include "MainMenu/ui/Module1Ui.h"
#include "platform/Prompt.h"
#include "platform/VLError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/WidgetPrompts.h"

#include <QAction>
#include <QMenu>

using platform::ui::FlexGrid;

namespace {
constexpr int kCols = 8;
}

VTSVL_LOCKS::VTSVL_LOCKS(QWidget* parent) : GridPanel(QStringLiteral("Locks"), parent)
{
    setObjectName(QStringLiteral("ucLocks"));
    MSFlexGrid1->setCols(kCols);
    MSFlexGrid1->setFixedCols(1);
    mnuDel = new QMenu(QStringLiteral("Delete"), this);
    mnuDel->setObjectName(QStringLiteral("mnuDel"));
    QAction* row = mnuDel->addAction(QStringLiteral("Delete Lock"));
    row->setObjectName(QStringLiteral("mnuDelRow"));
    connect(row, &QAction::triggered, this, [this] { Delete(); });
    connect(MSFlexGrid1, &FlexGrid::DblClick, this, [this] { sort(0); });
    connect(MSFlexGrid1, &FlexGrid::MouseUp, this, &VTSVL_LOCKS::onMouseUp);
}

void VTSVL_LOCKS::onMouseUp(int button, int shift, float x, float y)
{
    Q_UNUSED(shift);
    Q_UNUSED(x);
    Q_UNUSED(y);
    if (button != 2)
        return;
    FlexGrid* g = MSFlexGrid1;
    const int row = g->MouseRow();
    // A right click narrows the selection to the row under the mouse; outside the data rows the
    // old selection stays. Spanning columns 1 to 7 makes Col differ from ColSel, which Delete
    // requires.
    if (row >= 1 && row < g->Rows()) {
        g->setRow(row);
        g->setCol(1);
        g->setRowSel(row);
        g->setColSel(g->Cols() - 1);
    }
    if (CurrentUser().canDeleteLocks)
        platform::ui::PopupMenu(mnuDel, this);
}

void VTSVL_LOCKS::loadData()
{
    FlexGrid* g = MSFlexGrid1;
    g->Clear();
    repaint();
    g->setRows(2);
    const int sixth = platform::ui::PixelsToTwips(g->width()) / 6;
    // The last column has width 0: the user does not see it, but Delete takes the lock id from it.
    setColumns({QStringLiteral("*"), QStringLiteral("Date"), QStringLiteral("Time"), QStringLiteral("Who"),
                QStringLiteral("What"), QString(), QStringLiteral("Where"), QString()},
               {250, -1, -1, sixth, sixth, -1, -1, 0});
    auto rs = Session().vldb()->Database().RunSQLReturnRS(LocksModel::ListSQL(), platform::db::adOpenStatic,
                                                          platform::db::adLockReadOnly);
    if (rs->Eof()) {
        rs->Close();
        return;
    }
    startPercent();
    const int count = rs->RecordCount();
    int done = 0;
    for (; !rs->Eof(); rs->MoveNext()) {
        if (count > 0)
            showPercent(float(done) / float(count) * 100.0f);
        const LocksModel::Row row{rs->value(QStringLiteral("lk_creation_time")), rs->value(QStringLiteral("lk_id")),
                                  rs->value(QStringLiteral("lk_action")),        rs->value(QStringLiteral("lk_location")),
                                  rs->value(QStringLiteral("ta_last")),          rs->value(QStringLiteral("ta_first")),
                                  rs->value(QStringLiteral("tst_name"))};
        const QStringList cells = LocksModel::Cells(row);
        fillLastRowAndAppend(cells);
        ++done;
    }
    // Each record leaves a fresh empty row behind it. Three locks take the grid from 2 rows to 5;
    // dropping the spare one gives 4 with the header, and a status count of 3.
    g->setRows(g->Rows() - 1);
    rs->Close();
    endPercent();
    g->setRow(1);
    g->setCol(1);
    repaint();
    setStatusText(QStringLiteral("Lock Entries: ") + QString::number(g->Rows() - 1));
    setSelectGrid();
}

bool VTSVL_LOCKS::Delete()
{
    if (!CurrentUser().canDeleteLocks) {
        platform::MsgBox(QStringLiteral("You do not have sufficient permissions to delete Locks."), vb::vbCritical);
        return false;
    }
    FlexGrid* g = MSFlexGrid1;
    // A selection within one column does not count as selected rows, so nothing is asked or
    // deleted and the result is still true.
    if (g->Col() == g->ColSel())
        return true;
    if (platform::MsgBox(QStringLiteral("Removing a valid Lock may cause undesirable effects. \nAre you sure you want to "
                                        "delete the selected locks?"),
                         vb::vbYesNo | vb::vbQuestion, QStringLiteral("Delete Locks"))
        != vb::vbYes)
        return true;
    try {
        const int from = std::max(g->Row(), g->RowSel());
        const int to = std::min(g->Row(), g->RowSel());
        VLDatabase& vldb = *Session().vldb();
        // Going from the bottom up keeps the numbers of the rows still to be visited valid when
        // RemoveItem closes a gap.
        for (int r = from; r >= to; --r) {
            bool ok = false;
            const qint64 id = g->TextMatrix(r, 7).toLongLong(&ok);
            // The placeholder row of an empty grid has no id to parse and is passed over without
            // any SQL.
            if (!ok)
                continue;
            vldb.ExecuteSQL(QStringLiteral("delete from locks where lk_id = ") + QString::number(id));
            // Clearing wipes the headings as well; loadData below puts them back.
            if (r < 2)
                g->Clear();
            else
                g->RemoveItem(r);
        }
        loadData();
        // Collapses the selection, so that a second Delete stops at the test of Col against
        // ColSel.
        g->setRowSel(g->Row());
        g->setCol(g->ColSel());
        Session().Log(QString(), 83, CurrentUser().ID);
        return true;
    } catch (const vb::VLError& e) {
        platform::MsgBox(QStringLiteral("An error has occurred while deleting the Lock records. The text of the error is:  \n")
                             + e.Description(),
                         vb::vbCritical);
        return false;
    }
}
