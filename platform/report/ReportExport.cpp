/*
 * Turns a laid-out Rendering into the bytes of one file format and writes them to disk.
 * ExportRendering picks the converter by format code, builds the whole content in memory and only
 * then writes it, so a failed conversion leaves the target file untouched. CSV and the workbook
 * are built from the rendering's records; plain text, RTF and PDF come from its pages, and the
 * first two of those share pageLines for the reading order.
 */
#include "platform/report/ReportExport.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportPainter.h"
#include "platform/db/XlsWriter.h"
#include "platform/FileWriting.h"
#include "platform/VB.h"
#include "platform/rtf/RtfWriter.h"

#include <QBuffer>
#include <QFileInfo>
#include <QLocale>
#include <QPdfWriter>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

namespace platform::report {

namespace {

// The text items of a page gathered into lines: items whose tops lie within
// half a line of each other form one line, read left to right.
QList<QList<const PageItem*>> pageLines(const RenderedPage& page)
{
    QList<const PageItem*> items;
    for (const PageItem& it : page.items)
        if (it.kind == PageItem::Text && !it.text.isEmpty())
            items.append(&it);
    std::stable_sort(items.begin(), items.end(), [](const PageItem* a, const PageItem* b) {
        return a->rect.y() != b->rect.y() ? a->rect.y() < b->rect.y() : a->rect.x() < b->rect.x();
    });
    QList<QList<const PageItem*>> lines;
    double top = -1e9;
    for (const PageItem* it : items) {
        // top stays that of the line's first item, and the limit is half the font size of the item
        // being tested. With 10-point text and a line begun at 100, an item at 104 joins it and
        // one at 106 starts a new line.
        if (lines.isEmpty() || it->rect.y() - top > it->fontSize * 0.5) {
            lines.append(QList<const PageItem*>());
            top = it->rect.y();
        }
        lines.last().append(it);
    }
    // Items of one line may differ slightly in height, so the first sort can leave them out of
    // left-to-right order.
    for (auto& line : lines)
        std::stable_sort(line.begin(), line.end(), [](const PageItem* a, const PageItem* b) { return a->rect.x() < b->rect.x(); });
    return lines;
}

// A cell of a text line: one character per 6 points across the page.
constexpr double kPointsPerColumn = 6.0;

} // namespace

QByteArray ReportCsv(const Rendering& r)
{
    QList<QStringList> records;
    for (const auto& rec : r.records) {
        QStringList fields;
        for (const RecordCell& c : rec)
            fields.append(c.text);
        records.append(fields);
    }
    return CsvFile(records);
}

QString ReportPlainText(const Rendering& r)
{
    QString out;
    for (int p = 0; p < r.pages.size(); ++p) {
        if (p > 0)
            out += u'\f';
        for (const auto& line : pageLines(r.pages[p])) {
            QString text;
            for (const PageItem* it : line) {
                const QString t = QString(it->text).replace(u'\r', u' ').replace(u'\n', u' ');
                // With a left margin of 36, an item at x 96 starts in column 10. Right-aligned
                // text of 5 characters whose edge is at 156 ends at column 20 and so starts at 15;
                // centred text is set back by half its length.
                int col = int(std::lround((it->rect.x() - r.page.left) / kPointsPerColumn));
                if (it->align == Align::Right)
                    col = int(std::lround((it->rect.right() - r.page.left) / kPointsPerColumn)) - int(t.size());
                else if (it->align == Align::Center)
                    col = int(std::lround((it->rect.center().x() - r.page.left) / kPointsPerColumn)) - int(t.size()) / 2;
                col = std::max(col, 0);
                // An item never overlaps text already in the line: after 12 characters, one meant
                // for column 10 starts at 13, leaving one blank.
                if (!text.isEmpty())
                    col = std::max(col, int(text.size()) + 1);
                text += QString(col - text.size(), u' ');
                text += t;
            }
            out += text;
            out += QLatin1String("\r\n");
        }
    }
    return out;
}

QString ReportRtf(const Rendering& r)
{
    QTextDocument doc;
    QTextCursor cur(&doc);
    bool first = true;
    for (int p = 0; p < r.pages.size(); ++p) {
        for (const auto& line : pageLines(r.pages[p])) {
            // A new document already holds one empty block; the first line uses it and later lines
            // each add their own.
            if (!first)
                cur.insertBlock();
            first = false;
            for (int i = 0; i < line.size(); ++i) {
                const PageItem* it = line[i];
                QTextCharFormat f;
                f.setFontFamilies({it->fontFamily});
                f.setFontPointSize(it->fontSize);
                f.setFontWeight(it->bold ? QFont::Bold : QFont::Normal);
                f.setFontItalic(it->italic);
                if (i > 0)
                    cur.insertText(QStringLiteral("\t"), f);
                // insertText starts a new block at a line break, so breaks become spaces to keep
                // the item in its line.
                cur.insertText(QString(it->text).replace(u'\n', u' ').replace(u'\r', u' '), f);
            }
        }
        // An empty paragraph parts one page from the next.
        if (p + 1 < r.pages.size()) {
            cur.insertBlock();
            first = false;
        }
    }
    return rtf::writeRtf(&doc);
}

QByteArray ReportXls(const Rendering& r, const QString& sheetName)
{
    QList<QList<QVariant>> rows;
    for (const auto& rec : r.records) {
        QList<QVariant> row;
        for (const RecordCell& c : rec) {
            // Formatted numbers stay numbers; the cell's value, not its text, is written.
            row.append(c.value);
        }
        rows.append(row);
    }
    // What a sheet cannot hold is the report's error.
    const int maxRows = db::XlsMaxRows(db::XlsFormat::Biff8);
    // Checked before the call so that too large a report raises ErrExport, not XlsWorkbook's
    // kXlsLimit.
    if (rows.size() > maxRows)
        RaiseReport(ErrExport, QStringLiteral("The report has %1 rows; a workbook sheet holds %2.").arg(rows.size()).arg(QLocale::c().toString(maxRows)));
    qsizetype columns = 0;
    for (const auto& row : rows)
        columns = std::max(columns, row.size());
    if (columns > db::XlsMaxColumns)
        RaiseReport(ErrExport, QStringLiteral("The report has %1 columns; a workbook sheet holds %2.").arg(columns).arg(db::XlsMaxColumns));
    QString name = sheetName;
    // Excel does not allow these characters in a sheet name, nor more than 31 characters: "Sales
    // [May]" becomes "Sales _May_".
    for (QChar bad : QStringLiteral("[]:*?/\\"))
        name.replace(bad, u'_');
    return db::XlsWorkbook(name.left(31), rows);
}

QByteArray ReportPdf(const Rendering& r, const QString& title)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner scope destroys the writer before the buffer is read. At 288 dots per inch, one
        // point is 4 units.
        QPdfWriter pdf(&buffer);
        pdf.setResolution(288);
        pdf.setTitle(title);
        pdf.setCreator(QStringLiteral("VTS report engine"));
        PaintPages(pdf, r);
    }
    return buffer.data();
}

void ExportRendering(const Rendering& rendering, int formatType, const QString& fileName)
{
    if (fileName.trimmed().isEmpty())
        RaiseReport(ErrExport, QStringLiteral("The export has no file name."));
    QByteArray bytes;
    const QString base = QFileInfo(fileName).completeBaseName();
    switch (formatType) {
    case FormatCsv: bytes = ReportCsv(rendering); break;
    case FormatText: bytes = EncodeExportText(ReportPlainText(rendering)); break;
    case FormatRichText:
    case FormatWordProcessor: bytes = ReportRtf(rendering).toLatin1(); break;
    case FormatSpreadsheet: bytes = ReportXls(rendering, base); break;
    case FormatPdf: bytes = ReportPdf(rendering, base); break;
    default:
        RaiseReport(ErrExport, QStringLiteral("The export format %1 is not one the engine writes.").arg(formatType));
    }
    QString error;
    // The two-string arg fills both places in one pass, so a %2 inside the file name stays as it
    // is.
    if (!platform::WriteFileWhole(fileName, bytes, &error))
        RaiseReport(ErrExport, QStringLiteral("The file \"%1\" cannot be written: %2").arg(fileName, error));
}

} // namespace platform::report
