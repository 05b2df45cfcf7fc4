#pragma once
// What the main window and the tree ask of the administration panel shown on the
// right of the tree, whichever it is. Every panel implements all of it, so a panel
// that lacks a member does not build. Members that only one kind of panel has
// (the help panel's pages, the test panel's scores ...) belong to that panel.
#include <QObject>
#include <QString>
#include <QVariant>

class VeltoraPanel {
public:
    virtual ~VeltoraPanel() = default;

    // The Print command (mode 0) and printing by node (1 preview, 2 print).
    virtual void printReport(int mode) = 0;
    // The keys of the Edit and grid commands: "A", "Z", "F5", "Del", or a key code
    // (Ctrl+Delete gives 46).
    virtual void keyPress(const QVariant& key) = 0;
    // 0 ascending, 1 descending.
    virtual void sort(int order) = 0;
    virtual void setSelectGrid() = 0;
    virtual void setSortGrid() = 0;
    // A node deleted or renamed in the tree while the panel is shown: its answer
    // (False, or an empty value, refuses).
    virtual bool deleteCurrentRecord() = 0;
    virtual QVariant editCurrentTreeField(const QString& newText) = 0;
    // The main window's shutdown, while the session is open: the panel stores what
    // it still holds.
    virtual void Terminate() {}

    // The panel behind an object the tree hands out, nullptr when it is none.
    static VeltoraPanel* of(QObject* object) { return dynamic_cast<VeltoraPanel*>(object); }
};

// The grid panels (logs, locks): refilled each time the main window shows them, and
// their delete of the selected rows (true also when nothing was to be done).
class VeltoraGridPanel {
public:
    virtual ~VeltoraGridPanel() = default;
    virtual void loadData() = 0;
    virtual bool Delete() = 0;

    static VeltoraGridPanel* of(QObject* object) { return dynamic_cast<VeltoraGridPanel*>(object); }
};
