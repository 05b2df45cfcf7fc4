#pragma once
// The common dialog control: open, save, printer and folder dialogs, asked through
// the prompt service so that tests answer them. Conventions: see Controls.h.
#include <QObject>
#include <QString>
#include <QStringList>

namespace platform::ui {

enum CommonDialogFlags : int {
    cdlOFNReadOnly = 0x1, cdlOFNOverwritePrompt = 0x2, cdlOFNHideReadOnly = 0x4, cdlOFNNoChangeDir = 0x8,
    cdlOFNAllowMultiselect = 0x200, cdlOFNExtensionDifferent = 0x400, cdlOFNPathMustExist = 0x800,
    cdlOFNFileMustExist = 0x1000, cdlOFNCreatePrompt = 0x2000, cdlOFNNoReadOnlyReturn = 0x8000,
    cdlOFNExplorer = 0x80000, cdlOFNNoDereferenceLinks = 0x100000, cdlOFNLongNames = 0x200000,
    // printer dialog
    cdlPDAllPages = 0x0, cdlPDSelection = 0x1, cdlPDPageNums = 0x2, cdlPDNoSelection = 0x4,
    cdlPDNoPageNums = 0x8, cdlPDCollate = 0x10, cdlPDPrintToFile = 0x20, cdlPDPrintSetup = 0x40,
    cdlPDReturnDC = 0x100, cdlPDHidePrintToFile = 0x100000,
};

class CommonDialog : public QObject {
    Q_OBJECT
public:
    explicit CommonDialog(QObject* parent = nullptr, const QString& name = QString());

    QString DialogTitle() const { return m_title; }
    void setDialogTitle(const QString& t) { m_title = t; }
    // "Description|pattern|Description|pattern"; a pattern may list several with ";".
    QString Filter() const { return m_filter; }
    void setFilter(const QString& f) { m_filter = f; }
    int FilterIndex() const { return m_filterIndex; }
    void setFilterIndex(int i) { m_filterIndex = i; }
    // After a multiple selection of several files: the folder and the names separated by NUL.
    QString FileName() const { return m_fileName; }
    void setFileName(const QString& f) { m_fileName = f; }
    QString FileTitle() const { return m_fileTitle; }
    QString InitDir() const { return m_initDir; }
    void setInitDir(const QString& d) { m_initDir = d; }
    QString DefaultExt() const { return m_defaultExt; }
    void setDefaultExt(const QString& e) { m_defaultExt = e; }
    int Flags() const { return m_flags; }
    void setFlags(int f) { m_flags = f; }
    // With CancelError set, cancelling raises 32755.
    bool CancelError() const { return m_cancelError; }
    void setCancelError(bool b) { m_cancelError = b; }
    int MaxFileSize() const { return m_maxFileSize; }
    void setMaxFileSize(int n) { m_maxFileSize = n; }
    // Printer dialog results.
    int Copies() const { return m_copies; }
    void setCopies(int n) { m_copies = n; }
    int FromPage() const { return m_fromPage; }
    void setFromPage(int n) { m_fromPage = n; }
    int ToPage() const { return m_toPage; }
    void setToPage(int n) { m_toPage = n; }
    int Min() const { return m_min; }
    void setMin(int n) { m_min = n; }
    int Max() const { return m_max; }
    void setMax(int n) { m_max = n; }
    QString PrinterName() const { return m_printer; }
    // Colour dialog: the colour as 0x00BBGGRR; with the flag cdlCCRGBInit the dialog starts on it.
    qint32 Color() const { return m_color; }
    void setColor(qint32 bgr) { m_color = bgr; }
    static constexpr int cdlCCRGBInit = 1;

    // Each returns true when the user chose; false (or error 32755) when cancelled.
    bool ShowOpen();
    bool ShowSave();
    bool ShowPrinter();
    bool ShowColor();

    // The filters as Qt's file dialog writes them: "Description (pattern pattern)".
    static QStringList QtFilters(const QString& vbFilter);
    // The names of a multiple selection: the full paths of FileName.
    static QStringList SelectedFiles(const QString& fileName);

private:
    bool showFile(bool save);
    bool cancelled();
    QString m_title, m_filter, m_fileName, m_fileTitle, m_initDir, m_defaultExt, m_printer;
    int m_filterIndex = 1, m_flags = 0, m_maxFileSize = 260, m_copies = 1, m_fromPage = 0, m_toPage = 0,
        m_min = 0, m_max = 0;
    bool m_cancelError = false;
    qint32 m_color = 0;
};

// The folder browser: the folder chosen, or the empty text when cancelled.
QString BrowseForFolder(const QString& title, const QString& startFolder = QString(), QObject* owner = nullptr);

} // namespace platform::ui
