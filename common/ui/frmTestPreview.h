#pragma once
// "Format Output": builds a test, an answer key or study guides in its output box
// with the print-template engine, shows them for editing, and prints, previews or
// saves them. Callers make one public call (PrintTest, PrintStudyGuide or
// PrintStudyGuideEx) and show the window modally when it returned true.
//
//   frmTestPreview w(vldb);
//   w.setTestNumber(n);                    // optional: 0 draws one
//   if (w.PrintTest(testId, classId, 1)) w.exec();
//   int16_t used = w.getTestNumber();
#include "common/PrintEngine.h"

#include <QDialog>
#include <functional>
#include <memory>

class VLDatabase;
class QResizeEvent;
namespace rtf { class RichTextModel; }
namespace platform::ui { class CommandBar; class CommonDialog; class RichTextBox; class Tool; }

class frmTestPreview : public QDialog {
    Q_OBJECT
public:
    explicit frmTestPreview(VLDatabase& db, QWidget* parent = nullptr);
    ~frmTestPreview() override;

    // Page margins in inches.
    float g_leftMargin = 0.5f, g_rightMargin = 0.5f, g_topMargin = 0.5f, g_bottomMargin = 0.5f;

    void setTestNumber(int16_t number);
    int16_t getTestNumber() const;
    bool PrintTest(int32_t test_id, int32_t class_id, int mode);
    bool PrintStudyGuide(int32_t SummaryID, int mode, bool onlyMissed, bool onlyUserFeedback);
    bool PrintStudyGuideEx(const QString& SummaryIDList, int mode, bool onlyMissed, bool onlyUserFeedback, bool bPreview);
    void DirectPrint(bool bShowPrinter);
    // Saves the box as RTF under the name and closes the window ("export" is a keyword).
    void Export(const QString& strExportFileName);
    void FitWidthToMargins();

    void setCacheSession(const modCache::CacheSession& session) { m_engine->setCacheSession(session); }
    PrintEngine& engine() { return *m_engine; }
    rtf::RichTextModel& output();
    platform::ui::RichTextBox* rtbOutput() const { return m_rtbOutput; }
    platform::ui::CommandBar* commandBar() const { return ActiveBar21; }
    // How the window shows its modal windows (page setup, preview); tests drive them instead.
    std::function<void(QDialog&)> showModal = [](QDialog& d) { modalShow()(d); };
    // How callers show windows modally (the window itself, page setup, preview); tests replace it.
    static std::function<void(QDialog&)>& modalShow();

    static int twipsToPixels(int twips);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void toolClick(platform::ui::Tool* tool);
    void resetOutput();

    VLDatabase& m_db;
    std::unique_ptr<PrintEngine> m_engine;
    platform::ui::RichTextBox* m_rtbOutput = nullptr;
    platform::ui::CommandBar* ActiveBar21 = nullptr;
    platform::ui::CommonDialog* CommonDialog1 = nullptr;
    int m_toolbarSpace = 0;
    bool m_resizing = false;
    bool m_busy = false;
    bool m_unloaded = false;
    int32_t m_testId = 0, m_classId = 0;
    int m_mode = 1;
};
