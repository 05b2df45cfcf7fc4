/*
 * Reads CSV files and Excel sheets into a recordset and writes records out in those formats. For
 * reading, the connect string picks the format; both paths produce lists of records whose empty
 * cells are null, which are then given column names and flattened for the recordset. CSV is parsed
 * in this process, while a workbook is read in a forked child that sends its rows or its error
 * back through a pipe. For writing, the complete file is built and checked in memory before the
 * target path is touched. Failures are raised as numbered engine errors.
 */
#include "platform/db/DataFile.h"
#include "platform/db/CsvText.h"
#include "platform/db/Recordset.h"
#include "platform/db/XlsWriter.h"
#include "platform/FileWriting.h"
#include "platform/VB.h"
#include "platform/VLError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>
#include <QDataStream>
#include <QElapsedTimer>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <freexl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform::db {

namespace {

const QString kSource = QStringLiteral("Microsoft JET Database Engine");

// Raises and never returns, so callers go straight on without a return of their own.
[[noreturn]] void notRecognized(const QString& why)
{
    vb::Raise(err::DataNotRecognized, kSource, QStringLiteral("External table is not in the expected format (%1).").arg(why));
}

int lineOfOffset(const QByteArray& bytes, qsizetype offset)
{
    return int(std::count(bytes.cbegin(), bytes.cbegin() + offset, '\n')) + 1;
}

QString decodeText(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        // only the mark goes: a U+FEFF right after it is the first field's text
        QStringDecoder rest(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        return rest(QByteArrayView(bytes).sliced(3));
    }
    // Stateless makes a sequence cut off at the end of the bytes count as an error instead of
    // being held back for a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    // The error flag is set by the conversion above, so it must be tested after it. Bytes that are
    // not valid UTF-8 are read as Windows-1252: a lone E9 byte followed by a comma fails as UTF-8
    // and becomes "é".
    if (!utf8.hasError())
        return text;
    text.clear();
    text.reserve(bytes.size());
    for (char b : bytes)
        text += vb::Cp1252ToChar(uint8_t(b));
    return text;
}

// One parsed record and the line of the file on which it starts, kept for error messages.
struct CsvRecord {
    QList<QVariant> fields;
    int line = 0;
};

// Walks the decoded text once as a small state machine. Inside quotes everything but a quote is
// data; outside them a comma ends the field and CR, LF or CR LF ends the record. Records may
// differ in length; openRecords evens them out.
QList<CsvRecord> parseCsv(const QByteArray& bytes)
{
    // Looked for in the raw bytes, before decoding, so that the offset can be turned into a line
    // number.
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        notRecognized(QStringLiteral("line %1: a NUL character").arg(lineOfOffset(bytes, nul)));
    const QString text = decodeText(bytes);
    QList<CsvRecord> records;
    CsvRecord rec;
    QString field;
    bool quoted = false, inQuotes = false, afterQuote = false, lineQuoted = false;
    int line = 1, fieldLine = 1;
    rec.line = 1;
    auto endField = [&] {
        // An empty field becomes null whether or not it was quoted, so "" and nothing at all read
        // the same within a record.
        rec.fields.append(field.isEmpty() ? QVariant() : QVariant(field));
        field.clear();
        quoted = afterQuote = false;
    };
    auto endRecord = [&] {
        // Closing the last field first guarantees that the record holds at least one field, which
        // the test below relies on.
        endField();
        // a line with nothing on it is no record; a lone "" is one
        if (rec.fields.size() > 1 || !rec.fields.first().isNull() || lineQuoted)
            records.append(rec);
        lineQuoted = false;
        rec = CsvRecord();
        // The caller has already counted the line end, so this is the line on which the next
        // record begins.
        rec.line = line;
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (inQuotes) {
            if (c == u'"') {
                // Two quotes in a row inside a quoted field stand for one; a single quote closes
                // the field.
                if (i + 1 < n && text.at(i + 1) == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    inQuotes = false;
                    afterQuote = true;
                }
            } else {
                // Line ends inside a quoted field are data but still count, so later messages name
                // the right line.
                if (c == u'\n')
                    ++line;
                field += c;
            }
            continue;
        }
        if (c == u',') {
            endField();
        } else if (c == u'\n' || c == u'\r') {
            // CR LF is taken as one line end; without the skip the LF would count as a second
            // line.
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            ++line;
            endRecord();
        } else if (afterQuote) {
            // After a closing quote, just a comma, a line end or the end of the text may follow;
            // even a space is refused.
            notRecognized(QStringLiteral("line %1: text after a closing quote").arg(line));
        } else if (c == u'"' && field.isEmpty() && !quoted) {
            // A quote opens a quoted field only as its first character; in ab"c it is kept as
            // plain text by the branch below.
            inQuotes = quoted = lineQuoted = true;
            fieldLine = line;
        } else {
            field += c;
        }
    }
    // Reports the line where the open quote began, since the scan has by then run to the end of
    // the text.
    if (inQuotes)
        notRecognized(QStringLiteral("line %1: a quote that is never closed").arg(fieldLine));
    // Takes in a last record that has no line end. After "a," the field list is not empty, so the
    // null second field is kept; after a final line end nothing is pending and no extra record
    // appears.
    if (!field.isEmpty() || quoted || !rec.fields.isEmpty())
        endRecord();
    return records;
}

// The shortest text that reads back as the same number, with ".".
QString numberText(double d)
{
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

// Owns the FreeXL handle, so that a raise halfway through a sheet still closes the workbook.
struct Workbook {
    const void* handle = nullptr;
    ~Workbook()
    {
        if (handle)
            freexl_close(handle);
    }
};

// Columns named by the first record, or F1, F2 ... without one; a record
// longer than the names raises.
void openRecords(Recordset& rs, const QString& source, QList<QList<QVariant>> records, const QList<int>& lines, bool header)
{
    QStringList names;
    qsizetype width = 0;
    if (header && !records.isEmpty()) {
        const QList<QVariant> first = records.takeFirst();
        for (qsizetype i = 0; i < first.size(); ++i) {
            const QString name = first[i].toString().trimmed();
            // A blank heading gets the name of its position: the third column becomes F3.
            names << (name.isEmpty() ? QStringLiteral("F%1").arg(i + 1) : name);
        }
        width = names.size();
        for (qsizetype r = 0; r < records.size(); ++r) {
            if (records[r].size() > width) {
                // The names were taken off the front, so records[r] belongs to lines[r + 1].
                // Without line numbers the record's position is used: r = 0 gives 2. Workbook rows
                // arrive all of one width and do not trip this check.
                const int line = r + 1 < lines.size() ? lines[r + 1] : int(r + 2);
                notRecognized(QStringLiteral("line %1: more fields than the first line names").arg(line));
            }
        }
    } else {
        // Without a header the longest record sets the number of columns.
        for (const auto& rec : records)
            width = qMax(width, rec.size());
        for (qsizetype i = 0; i < width; ++i)
            names << QStringLiteral("F%1").arg(i + 1);
    }
    // Reached when there are no records at all, as with an empty file: a recordset needs at least
    // one column.
    if (width == 0)
        notRecognized(QStringLiteral("no columns"));
    // The cells go in one flat list, row after row, so record r, column i stands at r * width + i.
    // Short records must be filled with nulls, or every later cell would shift.
    QVector<QVariant> cells;
    cells.reserve(records.size() * width);
    for (const auto& rec : records) {
        for (qsizetype i = 0; i < width; ++i)
            cells.append(i < rec.size() ? rec[i] : QVariant());
    }
    rs.OpenRows(source, names, std::move(cells));
}

} // namespace

QList<QList<QVariant>> ReadCsvRecords(const QByteArray& bytes)
{
    // Unlike openRecords, this leaves the first record among the data and keeps records at their
    // own lengths.
    QList<QList<QVariant>> out;
    for (auto& rec : parseCsv(bytes))
        out.append(std::move(rec.fields));
    return out;
}

namespace {

// Does the actual FreeXL work and is called in the child process. Errors are raised as usual;
// readingResult turns them into data for the parent.
QList<QList<QVariant>> readWorkbookHere(const QString& path, const QString& sheet)
{
    Workbook book;
    const int opened = freexl_open(QFile::encodeName(path).constData(), &book.handle);
    if (opened == FREEXL_FILE_NOT_FOUND)
        vb::Raise(3024, kSource, QStringLiteral("Could not find file '%1'.").arg(path));
    if (opened != FREEXL_OK)
        notRecognized(QStringLiteral("not a workbook"));
    unsigned int sheets = 0;
    if (freexl_get_info(book.handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK)
        notRecognized(QStringLiteral("not a workbook"));
    int found = -1;
    // The search stops at the first sheet whose name matches without regard to case.
    for (unsigned int i = 0; i < sheets && found < 0; ++i) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(book.handle, (unsigned short)i, &name) == FREEXL_OK && name
            && QString::fromUtf8(name).compare(sheet, Qt::CaseInsensitive) == 0)
            found = int(i);
    }
    if (found < 0)
        vb::Raise(err::TableNotFound, kSource,
                  QStringLiteral("'%1$' is not a valid name. Make sure that it does not include invalid characters or "
                                 "punctuation and that it is not too long.").arg(sheet));
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (freexl_select_active_worksheet(book.handle, (unsigned short)found) != FREEXL_OK
        || freexl_worksheet_dimensions(book.handle, &rows, &cols) != FREEXL_OK)
        notRecognized(QStringLiteral("the sheet cannot be read"));
    QList<QList<QVariant>> out;
    int usedCols = 0;
    for (unsigned int r = 0; r < rows; ++r) {
        QList<QVariant> rec;
        rec.reserve(cols);
        bool any = false;
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(book.handle, r, c, &v) != FREEXL_OK)
                notRecognized(QStringLiteral("row %1: a cell cannot be read").arg(r + 1));
            QVariant value;
            switch (v.type) {
            // Numbers are turned into text, so that a sheet's cells reach the recordset in the
            // same form as CSV fields: 2.5 becomes "2.5".
            case FREEXL_CELL_INT: value = QString::number(v.value.int_value); break;
            case FREEXL_CELL_DOUBLE: value = numberText(v.value.double_value); break;
            case FREEXL_CELL_TEXT: case FREEXL_CELL_SST_TEXT: case FREEXL_CELL_DATE: case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME: {
                // The text is copied into a QString while the workbook is still open. Empty text
                // leaves the cell null, like an empty CSV field.
                const QString t = v.value.text_value ? QString::fromUtf8(v.value.text_value) : QString();
                if (!t.isEmpty())
                    value = t;
                break;
            }
            default: break;
            }
            if (!value.isNull()) {
                any = true;
                // Remembers the rightmost column that holds a value in any row.
                usedCols = qMax(usedCols, int(c) + 1);
            }
            rec.append(value);
        }
        // an empty row is no record, as an empty line of a text file
        if (any)
            out.append(rec);
    }
    // Cuts blank columns off the right: if the sheet reports 10 columns but nothing lies beyond
    // the third, each row ends up with 3. This has to wait until all rows are read, as a later row
    // may be wider.
    for (auto& rec : out)
        rec.resize(usedCols);
    return out;
}

// A pipe may accept fewer bytes than offered, so writing goes on from where the last call stopped;
// a call interrupted by a signal is repeated.
bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// What the reading process hands back: an error number (0 none), its text, the rows.
QByteArray readingResult(const QString& path, const QString& sheet)
{
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    try {
        // The rows are read in full before anything goes into the stream. A raise therefore leaves
        // it empty, and the handlers below write one complete result instead of appending to half
        // of one.
        const QList<QList<QVariant>> rows = readWorkbookHere(path, sheet);
        s << qint32(0) << QString() << rows;
    } catch (const vb::VLError& e) {
        s << qint32(e.Number()) << e.Description() << QList<QList<QVariant>>();
    } catch (...) {
        s << qint32(err::DataNotRecognized) << QStringLiteral("the workbook cannot be read") << QList<QList<QVariant>>();
    }
    return out;
}

// A sheet of 65,536 rows reads in a few seconds; FreeXL loops forever on some
// malformed files. VTS_WORKBOOK_READ_LIMIT_MS shortens the wait for the checks.
qint64 workbookReadLimitMs()
{
    bool ok = false;
    const qint64 set = qEnvironmentVariable("VTS_WORKBOOK_READ_LIMIT_MS").toLongLong(&ok);
    // An unset, non-numeric, zero or negative setting gives 30000 ms.
    return ok && set > 0 ? set : 30000;
}

} // namespace

// FreeXL reads outside its buffers on some malformed files, so a sheet is read
// in a child process: a file that makes it fail or hang is refused as not a
// workbook instead of harming the program.
QList<QList<QVariant>> ReadWorkbookSheet(const QString& path, const QString& sheet)
{
    // The child writes to fds[1] and the parent reads from fds[0]. Each closes the end it does not
    // use; the parent would otherwise hold the pipe open itself and never see its end.
    int fds[2];
    if (::pipe(fds) != 0)
        vb::Raise(75, kSource, QStringLiteral("The workbook cannot be read: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        vb::Raise(75, kSource, QStringLiteral("The workbook cannot be read: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
    }
    if (pid == 0) {
        // a fault of the reader ends this process only, without the program's own handlers
        for (int sig : {SIGSEGV, SIGBUS, SIGABRT, SIGILL, SIGFPE})
            std::signal(sig, SIG_DFL);
        ::close(fds[0]);
        // The child must leave through _exit: a normal exit would run the parent's exit handlers
        // and flush its copied output buffers a second time.
        const bool ok = writeAll(fds[1], readingResult(path, sheet));
        ::_exit(ok ? 0 : 1);
    }
    ::close(fds[1]);
    // The pipe is drained before the child is waited for. The other way round, a result larger
    // than the pipe's buffer would block the child in write and the parent in waitpid.
    QByteArray data;
    QElapsedTimer clock;
    clock.start();
    bool timedOut = false;
    const qint64 limit = workbookReadLimitMs();
    for (;;) {
        // Worked out anew on each turn, so the limit covers the whole reading and not each wait.
        const qint64 left = limit - clock.elapsed();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        // Waits a second at most, then goes round to check the limit again.
        const int ready = ::poll(&p, 1, int(qMin<qint64>(left, 1000)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            continue;
        char buffer[65536];
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero bytes mean that the child has closed its end, by finishing or by dying; the exit
        // status below tells which.
        if (n <= 0)
            break;
        data.append(buffer, qsizetype(n));
    }
    ::close(fds[0]);
    // A child that hangs would never end by itself, and the wait below would then never return.
    if (timedOut)
        ::kill(pid, SIGKILL);
    int status = 0;
    // Waiting is needed after a kill too, or the ended child would stay behind as a zombie.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal, or one that could not write its whole result, gives the same
    // error as a timeout.
    if (timedOut || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        notRecognized(QStringLiteral("the workbook cannot be read"));
    QDataStream in(data);
    qint32 number = 0;
    QString description;
    QList<QList<QVariant>> rows;
    in >> number >> description >> rows;
    // Catches a result that is cut short or empty.
    if (in.status() != QDataStream::Ok)
        notRecognized(QStringLiteral("the workbook cannot be read"));
    // Raises the child's error again in this process with its number and description, so a missing
    // file or sheet looks to the caller as if it had been read here.
    if (number != 0)
        vb::Raise(number, kSource, description);
    return rows;
}

// The part of connect before the first ";" names the format and the rest are options:
// "Text;HDR=No" reads a CSV file whose first record is data. Options other than HDR=No have no
// effect. For text, database is a folder and table a file in it; for Excel, database is the
// workbook and table the sheet.
void OpenDataFile(Recordset& rs, const QString& connect, const QString& database, const QString& table)
{
    const QStringList parts = connect.split(u';');
    const QString type = parts.value(0).trimmed();
    bool header = true;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString opt = parts[i].trimmed();
        if (opt.compare(QLatin1String("HDR=No"), Qt::CaseInsensitive) == 0)
            header = false;
    }
    const QString source = QStringLiteral("%1|%2|%3").arg(connect, database, table);
    if (type.compare(QLatin1String("Text"), Qt::CaseInsensitive) == 0) {
        // The file of the folder whose name, its dots written "#", is the table's;
        // only a file of that folder, whatever the name holds.
        const QDir dir(database);
        if (database.isEmpty() || !dir.exists())
            vb::Raise(3044, kSource, QStringLiteral("'%1' is not a valid path.").arg(database));
        QString file;
        // The name is compared with the folder's own entries rather than joined to the path, so a
        // table name with separators in it matches nothing.
        const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden);
        for (const QString& name : entries) {
            QString asTable = name;
            asTable.replace(u'.', u'#');
            // An exact match wins at once. Otherwise the first entry that differs only in case is
            // kept while the search goes on: for "Orders#csv", "orders.csv" serves unless
            // "Orders.csv" also turns up.
            if (asTable == table) {
                file = name;
                break;
            }
            if (file.isEmpty() && asTable.compare(table, Qt::CaseInsensitive) == 0)
                file = name;
        }
        if (file.isEmpty())
            vb::Raise(3011, kSource, QStringLiteral("The database engine could not find the object '%1'.").arg(table));
        QFile f(dir.filePath(file));
        if (!f.open(QIODevice::ReadOnly))
            vb::Raise(3011, kSource, QStringLiteral("The database engine could not find the object '%1'.").arg(table));
        const QList<CsvRecord> parsed = parseCsv(f.readAll());
        QList<QList<QVariant>> records;
        // Runs parallel to records, header included, so that openRecords can name the line of a
        // record that is too long.
        QList<int> lines;
        for (const auto& rec : parsed) {
            records.append(rec.fields);
            lines.append(rec.line);
        }
        openRecords(rs, source, std::move(records), lines, header);
        return;
    }
    if (type.compare(QLatin1String("Excel 5.0"), Qt::CaseInsensitive) == 0
        || type.compare(QLatin1String("Excel 8.0"), Qt::CaseInsensitive) == 0) {
        // Sheets are addressed as "Sheet1$", but the workbook stores the name without the "$".
        QString sheet = table;
        if (sheet.endsWith(u'$'))
            sheet.chop(1);
        openRecords(rs, source, ReadWorkbookSheet(database, sheet), {}, header);
        return;
    }
    vb::Raise(3170, kSource, QStringLiteral("Could not find installable ISAM."));
}

// Both formats go through the same row list, in which the field names, when wanted, are row 0. The
// Excel limits are checked before the file is written, so a refused export leaves whatever is at
// the path as it was.
void WriteDataFile(const QString& path, DataFileType type, const QStringList& fieldNames, const QList<QList<QVariant>>& records,
                   bool namesFirst)
{
    QList<QList<QVariant>> rows;
    if (namesFirst) {
        rows.reserve(records.size() + 1);
        rows.append(QList<QVariant>(fieldNames.cbegin(), fieldNames.cend()));
    }
    rows.append(records);
    QByteArray bytes;
    if (type == DataFileType::Text) {
        QList<QStringList> lines;
        lines.reserve(rows.size());
        for (const auto& rec : rows) {
            QStringList line;
            // Null is written as an empty field, which reads back as null.
            for (const QVariant& v : rec)
                line << (v.isNull() ? QString() : v.toString());
            lines << line;
        }
        bytes = CsvFile(lines);
    } else {
        const XlsFormat format = type == DataFileType::Excel5 ? XlsFormat::Biff5 : XlsFormat::Biff8;
        const QString kind = type == DataFileType::Excel5 ? QStringLiteral("An Excel 5.0") : QStringLiteral("An Excel 8.0");
        const int maxChars = type == DataFileType::Excel5 ? 255 : 32767;
        // The row of names takes up one of the sheet's rows, so the limit in the message is one
        // lower when names are written.
        if (rows.size() > XlsMaxRows(format))
            vb::Raise(err::DataNotRecognized, kSource,
                      QStringLiteral("There are %1 records; %2 sheet holds %3.").arg(records.size()).arg(kind.toLower())
                          .arg(XlsMaxRows(format) - (namesFirst ? 1 : 0)));
        if (fieldNames.size() > XlsMaxColumns)
            vb::Raise(err::DataNotRecognized, kSource,
                      QStringLiteral("There are %1 fields; %2 sheet holds %3.").arg(fieldNames.size()).arg(kind.toLower()).arg(XlsMaxColumns));
        for (qsizetype r = 0; r < rows.size(); ++r) {
            for (qsizetype f = 0; f < rows[r].size(); ++f) {
                const QVariant& v = rows[r][f];
                // Length and character limits apply to text cells; other types are passed on
                // unchecked.
                if (v.isNull() || v.typeId() != QMetaType::QString)
                    continue;
                const QString text = v.toString();
                QString problem;
                // Length is tested first, so a text that breaks both rules is reported as too
                // long.
                if (text.size() > maxChars)
                    problem = QStringLiteral("%1 characters; %2 cell holds %3").arg(text.size()).arg(kind.toLower()).arg(maxChars);
                else if (type == DataFileType::Excel5 && !std::all_of(text.cbegin(), text.cend(), vb::IsCp1252))
                    problem = QStringLiteral("a character %1 cell cannot hold").arg(kind.toLower());
                if (problem.isEmpty())
                    continue;
                if (namesFirst && r == 0)
                    vb::Raise(err::DataNotRecognized, kSource, QStringLiteral("Field name \"%1\": %2.").arg(fieldNames.value(f), problem));
                // Record numbers start at 1. With names in row 0, row 1 is record 1; without them,
                // row 0 is.
                vb::Raise(err::DataNotRecognized, kSource,
                          QStringLiteral("Record %1, field \"%2\": %3.").arg(r + (namesFirst ? 0 : 1)).arg(fieldNames.value(f)).arg(problem));
            }
        }
        bytes = XlsWorkbook(QStringLiteral("Sheet1"), rows, format);
    }
    QString why;
    // The reason filled in by the writer goes into the message.
    if (!WriteFileWhole(path, bytes, &why))
        vb::Raise(75, kSource, QStringLiteral("The file %1 cannot be written: %2").arg(path, why));
}

} // namespace platform::db
