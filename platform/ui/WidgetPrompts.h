#pragma once
// The prompt service's dialogs: QMessageBox, QInputDialog and the wait cursor.
#include "platform/Prompt.h"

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
    int m_busy = 0;
};

} // namespace platform::ui
