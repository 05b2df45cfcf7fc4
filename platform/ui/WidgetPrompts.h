#pragma once
// The prompt service's dialogs: QMessageBox, QInputDialog, the wait cursor, the
// file, folder and printer dialogs and popup menus.
#include "platform/Prompt.h"

class QMenu;
class QAction;

namespace platform::ui {

class WidgetPrompts : public PromptService {
public:
    PromptReply ask(const PromptRequest& request) override;
    void setBusy(bool busy) override;

    // Installs one process-wide instance as the prompt service.
    static void install();

private:
    PromptReply messageBox(const PromptRequest& request);
    PromptReply inputBox(const PromptRequest& request);
    PromptReply fileDialog(const PromptRequest& request);
    PromptReply folderDialog(const PromptRequest& request);
    PromptReply printerDialog(const PromptRequest& request);
    PromptReply colorDialog(const PromptRequest& request);
    PromptReply popupMenu(const PromptRequest& request);
    int m_busy = 0;
};

// A window's own popup menu shown at the mouse through the prompt service; the
// chosen entry (by its object name) is triggered. Returns it, or nullptr.
QAction* PopupMenu(QMenu* menu, QObject* owner = nullptr);

} // namespace platform::ui
