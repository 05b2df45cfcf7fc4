#pragma once
// What the logs and locks panels share: the title, the grid MSFlexGrid1 with its
// selection and sort modes, select all and reload keys, the resizing, and the main
// window's progress display and status text.
#include "MainMenu/ui/VeltoraPanel.h"

#include <QList>
#include <QWidget>

class QLabel;
namespace platform::ui {
class FlexGrid;
}

class GridPanel : public QWidget, public VeltoraPanel, public VeltoraGridPanel {
    Q_OBJECT
public:
    GridPanel(const QString& title, QWidget* parent);

    QLabel* lblTitle = nullptr;
    platform::ui::FlexGrid* MSFlexGrid1 = nullptr;

    // "A" selects every row, "F5" reloads; other keys do nothing.
    void keyPress(const QVariant& key) override;
    void sort(int order) override;
    void setSelectGrid() override;
    void setSortGrid() override;
    void printReport(int) override {}
    // The rows are not tree nodes.
    bool deleteCurrentRecord() override { return false; }
    QVariant editCurrentTreeField(const QString&) override { return QVariant(); }

protected:
    void resizeEvent(QResizeEvent* e) override;
    void layoutGrid();
    // Writes the headers and widths, -1 keeping the default width.
    void setColumns(const QStringList& headers, const QList<int>& widths);
    // Fills the grid's last row and appends an empty one after it.
    void fillLastRowAndAppend(const QStringList& cells);
    // The main window's status text and progress display, when there is a main window.
    static void setStatusText(const QString& text);
    static void startPercent();
    static void showPercent(float percent);
    static void endPercent();
    int m_gridTop = 0;   // pixels

private:
    void onKeyUp(int& keyCode, int shift);
};
