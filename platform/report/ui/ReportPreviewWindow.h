#pragma once
// The report's preview window: the pages as printed, with zoom, navigation,
// search, print, print setup, export and close, each shown or hidden by the
// preview options. It keeps its own copy of the pages, so it outlives the run
// that opened it without reading anything of it.
#include "platform/report/ReportEngine.h"

#include <QWidget>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPrintPreviewWidget;
class QPrinter;
class QToolBar;

namespace platform::report {

class ReportPreviewWindow : public QWidget {
    Q_OBJECT
public:
    ReportPreviewWindow(const Rendering& rendering, const PreviewOptions& options, const ExportOptions& exportOptions,
                        const PrinterChoice& printer, const QString& title, QWidget* parent = nullptr);
    ~ReportPreviewWindow() override;

    int pageCount() const;
    int currentPage() const;
    void setCurrentPage(int page);
    // Finds the text (without case) on the pages after the current one, then
    // from the first; true when found (that page becomes current).
    bool findText(const QString& text);
    // The text the last search found, marked on the pages.
    const QString& highlight() const { return m_highlight; }
    QAction* action(const QString& name) const;

private:
    void paintPages(QPrinter* printer);
    void updatePageLabel();
    void applyZoom(int index);
    void print();
    void printSetup();
    void exportReport();

    Rendering m_rendering;
    ExportOptions m_export;
    std::unique_ptr<QPrinter> m_printer;
    QToolBar* m_bar = nullptr;
    QPrintPreviewWidget* m_pages = nullptr;
    QComboBox* m_zoom = nullptr;
    QLineEdit* m_search = nullptr;
    QLabel* m_pageLabel = nullptr;
    QString m_highlight;
};

} // namespace platform::report
