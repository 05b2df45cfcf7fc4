/*
 * Lists log entries for the time range picked in a combo box and deletes the selected ones.
 * loadData builds the condition from the combo box, fills the grid in a first pass and colours the
 * rows in a second, using the entry type and id kept in two zero-width columns. Delete collects
 * the ids from the second of these, runs the statements LogsModel makes of them and then takes the
 * rows out of the grid itself, without a reload. Both columns must therefore stay at positions 7
 * and 8.
 */
#include "MainMenu/ui/VTSVL_LOGS.h"

#include "MainMenu/CSession.h"
#include "MainMenu/LogsModel.h"
#include "MainMenu/ui/Module1Ui.h"
#include "platform/Prompt.h"
#include "platform/VB.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"

#include <QComboBox>
#include <QLabel>

using platform::ui::FlexGrid;

namespace {
constexpr int kCols = 9;
}

VTSVL_LOGS::VTSVL_LOGS(QWidget* parent) : GridPanel(QStringLiteral("Logs"), parent)
{
    setObjectName(QStringLiteral("ucLogs"));
    cbTimeRange = new QComboBox(this);
    cbTimeRange->setObjectName(QStringLiteral("cbTimeRange"));
    cbTimeRange->addItems(LogsModel::TimeRanges());
    cbTimeRange->setCurrentIndex(LogsModel::kSinceYesterday);
    cbTimeRange->adjustSize();
    cbTimeRange->move(lblTitle->geometry().right() + 24, lblTitle->geometry().center().y() - cbTimeRange->height() / 2);
    MSFlexGrid1->setCols(kCols);
    MSFlexGrid1->setFixedCols(1);
    // QComboBox emits activated for a choice by the user, even of the entry already shown, and not
    // for setCurrentIndex. Picking the same range again therefore refreshes the list.
    connect(cbTimeRange, &QComboBox::activated, this, [this](int) {
        if (isVisible())
            loadData();
    });
}

void VTSVL_LOGS::loadData()
{
    FlexGrid* g = MSFlexGrid1;
    repaint();
    // Drawing stays off while rows are filled and coloured, so each way out of this method has to
    // switch it on again.
    g->setRedraw(false);
    g->setRows(2);
    g->Clear();
    platform::Hourglass busy;
    setColumns({QStringLiteral("*"), QStringLiteral("Date"), QStringLiteral("Time"), QStringLiteral("Who"),
                QStringLiteral("What"), QStringLiteral("   "), QStringLiteral("Where"), QString(), QString()},
               {250, -1, 1000, -1, 2000, 1750, -1, 0, 0});
    CDAC_ADO& db = Session().vldb()->Database();
    const QString condition = LogsModel::TimeCondition(db, cbTimeRange->currentIndex(), CurrentUser().ID, vb::Now().date());
    auto rs = db.RunSQLReturnRS(LogsModel::ListSQL(condition), platform::db::adOpenStatic, platform::db::adLockReadOnly);
    startPercent();
    if (rs->Eof()) {
        rs->Close();
        g->setRedraw(true);
        endPercent();
        return;
    }
    const int count = rs->RecordCount();
    int position = 0;
    for (; !rs->Eof(); rs->MoveNext()) {
        const LogsModel::Row row{rs->value(QStringLiteral("log_time")),    rs->value(QStringLiteral("ta_last")),
                                 rs->value(QStringLiteral("ta_username")), rs->value(QStringLiteral("log_type_text")),
                                 rs->value(QStringLiteral("log_message")), rs->value(QStringLiteral("log_where")),
                                 rs->value(QStringLiteral("log_type")),    rs->value(QStringLiteral("log_id"))};
        const QStringList cells = LogsModel::Cells(row);
        fillLastRowAndAppend(cells);
        ++position;
        if (count > 0)
            showPercent(float(position) / float(count) * 25.0f);
    }
    rs->Close();
    // Drops the spare row left after the last record, but keeps at least one row below the header.
    if (g->Rows() > 2)
        g->setRows(g->Rows() - 1);
    const int rows = g->Rows();
    // With flexFillRepeat one colour assignment covers the whole selection, here columns 1 to 8 of
    // a row. The style goes back to single after the loop, or later cell changes would spread too.
    g->setFillStyle(FlexGrid::flexFillRepeat);
    for (int r = 1; r < rows; ++r) {
        if (const auto colour = LogsModel::RowColour(g->TextMatrix(r, 7).toInt())) {
            g->setRow(r);
            g->setCol(1);
            g->setRowSel(r);
            g->setColSel(kCols - 1);
            g->setCellForeColor(*colour);
        }
        // Reading takes the bar to 25 percent and colouring the rest of the way. With 4 records,
        // the second one read shows 12.5; then, with 5 rows, row 2 shows 2 / 5 * 75 + 25 = 55.
        showPercent(float(r) / float(rows) * 75.0f + 25.0f);
    }
    g->setFillStyle(FlexGrid::flexFillSingle);
    g->setRow(1);
    g->setCol(1);
    repaint();
    g->setRedraw(true);
    endPercent();
    setStatusText(QStringLiteral("Log Entries: ") + QString::number(g->Rows() - 1));
    setSelectGrid();
}

bool VTSVL_LOGS::Delete()
{
    FlexGrid* g = MSFlexGrid1;
    // Tested before the permission, so a user without a row selection gets no message.
    if (g->Col() == g->ColSel())
        return true;
    if (!CurrentUser().canDeleteLogs) {
        platform::MsgBox(QStringLiteral("You do not have sufficient permissions to delete Logs records"), vb::vbExclamation);
        return false;
    }
    if (platform::MsgBox(QStringLiteral("Are you sure you want to delete the selected records?"), vb::vbYesNo | vb::vbQuestion)
        != vb::vbYes)
        return true;
    const int first = std::min(g->Row(), g->RowSel());
    const int last = std::max(g->Row(), g->RowSel());
    // The deletion is logged before anything goes.
    Session().Log(QString::number(last - first + 1) + QStringLiteral(" records"), 73, CurrentUser().ID);
    // The ids are gathered before any row goes, because removing rows shifts the others. Rows
    // without a numeric id are left out.
    QList<qint64> ids;
    for (int r = first; r <= last; ++r) {
        bool ok = false;
        const qint64 id = g->TextMatrix(r, 8).toLongLong(&ok);
        if (ok)
            ids << id;
    }
    VLDatabase& vldb = *Session().vldb();
    for (const QString& sql : LogsModel::DeleteStatements(ids))
        vldb.ExecuteSQL(sql);
    // Rows move up after each removal, so the same index is removed again and again. With records
    // in rows 1 to 3 all selected, two are removed and the third is only blanked, as the grid
    // keeps one data row.
    for (int i = 0; i < last - first + 1; ++i) {
        if (g->Rows() < 3) {
            for (int c = 0; c < g->Cols(); ++c)
                g->setTextMatrix(1, c, QString());
        } else {
            g->RemoveItem(first);
        }
    }
    setStatusText(QStringLiteral("Log Entries: ") + QString::number(g->Rows() - 1));
    // Row may now lie past the shortened grid; the selection then ends on the last row.
    g->setRowSel(g->Row() < g->Rows() ? g->Row() : g->Rows() - 1);
    return true;
}
