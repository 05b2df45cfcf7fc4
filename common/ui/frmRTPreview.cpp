/*
 * Breaks a rich-text box into pages using the printer's metrics, shows one page at a time at five
 * sizes and prints a range of pages. Prepare must run first: it stores the box and margins, counts
 * the pages and draws page 1. Character positions link the pages, since formatPage returns where
 * the next one starts, and a page is reached by laying out those before it. A page change redraws
 * the five pictures through renderPage, while a zoom change just shows another of them through
 * showLevel. The box is borrowed and must outlive the dialog.
 */
#include "common/ui/frmRTPreview.h"
#include "platform/Prompt.h"
#include "platform/VLError.h"
#include "platform/rtf/RichTextModel.h"
#include "platform/ui/CommandBar.h"
#include "platform/ui/CommonDialog.h"
#include "platform/ui/PrinterService.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <cmath>

using platform::ui::Band;
using platform::ui::CommandBar;
using platform::ui::Printer;
using platform::ui::Tool;

namespace {
// Index i here, in kZoomFactor and in m_pics belongs to zoom level i + 1, so level 1 is the
// largest and level 5 the smallest.
const char* const kZoomEntries[] = {"150", "100", "75", "50", "25"};
const double kZoomFactor[] = {std::sqrt(1.5), 1.0, 0.75, 0.5, 0.25};
} // namespace

// A twip is 1/1440 inch, so a 96 dpi screen gives 15 twips per pixel. 96 is also assumed when
// there is no screen or its dpi is not positive.
double frmRTPreview::screenTwipsPerPixel()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    const double dpi = s ? s->logicalDotsPerInchX() : 96.0;
    return 1440.0 / (dpi > 0 ? dpi : 96.0);
}

frmRTPreview::frmRTPreview(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRTPreview"));
    setWindowTitle(QStringLiteral("Print preview"));
    ActiveBar21 = new CommandBar(this, QStringLiteral("ActiveBar21"));
    CommonDialog1 = new platform::ui::CommonDialog(this, QStringLiteral("CommonDialog1"));
    Band* band = ActiveBar21->Bands().Add(QStringLiteral("mainBand"));
    band->setDockingArea(Band::ddDATop);
    band->setCloseButton(false);
    struct T { const char* name; const char* caption; int kind; };
    const T tools[] = {
        {"zoomOut", "Zoom Out", Tool::ddTTButton},         {"zoomIn", "Zoom In", Tool::ddTTButton},
        {"zoomScale", "", Tool::ddTTCombobox},              {"lblPercent", "%", Tool::ddTTLabel},
        {"prevPage", "Previous Page", Tool::ddTTButton},    {"nextPage", "Next Page", Tool::ddTTButton},
        {"pageNo", "", Tool::ddTTCombobox},                 {"lblTotalPages", "", Tool::ddTTLabel},
        {"print", "Print", Tool::ddTTButton},              {"Close", "Close", Tool::ddTTButton},
    };
    int id = 1;
    for (const T& t : tools) {
        Tool* tool = ActiveBar21->Tools().Add(id++, QString::fromLatin1(t.name));
        tool->setControlType(t.kind);
        tool->setCaption(QString::fromLatin1(t.caption));
        if (t.kind == Tool::ddTTCombobox) {
            tool->setWidth(900);
            tool->setCBEditable(false);
        }
        band->Tools().Add(tool);
    }
    Tool* zoom = ActiveBar21->Tools().Item(QStringLiteral("zoomScale"));
    for (const char* e : kZoomEntries)
        zoom->CBAddItem(QString::fromLatin1(e));
    // The menus hold the same tools.
    Band* menu = ActiveBar21->Bands().Add(QStringLiteral("menuBar"));
    menu->setType(Band::ddBTMenuBar);
    struct M { const char* band; const char* caption; std::initializer_list<const char*> tools; };
    for (const M& m : {M{"mnuFile", "&File", {"print", "Close"}}, M{"mnuView", "&View", {"zoomOut", "zoomIn", "prevPage", "nextPage"}}}) {
        Band* sub = ActiveBar21->Bands().Add(QString::fromLatin1(m.band));
        sub->setType(Band::ddBTPopup);
        for (const char* n : m.tools)
            sub->Tools().Add(ActiveBar21->Tools().Item(QString::fromLatin1(n)));
        // Ids go on from the toolbar's, so openers and tools share one sequence without repeats.
        Tool* opener = ActiveBar21->Tools().Add(id++, QString::fromLatin1(m.band));
        opener->setCaption(QString::fromLatin1(m.caption));
        opener->setSubBand(QString::fromLatin1(m.band));
        menu->Tools().Add(opener);
    }
    connect(ActiveBar21, &CommandBar::ToolClick, this, &frmRTPreview::toolClick);
    connect(ActiveBar21, &CommandBar::ComboSelChange, this, &frmRTPreview::comboChange);
    connect(ActiveBar21, &CommandBar::Resize, this, &frmRTPreview::placeViewport);

    PicZ = new QWidget(this);
    PicZ->setObjectName(QStringLiteral("PicZ"));
    PicZ->setAutoFillBackground(true);
    QPalette pal = PicZ->palette();
    pal.setColor(QPalette::Window, Qt::gray);
    PicZ->setPalette(pal);
    for (int i = 0; i < 5; ++i) {
        m_pics[size_t(i)] = new QLabel(PicZ);
        m_pics[size_t(i)]->setObjectName(QStringLiteral("Pic%1").arg(i + 1));
        m_pics[size_t(i)]->setScaledContents(false);
        m_pics[size_t(i)]->hide();
    }
    VScroll1 = new QScrollBar(Qt::Vertical, this);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    HScroll1 = new QScrollBar(Qt::Horizontal, this);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    connect(VScroll1, &QScrollBar::valueChanged, this, &frmRTPreview::scrollMoved);
    connect(HScroll1, &QScrollBar::valueChanged, this, &frmRTPreview::scrollMoved);
    resize(900, 700);
    setWindowState(Qt::WindowMaximized);
    layoutChildren();
}

frmRTPreview::~frmRTPreview()
{
    // PrintPreviewPage leaves its run of FormatRange calls open, so the last one is ended here.
    // Without Prepare there is no box and nothing to end.
    if (m_rtb)
        m_rtb->FormatRangeDone();
}

void frmRTPreview::layoutChildren()
{
    ActiveBar21->RecalcLayout();
    placeViewport();
}

void frmRTPreview::placeViewport()
{
    // The bar's Resize signal is connected before these widgets are created, so a call can arrive
    // while they are still null.
    if (!PicZ || !VScroll1 || !HScroll1)
        return;
    const QRect free = ActiveBar21->clientRect();
    const int sb = 16;
    // The scroll bars keep their 16 pixel strips even when there is nothing to scroll, so the
    // viewport size does not depend on the zoom level.
    PicZ->setGeometry(free.left(), free.top(), std::max(0, free.width() - sb), std::max(0, free.height() - sb));
    VScroll1->setGeometry(PicZ->geometry().right() + 1, free.top(), sb, PicZ->height());
    HScroll1->setGeometry(free.left(), PicZ->geometry().bottom() + 1, PicZ->width(), sb);
}

void frmRTPreview::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // Errors while arranging are of no consequence.
    layoutChildren();
    // Before Prepare there is no page to show. Afterwards the scroll ranges depend on the viewport
    // and are computed anew, which also returns the view to the top left.
    if (m_pages > 0)
        showLevel(m_level);
}

// With 12240 twips printable and two half-inch margins this gives 12240 - 1440 = 10800.
int frmRTPreview::DocWYSIWYG()
{
    Printer& p = Printer::instance();
    return p.ScaleWidth() - int(std::lround((m_left + m_right) * 1440));
}

// Sizes are in twips. m_pageW and m_pageH must be set beforehand, by PageCtnProc for the preview
// or by DocPrintProc for the printer.
int frmRTPreview::formatPage(QPainter* painter, QPaintDevice* target, int from)
{
    // With one-inch margins on a page 12240 twips wide, the text starts at 1440 and is 9360 wide.
    const QRect textRect(int(std::lround(m_left * 1440)), int(std::lround(m_top * 1440)),
                         m_pageW - int(std::lround((m_left + m_right) * 1440)), m_pageH - int(std::lround((m_top + m_bottom) * 1440)));
    return m_rtb->FormatRange(painter, target, from, -1, textRect, QRect(0, 0, m_pageW, m_pageH), painter != nullptr);
}

// Counts pages by laying them out one after another on the same picture, which is wiped
// afterwards. The page size it leaves in m_pageW and m_pageH is the one PrintPreviewPage then
// uses, so it has to run first.
int frmRTPreview::PageCtnProc(QImage& inControl)
{
    // The page: the picture's size at the screen's twips per pixel; lines measured on the printer.
    const double tpp = screenTwipsPerPixel();
    m_pageW = int(std::lround(inControl.width() * tpp));
    m_pageH = int(std::lround(inControl.height() * tpp));
    // A picture of the printable area's size lays out on exactly that area, so
    // the preview breaks pages where printing does.
    Printer& printer = Printer::instance();
    // Prepare cuts the picture down to whole pixels, which loses less than one pixel per side. At
    // 15 twips per pixel, 11907 twips become 793 pixels and come back as 11895; the difference of
    // 12 is within tpp, so 11907 is restored.
    if (std::abs(m_pageW - printer.ScaleWidth()) <= tpp && std::abs(m_pageH - printer.ScaleHeight()) <= tpp) {
        m_pageW = printer.ScaleWidth();
        m_pageH = printer.ScaleHeight();
    }
    QPaintDevice* target = &Printer::instance().qprinter();
    const int len = m_rtb->length();
    int pages = 0, from = 0;
    while (true) {
        ++pages;
        QPainter painter(&inControl);
        const int next = formatPage(&painter, target, from);
        QCoreApplication::processEvents();
        // The second test ends the loop if a page takes in no text, which would otherwise repeat
        // forever. An empty box counts as one page.
        if (next >= len || next <= from)
            break;
        from = next;
    }
    inControl.fill(Qt::white);
    m_rtb->FormatRangeDone();
    return pages;
}

// Draws a page by starting at the first character: for page 3, pages 1 and 2 are laid out too,
// just to learn where 3 begins. The time therefore grows with the page number.
void frmRTPreview::PrintPreviewPage(QImage& inControl, int page)
{
    QPaintDevice* target = &Printer::instance().qprinter();
    const int len = m_rtb->length();
    int from = 0;
    for (int p = 1; p <= page; ++p) {
        // Wipes the page before, so that just the last one drawn remains. If the text ends sooner
        // than the page asked for, its final page is what stays.
        inControl.fill(Qt::white);
        QPainter painter(&inControl);
        const int next = formatPage(&painter, target, from);
        if (p == page || next >= len || next <= from)
            break;
        from = next;
    }
}

// Makes all five sizes at once so that zooming needs no new layout. They are scaled from the
// full-size picture: 816 by 1056 pixels gives 612 by 792 at level 3.
void frmRTPreview::renderPage(int page)
{
    PrintPreviewPage(m_picX, page);
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        const QSize size(int(m_picX.width() * kZoomFactor[i]), int(m_picX.height() * kZoomFactor[i]));
        const QImage scaled = i == 1 ? m_picX : m_picX.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (scaled.isNull()) {
            platform::MsgBox(QStringLiteral("Error occurred in sizing images. Cannot continue"), vb::vbOKOnly);
            return;
        }
        m_pics[size_t(i)]->setPixmap(QPixmap::fromImage(scaled));
        m_pics[size_t(i)]->resize(scaled.size());
    }
}

// The order matters: the picture needs its size before PageCtnProc reads it, and the page count
// must be known before the page list and the buttons are set.
void frmRTPreview::Prepare(rtf::RichTextModel* rtbTmp, float leftM, float rightM, float topM, float bottomM)
{
    m_rtb = rtbTmp;
    m_left = leftM;
    m_right = rightM;
    m_top = topM;
    m_bottom = bottomM;
    DocWYSIWYG();
    Printer& p = Printer::instance();
    const double tpp = screenTwipsPerPixel();
    m_picX = QImage(int(p.ScaleWidth() / tpp), int(p.ScaleHeight() / tpp), QImage::Format_RGB32);
    m_picX.fill(Qt::white);
    // Scratch picture for the pages that DocPrintProc has to skip; it is not shown.
    m_picP = QImage(m_picX.size(), QImage::Format_RGB32);
    m_pages = PageCtnProc(m_picX);
    ActiveBar21->Tools().Item(QStringLiteral("lblTotalPages"))->setCaption(QStringLiteral("of total %1 pages").arg(m_pages));
    Tool* list = ActiveBar21->Tools().Item(QStringLiteral("pageNo"));
    // Filling the lists may signal a selection change. The guard makes comboChange ignore it, so
    // page 1 is drawn once, further down.
    m_guard = true;
    list->CBClear();
    for (int i = 1; i <= m_pages; ++i)
        list->CBAddItem(QString::number(i));
    list->setCBListIndex(0);
    // Index 1 is the entry 100, which is level 2.
    ActiveBar21->Tools().Item(QStringLiteral("zoomScale"))->setCBListIndex(1);
    ActiveBar21->Tools().Item(QStringLiteral("zoomScale"))->setText(QStringLiteral("100"));
    m_guard = false;
    m_page = 1;
    setPageTools();
    renderPage(1);
    m_level = 2;
    setZoomTools();
    showLevel(2);
}

void frmRTPreview::showLevel(int level)
{
    // Set first, because changing the bars below can call scrollMoved, which moves the picture of
    // m_level.
    m_level = level;
    for (QLabel* l : m_pics)
        l->hide();
    QLabel* pic = m_pics[size_t(level - 1)];
    pic->move(0, 0);
    pic->show();
    auto setBar = [](QScrollBar* bar, int maximum, int viewport) {
        if (maximum <= 0) {
            bar->setMaximum(0);
            return;
        }
        // The maximum is the part of the picture that does not fit: a picture 1056 high in a
        // viewport of 700 scrolls by 356, with a page step of 356 / 20 = 17.
        bar->setMaximum(maximum);
        const int small = std::max(1, viewport / maximum);
        bar->setSingleStep(small);
        bar->setPageStep(maximum >= 40 ? std::max(small, maximum / 20) : small);
    };
    setBar(HScroll1, pic->width() - PicZ->width(), PicZ->width());
    setBar(VScroll1, pic->height() - PicZ->height(), PicZ->height());
    HScroll1->setValue(0);
    VScroll1->setValue(0);
}

void frmRTPreview::scrollMoved()
{
    QLabel* pic = m_pics[size_t(m_level - 1)];
    // Scrolling down or right moves the picture up or left, hence the negative offsets.
    pic->move(-HScroll1->value(), -VScroll1->value());
}

void frmRTPreview::setPageTools()
{
    Tool* prev = ActiveBar21->Tools().Item(QStringLiteral("prevPage"));
    Tool* next = ActiveBar21->Tools().Item(QStringLiteral("nextPage"));
    prev->setEnabled(m_pages > 1 && m_page > 1);
    next->setEnabled(m_pages > 1 && m_page < m_pages);
}

void frmRTPreview::setZoomTools()
{
    ActiveBar21->Tools().Item(QStringLiteral("zoomIn"))->setEnabled(m_level != 1);
    ActiveBar21->Tools().Item(QStringLiteral("zoomOut"))->setEnabled(m_level != 5);
}

void frmRTPreview::toolClick(Tool* tool)
{
    const QString name = tool->Name();
    if (name == QLatin1String("Close")) {
        close();
    } else if (name == QLatin1String("print")) {
        DocPrintProc(true);
    } else if (name == QLatin1String("zoomIn") || name == QLatin1String("zoomOut")) {
        // Zooming in lowers the level, since level 1 is the largest.
        const int level = name == QLatin1String("zoomIn") ? m_level - 1 : m_level + 1;
        if (level < 1 || level > 5)
            return;
        // The list is brought in line under the guard, because the work comboChange would do
        // follows here.
        m_guard = true;
        Tool* zoom = ActiveBar21->Tools().Item(QStringLiteral("zoomScale"));
        zoom->setCBListIndex(level - 1);
        zoom->setText(QString::fromLatin1(kZoomEntries[level - 1]));
        m_guard = false;
        m_level = level;
        setZoomTools();
        showLevel(level);
    } else if (name == QLatin1String("prevPage") || name == QLatin1String("nextPage")) {
        if (m_pages <= 1)
            return;
        const int page = name == QLatin1String("prevPage") ? m_page - 1 : m_page + 1;
        if (page < 1 || page > m_pages)
            return;
        m_guard = true;
        ActiveBar21->Tools().Item(QStringLiteral("pageNo"))->setCBListIndex(page - 1);
        m_guard = false;
        m_page = page;
        setPageTools();
        renderPage(page);
        showLevel(m_level);
    }
}

void frmRTPreview::comboChange(Tool* tool)
{
    if (m_guard)
        return;
    if (tool->Name() == QLatin1String("zoomScale")) {
        const int index = tool->CBListIndex();
        // With no entry selected the index is negative, and there is no level or page to go to.
        if (index < 0)
            return;
        m_level = index + 1;
        setZoomTools();
        showLevel(m_level);
    } else if (tool->Name() == QLatin1String("pageNo")) {
        const int index = tool->CBListIndex();
        if (index < 0)
            return;
        m_page = index + 1;
        setPageTools();
        platform::Hourglass busy;
        renderPage(m_page);
        showLevel(m_level);
    }
}

// Prints by laying the box out again at the printer's page size instead of using the preview
// pictures. Without the dialog, the range set here, page 1 to m_pages, applies.
void frmRTPreview::DocPrintProc(bool bShowPrinter)
{
    using namespace platform::ui;
    QCoreApplication::processEvents();
    m_picP.fill(Qt::white);
    CommonDialog1->setDialogTitle(QStringLiteral("Print"));
    // Makes a cancelled dialog raise error 32755, which is caught below and ends the method
    // quietly before anything is laid out.
    CommonDialog1->setCancelError(true);
    CommonDialog1->setFlags(cdlPDReturnDC | cdlPDPageNums | cdlPDNoSelection);
    CommonDialog1->setMin(1);
    CommonDialog1->setMax(m_pages);
    CommonDialog1->setFromPage(1);
    CommonDialog1->setToPage(m_pages);
    Printer& printer = Printer::instance();
    try {
        if (bShowPrinter) {
            try {
                CommonDialog1->ShowPrinter();
            } catch (const vb::VLError& e) {
                if (e.Number() == 32755)
                    return;
                // Other errors go on to the outer handler and its message.
                throw;
            }
        }
        DocWYSIWYG();
        int first = 1, last = m_pages;
        if (CommonDialog1->Flags() & cdlPDPageNums) {
            first = CommonDialog1->FromPage();
            last = CommonDialog1->ToPage();
        }
        // Read after the dialog has closed, so the layout uses the printer's page as it is by
        // then.
        m_pageW = printer.ScaleWidth();
        m_pageH = printer.ScaleHeight();
        QPaintDevice* target = &printer.qprinter();
        const int len = m_rtb->length();
        int from = 0;
        // The pages before the range, laid out on the hidden picture.
        for (int p = 1; p < first; ++p) {
            // For a range starting at 3, pages 1 and 2 go to the scratch picture, and from ends up
            // at the start of page 3.
            QPainter painter(&m_picP);
            const int next = formatPage(&painter, target, from);
            // The text ends before the range begins, so nothing is printed.
            if (next >= len || next <= from) {
                m_rtb->FormatRangeDone();
                return;
            }
            from = next;
        }
        QPainter* painter = printer.painter();
        for (int p = first;; ++p) {
            const int next = formatPage(painter, printer.device(), from);
            if (next >= len || next <= from || p >= last)
                break;
            from = next;
            // Reached only when another page follows, so the job does not end on a blank sheet.
            printer.NewPage();
            painter = printer.painter();
        }
        printer.EndDoc();
        m_rtb->FormatRangeDone();
    } catch (const vb::VLError&) {
        // The layout run is ended on failure too, and a job already begun is dropped rather than
        // finished.
        m_rtb->FormatRangeDone();
        if (printer.printing())
            printer.KillDoc();
        platform::MsgBox(QStringLiteral("An error occurred while printing."), vb::vbCritical);
    }
}
