/*
 * Holds a title and a grid in one panel: the constructor builds both and records where the grid
 * starts, and each resize stretches the grid below that line. Select-all, sorting and the two
 * selection modes work through the grid's current cell and selection, so the order in which these
 * are set matters. Status and progress are passed to the main window.
 */
#include "MainMenu/ui/GridPanel.h"

#include "MainMenu/ui/frmTreeview.h"
#include "platform/ui/FlexGrid.h"

#include <QLabel>

using platform::ui::FlexGrid;

GridPanel::GridPanel(const QString& title, QWidget* parent) : QWidget(parent)
{
    lblTitle = new QLabel(title, this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(24);
    lblTitle->setFont(f);
    lblTitle->adjustSize();
    lblTitle->move(8, 4);
    MSFlexGrid1 = new FlexGrid(this, QStringLiteral("MSFlexGrid1"));
    m_gridTop = lblTitle->geometry().bottom() + 40;
    connect(MSFlexGrid1, &FlexGrid::KeyUp, this, &GridPanel::onKeyUp);
}

void GridPanel::onKeyUp(int& keyCode, int shift)
{
    Q_UNUSED(shift);
    if (keyCode == 46)
        Delete();
}

void GridPanel::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    layoutGrid();
}

void GridPanel::layoutGrid()
{
    const int h = height() - m_gridTop;
    // A panel no taller than the title area would give zero or a negative height; the grid then
    // keeps the height it has.
    MSFlexGrid1->setGeometry(0, m_gridTop, width(), h > 0 ? h : MSFlexGrid1->height());
}

void GridPanel::setColumns(const QStringList& headers, const QList<int>& widths)
{
    for (int c = 0; c < headers.size() && c < MSFlexGrid1->Cols(); ++c) {
        MSFlexGrid1->setTextMatrix(0, c, headers[c]);
        // The list of widths may be shorter than the headers; a missing one becomes -1.
        MSFlexGrid1->setColWidth(c, widths.value(c, -1));
    }
}

void GridPanel::fillLastRowAndAppend(const QStringList& cells)
{
    const int r = MSFlexGrid1->Rows() - 1;
    for (int c = 0; c < cells.size() && c < MSFlexGrid1->Cols(); ++c)
        MSFlexGrid1->setTextMatrix(r, c, cells[c]);
    // r is the last index, so r + 2 rows is one more than before: with 5 rows, r is 4 and the grid
    // grows to 6.
    MSFlexGrid1->setRows(r + 2);
}

void GridPanel::keyPress(const QVariant& key)
{
    const QString k = key.toString();
    if (k == QLatin1String("A")) {
        FlexGrid* g = MSFlexGrid1;
        if (g->Rows() < 2)
            return;
        // The selection starts at the last cell and is then extended back to (1, 1), which leaves
        // out row 0 and column 0. The current cell comes first because moving it resets the
        // selection.
        g->setRow(g->Rows() - 1);
        g->setCol(g->Cols() - 1);
        g->setRowSel(1);
        g->setColSel(1);
    } else if (k == QLatin1String("F5")) {
        loadData();
    }
}

void GridPanel::setSelectGrid()
{
    MSFlexGrid1->setMergeCells(FlexGrid::flexMergeNever);
    MSFlexGrid1->setSelectionMode(FlexGrid::flexSelectionByRow);
    // Whole rows are what shows as selected, so they are what a delete takes.
    if (MSFlexGrid1->Rows() > 1 && MSFlexGrid1->Cols() > 1)
        MSFlexGrid1->setColSel(MSFlexGrid1->Cols() - 1);
    MSFlexGrid1->viewport()->update();
}

void GridPanel::setSortGrid()
{
    MSFlexGrid1->setSelectionMode(FlexGrid::flexSelectionByColumn);
    MSFlexGrid1->setMergeCells(FlexGrid::flexMergeRestrictColumns);
    MSFlexGrid1->setMergeCol(0, true);
    MSFlexGrid1->setMergeCol(6, true);
    MSFlexGrid1->viewport()->update();
}

void GridPanel::sort(int order)
{
    FlexGrid* g = MSFlexGrid1;
    // Starting at 1 leaves column 0 with the merging setSortGrid gave it; of the others, only the
    // sorted column merges.
    for (int c = 1; c < g->Cols(); ++c)
        g->setMergeCol(c, false);
    g->setMergeCol(g->Col(), true);
    // Every row, by the current column.
    g->setRowSel(g->Row());
    g->setColSel(g->Col());
    g->setSort(order == 0 ? FlexGrid::flexSortStringAscending : FlexGrid::flexSortStringDescending);
    g->viewport()->update();
}

void GridPanel::setStatusText(const QString& text)
{
    if (frmTreeview* w = frmTreeview::current())
        w->showStatus(text, 0);
}

void GridPanel::startPercent()
{
    if (frmTreeview* w = frmTreeview::current())
        w->startPercent();
}

void GridPanel::showPercent(float percent)
{
    if (frmTreeview* w = frmTreeview::current())
        w->showPercent(percent);
}

void GridPanel::endPercent()
{
    if (frmTreeview* w = frmTreeview::current())
        w->endPercent();
}
