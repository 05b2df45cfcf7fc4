#pragma once
// The locks panel: every lock with its holder, test and computer; a user with the
// right deletes stale locks.
#include "MainMenu/ui/GridPanel.h"

class QMenu;

class VTSVL_LOCKS : public GridPanel {
    Q_OBJECT
public:
    explicit VTSVL_LOCKS(QWidget* parent = nullptr);

    QMenu* mnuDel = nullptr;

    void loadData() override;
    bool Delete() override;

private:
    void onMouseUp(int button, int shift, float x, float y);
};
