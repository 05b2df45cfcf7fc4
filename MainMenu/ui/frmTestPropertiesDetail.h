#pragma once
// The test properties detail window: one page of test settings at a time, made
// through the table of detail pages, laid out around the page's frame, with the
// common OK (the page's check, then the properties dialog's Apply enabled) and Cancel.
#include "MainMenu/ui/TestDetailPage.h"

#include <QDialog>
#include <functional>

class QPushButton;
class VLTest;

class frmTestPropertiesDetail : public QDialog {
    Q_OBJECT
public:
    explicit frmTestPropertiesDetail(QWidget* parent = nullptr);
    ~frmTestPropertiesDetail() override;

    // What the properties dialog gives its pages: its type word, its "Forward Only"
    // box and its m_enableApply, run when a page's OK is accepted.
    void setTypeWord(const QString& word) { m_ctx.typeWord = word; }
    void setForwardOnly(QCheckBox* box) { m_ctx.forwardOnly = box; }
    void setEnableApply(std::function<void()> f) { m_enableApply = std::move(f); }

    // Keeps the test, the flag and the page, fills the page and lays the window out.
    // False when the program has no such page (nothing shown).
    bool Prepare_Form(int16_t page, VLTest* test, bool standalone);
    // The notification page only.
    void LoadScheduleNotificationOption(int16_t index);

    // Whether a page can be shown: registered, and its hosted controls present.
    static bool pageAvailable(int16_t page);
    // Puts pages 1, 2, 4, 8, 10 and 13 into the table of detail pages.
    static void registerPages();

    TestDetailPage* page() const { return m_page; }
    TestDetailContext& context() { return m_ctx; }
    QPushButton* cmdOK() const { return m_ok; }
    QPushButton* cmdCancel() const { return m_cancel; }

private:
    void okClicked();
    bool openNested(int16_t page, int16_t index);

    TestDetailContext m_ctx;
    TestDetailPage* m_page = nullptr;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    std::function<void()> m_enableApply;
};
