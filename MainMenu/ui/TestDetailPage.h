#pragma once
// One page of the test properties detail window. Each page is a frame of its own,
// filled from the test the properties dialog edits and confirmed by the window's OK;
// pages change that test directly. The window makes its pages through the table
// below, so a page not in the program leaves its button unavailable.
#include <QFrame>
#include <QString>
#include <cstdint>
#include <functional>

class QCheckBox;
class VLTest;

struct TestDetailContext {
    VLTest* test = nullptr;            // the dialog's edited test
    bool standalone = false;           // the dialog's StandaloneMode when the page was prepared
    int16_t page = 0;                  // 1 to 15
    QString typeWord;                  // "Test" or "Survey" (the dialog's getTypeString)
    QCheckBox* forwardOnly = nullptr;  // the dialog's "Forward Only" box; null without a dialog
    QWidget* window = nullptr;         // the detail window: owner of messages and nested windows
    // Shows another detail window on that page over this one, modally (the eligibility
    // page opens the notification page so); true when its OK was accepted. The index
    // goes to LoadScheduleNotificationOption (0 a new notification).
    std::function<bool(int16_t page, int16_t notificationIndex)> openNested;
};

class TestDetailPage : public QFrame {
public:
    using QFrame::QFrame;
    // The page's loader.
    virtual void loadPage(TestDetailContext& ctx) = 0;
    // The page's OK; false keeps the window open (the page has shown its message).
    virtual bool acceptPage(TestDetailContext& ctx) = 0;
    // The heading label, or the page's main check box, whose caption titles the window.
    virtual QWidget* titleControl() = 0;
    // The notification page only: which schedule notification it edits (0 a new one).
    virtual void LoadScheduleNotificationOption(int16_t index) { (void)index; }
};

namespace TestDetailPages {
// Makes the frame of that page number, parented to the window.
using Maker = std::function<TestDetailPage*(int16_t page, QWidget* parent)>;
void registerPage(int16_t page, Maker maker);
bool has(int16_t page);
// nullptr when the page is not in the program.
TestDetailPage* make(int16_t page, QWidget* parent);
} // namespace TestDetailPages
