#pragma once
// The logs panel: the activity log for a chosen time range, newest first, coloured
// by type; a user with the right deletes selected entries.
#include "MainMenu/ui/GridPanel.h"

class QComboBox;

class VTSVL_LOGS : public GridPanel {
    Q_OBJECT
public:
    explicit VTSVL_LOGS(QWidget* parent = nullptr);

    QComboBox* cbTimeRange = nullptr;

    void loadData() override;
    bool Delete() override;
};
