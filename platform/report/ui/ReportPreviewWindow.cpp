/*
 * Shows a finished Rendering in a window with a toolbar for paging, zoom, search, printing and
 * export. The preview widget asks for its pages through paintRequested, and paintPages draws them
 * from the window's copy of the rendering, so zooming or searching never lays the report out
 * again. A search stores its text in m_highlight and has the preview redrawn, which marks the
 * matches. Printing and exporting work from the same copy but not from the preview's drawing, so
 * search marks stay out of them. Report errors in painting, printing and exporting end in a
 * message box.
 */
#include "platform/report/ui/ReportPreviewWindow.h"
#include "platform/report/ui/ReportWindows.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportPainter.h"
#include "platform/Prompt.h"
#include "platform/ui/CommonDialog.h"
#include "platform/ui/PrinterService.h"
#include "platform/VLError.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>

namespace platform::report {

namespace {

// The object name is the key by which action() finds the button later. Hidden buttons are created
// as well, so action() returns them too.
QAction* barAction(QToolBar* bar, const char* name, const QString& text, bool visible)
{
    QAction* a = bar->addAction(text);
    a->setObjectName(QLatin1String(name));
    a->setVisible(visible);
    return a;
}

void showError(const vb::VLError& e)
{
    platform::MsgBox(e.Description(), vb::vbExclamation);
}

} // namespace

// Builds the window in an order that matters: the printer exists before the preview widget that
// draws on it, and paintRequested is connected before updatePreview() asks for pages.
ReportPreviewWindow::ReportPreviewWindow(const Rendering& rendering, const PreviewOptions& options,
                                         const ExportOptions& exportOptions, const PrinterChoice& printer,
                                         const QString& title, QWidget* parent)
    : QWidget(parent, Qt::Window), m_rendering(rendering), m_export(exportOptions),
      m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("ReportPreview"));
    // Closing deletes the window, so it must be created with new, and a plain pointer to it is
    // invalid after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    PreparePrinter(*m_printer, printer);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_bar = new QToolBar(this);
    m_bar->setObjectName(QStringLiteral("tbrPreview"));
    layout->addWidget(m_bar);
    m_pages = new QPrintPreviewWidget(m_printer.get(), this);
    m_pages->setObjectName(QStringLiteral("pvwPages"));
    layout->addWidget(m_pages, 1);
    connect(m_pages, &QPrintPreviewWidget::paintRequested, this, &ReportPreviewWindow::paintPages);

    const bool nav = options.hasNavigationControls;
    connect(barAction(m_bar, "cmdFirstPage", tr("First Page"), nav), &QAction::triggered, this, [this] { setCurrentPage(1); });
    connect(barAction(m_bar, "cmdPreviousPage", tr("Previous Page"), nav), &QAction::triggered, this,
            [this] { setCurrentPage(currentPage() - 1); });
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("lblPage"));
    // A toolbar shows and hides an added widget through the action addWidget returns, so
    // visibility is set on that action and not on the label. The zoom box and the search field do
    // the same.
    m_bar->addWidget(m_pageLabel)->setVisible(nav);
    connect(barAction(m_bar, "cmdNextPage", tr("Next Page"), nav), &QAction::triggered, this,
            [this] { setCurrentPage(currentPage() + 1); });
    connect(barAction(m_bar, "cmdLastPage", tr("Last Page"), nav), &QAction::triggered, this, [this] { setCurrentPage(pageCount()); });
    m_bar->addSeparator();

    m_zoom = new QComboBox(this);
    m_zoom->setObjectName(QStringLiteral("cboZoom"));
    m_zoom->addItems({tr("Page Width"), tr("Whole Page"), QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%"),
                      QStringLiteral("150%"), QStringLiteral("200%")});
    m_bar->addWidget(m_zoom)->setVisible(options.hasZoomControl);
    // Connected after the items are added, because adding the first one already changes the index
    // and would call applyZoom too early. The constructor applies the matching "Page Width" itself
    // at the end.
    connect(m_zoom, &QComboBox::currentIndexChanged, this, &ReportPreviewWindow::applyZoom);

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("txtSearch"));
    m_search->setPlaceholderText(tr("Search"));
    m_search->setMaximumWidth(200);
    m_bar->addWidget(m_search)->setVisible(options.hasSearchButton);
    QAction* search = barAction(m_bar, "cmdSearch", tr("Find"), options.hasSearchButton);
    // Shared by the button and the Enter key. The empty text is kept out here because findText
    // would match it in the first text item it meets.
    const auto find = [this] {
        if (!m_search->text().isEmpty() && !findText(m_search->text()))
            platform::MsgBox(tr("The text \"%1\" was not found in the report.").arg(m_search->text()), vb::vbInformation);
    };
    connect(search, &QAction::triggered, this, find);
    connect(m_search, &QLineEdit::returnPressed, this, find);
    m_bar->addSeparator();

    connect(barAction(m_bar, "cmdPrint", tr("Print"), options.hasPrintButton), &QAction::triggered, this, &ReportPreviewWindow::print);
    connect(barAction(m_bar, "cmdPrintSetup", tr("Print Setup"), options.hasPrintSetupButton), &QAction::triggered, this,
            &ReportPreviewWindow::printSetup);
    connect(barAction(m_bar, "cmdExport", tr("Export"), options.hasExportButton), &QAction::triggered, this,
            &ReportPreviewWindow::exportReport);
    // Draws the stored pages again; the data is not read anew.
    connect(barAction(m_bar, "cmdRefresh", tr("Refresh"), options.hasRefreshButton), &QAction::triggered, m_pages,
            &QPrintPreviewWidget::updatePreview);
    m_bar->addSeparator();
    connect(barAction(m_bar, "cmdClose", tr("Close"), options.hasCloseButton), &QAction::triggered, this, &QWidget::close);

    connect(m_pages, &QPrintPreviewWidget::previewChanged, this, &ReportPreviewWindow::updatePageLabel);
    resize(900, 1000);
    m_pages->updatePreview();
    m_pages->fitToWidth();
    updatePageLabel();
}

// Defined here because QPrinter is only declared in the header, and unique_ptr needs the complete
// type to delete it.
ReportPreviewWindow::~ReportPreviewWindow() = default;

void ReportPreviewWindow::paintPages(QPrinter* printer)
{
    try {
        // Item positions count from the paper's corner with the margins already in them, so the
        // printer must not add an offset of its own.
        printer->setFullPage(true);
        PaintPages(*printer, m_rendering, m_highlight);
    } catch (const vb::VLError& e) {
        // Qt calls this through a signal, and an exception must not travel back through Qt's code.
        showError(e);
    }
}

int ReportPreviewWindow::pageCount() const { return int(m_rendering.pages.size()); }
int ReportPreviewWindow::currentPage() const { return m_pages->currentPage(); }

void ReportPreviewWindow::setCurrentPage(int page)
{
    // The inner max keeps the upper limit at 1 for a report without pages; std::clamp is undefined
    // when the upper limit is below the lower.
    m_pages->setCurrentPage(std::clamp(page, 1, std::max(1, pageCount())));
    updatePageLabel();
}

void ReportPreviewWindow::updatePageLabel()
{
    m_pageLabel->setText(tr("%1 of %2").arg(currentPage()).arg(pageCount()));
}

// Looks within single text items, so a phrase split over two items is not found. When nothing
// matches, the page and the earlier highlight stay as they were.
bool ReportPreviewWindow::findText(const QString& text)
{
    const int n = pageCount();
    const int start = currentPage();
    for (int step = 1; step <= n; ++step) {
        // Starts after the current page and wraps round. From page 3 of 5 the order is 4, 5, 1, 2,
        // 3, so repeating a search moves on, and the current page comes last. Without pages the
        // loop does not run, which also avoids a remainder by zero.
        const int page = (start - 1 + step) % n + 1;
        for (const PageItem& item : m_rendering.pages[page - 1].items)
            if (item.kind == PageItem::Text && item.text.contains(text, Qt::CaseInsensitive)) {
                // Going on to the next match of the same text needs no redraw, as the marks are on
                // all pages already.
                if (m_highlight != text) {
                    m_highlight = text;
                    m_pages->updatePreview();
                }
                setCurrentPage(page);
                return true;
            }
    }
    return false;
}

// Returns null when no button has that name.
QAction* ReportPreviewWindow::action(const QString& name) const { return m_bar->findChild<QAction*>(name); }

void ReportPreviewWindow::applyZoom(int index)
{
    switch (index) {
    case 0: m_pages->fitToWidth(); break;
    case 1: m_pages->fitInView(); break;
    default: {
        // Belongs to the entries after the first two of the zoom box, in the same order: index 4
        // is "100%" and gives factors[2], which is 1.0. A new percentage has to be added in both
        // places, and the clamp limit raised.
        static const double factors[] = {0.5, 0.75, 1.0, 1.5, 2.0};
        m_pages->setZoomFactor(factors[std::clamp(index - 2, 0, 4)]);
    }
    }
}

void ReportPreviewWindow::print()
{
    try {
        // The printer dialog of the prompt service: printer, copies and pages.
        const int pages = pageCount();
        platform::ui::CommonDialog dialog(this, QStringLiteral("dlgPrint"));
        dialog.setMin(1);
        dialog.setMax(pages);
        dialog.setFromPage(1);
        dialog.setToPage(pages);
        dialog.setCopies(1);
        if (!dialog.ShowPrinter())
            return;
        // A printer of its own for this job, so the choices made in the dialog do not alter the
        // one the preview draws on.
        QPrinter printer(QPrinter::HighResolution);
        if (!PreparePrinter(printer, PrinterChoice{QString(), dialog.PrinterName(), QString()}))
            RaiseReport(ErrPrint, QStringLiteral("No printer is installed."));
        printer.setCopyCount(std::max(1, dialog.Copies()));
        const int from = std::clamp(dialog.FromPage(), 1, std::max(1, pages));
        // An end page below 1 means the last page, and an end before the start is raised to it.
        // With 10 pages, 3 to 0 prints 3 to 10, and 5 to 2 prints page 5 alone.
        const int to = std::clamp(dialog.ToPage() < 1 ? pages : dialog.ToPage(), from, std::max(1, pages));
        Rendering chosen = m_rendering;
        // Pages 3 to 5 become mid(2, 3). For a report without pages both limits are 1 and mid
        // gives an empty list.
        chosen.pages = m_rendering.pages.mid(from - 1, to - from + 1);
        PrintRendering(printer, chosen, windowTitle());
    } catch (const vb::VLError& e) {
        showError(e);
    }
}

void ReportPreviewWindow::printSetup()
{
    QPageSetupDialog dialog(m_printer.get(), this);
    dialog.setObjectName(QStringLiteral("dlgPrintSetup"));
    dialog.exec();
}

void ReportPreviewWindow::exportReport()
{
    try {
        ExportOptions options = m_export;
        if (!AskExport(options))
            return;
        ExportRendering(m_rendering, options.formatType, options.diskFileName);
        // Reached only after an export that raised nothing, so a cancelled or failed one leaves
        // the remembered options as they were.
        m_export = options;
    } catch (const vb::VLError& e) {
        showError(e);
    }
}

} // namespace platform::report
