#pragma once
// "Print preview": lays a rich-text box out in pages with given margins (inches),
// measured on the printer's metrics, shows one page at five zoom levels drawn at
// the screen's twips per pixel, and prints all pages or a range of them, breaking
// pages exactly as the preview does. Printing goes through the printer service.
#include <QDialog>
#include <QImage>
#include <array>

class QLabel;
class QScrollBar;
class QPainter;
class QPaintDevice;
namespace rtf { class RichTextModel; }
namespace platform::ui { class CommandBar; class CommonDialog; class Tool; }

class frmRTPreview : public QDialog {
    Q_OBJECT
public:
    explicit frmRTPreview(QWidget* parent = nullptr);
    ~frmRTPreview() override;

    void Prepare(rtf::RichTextModel* rtbTmp, float leftM, float rightM, float topM, float bottomM);
    // The printable width between the margins, in twips.
    int DocWYSIWYG();
    // Pages of the box on a page of the picture's size (pixels at the screen's twips per pixel).
    int PageCtnProc(QImage& inControl);
    void PrintPreviewPage(QImage& inControl, int page);
    void DocPrintProc(bool bShowPrinter);

    // State for callers and tests.
    int pageCount() const { return m_pages; }
    int zoomLevel() const { return m_level; }
    int currentPage() const { return m_page; }
    const QImage& pagePicture() const { return m_picX; }
    static double screenTwipsPerPixel();

private:
    void toolClick(platform::ui::Tool* tool);
    void comboChange(platform::ui::Tool* tool);
    void showLevel(int level);
    void setPageTools();
    void setZoomTools();
    void renderPage(int page);
    void scrollMoved();
    void layoutChildren();
    void placeViewport();
    void resizeEvent(QResizeEvent* e) override;
    // Lays out (and draws when painter) the page starting at `from`; returns the next start.
    int formatPage(QPainter* painter, QPaintDevice* target, int from);

    rtf::RichTextModel* m_rtb = nullptr;
    float m_left = 0.5f, m_right = 0.5f, m_top = 0.5f, m_bottom = 0.5f;
    int m_pageW = 0, m_pageH = 0;   // twips
    int m_pages = 0, m_page = 1, m_level = 2;
    bool m_guard = false;
    QImage m_picX, m_picP;
    platform::ui::CommandBar* ActiveBar21 = nullptr;
    platform::ui::CommonDialog* CommonDialog1 = nullptr;
    QWidget* PicZ = nullptr;
    std::array<QLabel*, 5> m_pics{};
    QScrollBar* VScroll1 = nullptr;
    QScrollBar* HScroll1 = nullptr;
    QLabel* lblPercent = nullptr;
    QLabel* lblTotalPages = nullptr;
};
