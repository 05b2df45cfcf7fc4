/*
 * Builds a one-sheet Excel workbook in memory, in BIFF8 or BIFF5. XlsWorkbook checks the limits,
 * has workbookStream or workbookStream5 write the records, and wraps the result with compoundFile.
 * Each stream has the workbook globals first and the sheet after them, and the globals hold the
 * sheet's byte offset, which is filled in once their size is final. Cells refer to formats by
 * their index in the order written, so the XF records and the numbers 15, 16 and 17 in the cells
 * have to change together.
 */
#include "platform/db/XlsWriter.h"
#include "platform/VB.h"
#include "platform/VLError.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QtEndian>
#include <cstring>

namespace platform::db {

namespace {

// A growing buffer that writes numbers with the low byte first on any platform. Values are masked
// to their width, so callers keep them in range.
class Bytes {
public:
    QByteArray data;
    void u8(int v) { data.append(char(v & 0xFF)); }
    void u16(int v) { u8(v); u8(v >> 8); }
    void u32(quint32 v) { u16(int(v & 0xFFFF)); u16(int(v >> 16)); }
    void f64(double d)
    {
        // Copies the bit pattern of the double, then writes its low half first to match the other
        // integers.
        quint64 bits;
        std::memcpy(&bits, &d, 8);
        u32(quint32(bits & 0xFFFFFFFFu));
        u32(quint32(bits >> 32));
    }
    // A string as BIFF8 writes it: 8-bit when every character is below 256, else UTF-16.
    void chars(const QString& s)
    {
        // One character at 256 or above makes the whole string wide, since a single flag byte in
        // front speaks for all of it.
        bool narrow = true;
        for (QChar c : s)
            narrow = narrow && c.unicode() < 256;
        u8(narrow ? 0 : 1);
        for (QChar c : s) {
            if (narrow)
                u8(c.unicode());
            else
                u16(c.unicode());
        }
    }
    // The count has one byte, so the text may have at most 255 characters; the sheet name is cut
    // to 31 before it gets here.
    void shortString(const QString& s) { u8(int(s.size())); chars(s); }
    void longString(const QString& s) { u16(int(s.size())); chars(s); }
};

// The largest body a BIFF8 record may have. record() does not split anything; SharedStrings keeps
// to the limit itself.
constexpr int kMaxRecord = 8224;

// Type, body length, body. The length field has 16 bits and leaves out these four bytes of header.
void record(Bytes& out, int type, const Bytes& body)
{
    out.u16(type);
    out.u16(int(body.data.size()));
    out.data.append(body.data);
}

// kind is 0x0005 for the globals and 0x0010 for the sheet.
void bof(Bytes& out, int kind)
{
    Bytes b;
    b.u16(0x0600);
    b.u16(kind);
    b.u16(0x0DBB);
    b.u16(0x07CC);
    b.u32(0);
    b.u32(6);
    record(out, 0x0809, b);
}

// The record's index is its place among the XF records; format is the number of a FORMAT record,
// or 0 for the general one.
void xf(Bytes& out, int font, int format, bool style)
{
    Bytes b;
    b.u16(font);
    b.u16(format);
    b.u16(style ? 0xFFF5 : 0x0001);
    b.u8(0x20);            // bottom aligned
    b.u8(0);
    b.u8(0);
    b.u8(style ? 0 : 0xF8);
    b.u32(0);              // no borders
    b.u32(0);
    b.u16(0x20C0);         // default pattern colours
    record(out, 0x00E0, b);
}

// A Null, Boolean, date or number cell (the same in BIFF5 and BIFF8): written,
// or nothing for a Null or an empty text; false for a text, which each format writes its way.
bool valueCell(Bytes& sheet, int r, int c, const QVariant& v)
{
    // An empty text is an empty cell: a shared string of no characters is
    // refused by some readers.
    if (v.isNull() || !v.isValid() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()))
        return true;
    // Built apart from the sheet, so when the value turns out to be a text nothing has been
    // appended and the caller can write the cell from its beginning.
    Bytes b;
    b.u16(r);
    b.u16(c);
    if (v.typeId() == QMetaType::Bool) {
        b.u16(15);
        b.u8(v.toBool() ? 1 : 0);
        b.u8(0);
        record(sheet, 0x0205, b);
        return true;
    }
    if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate) {
        const QDateTime d = v.typeId() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
        // Midnight counts as a plain date: 2024-03-05 00:00 gets format 16 and 2024-03-05 08:30
        // format 17. The cell itself is a number in both cases.
        b.u16(d.time() == QTime(0, 0) ? 16 : 17);
        b.f64(vb::ToOADate(d));
        record(sheet, 0x0203, b);
        return true;
    }
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong
        || v.typeId() == QMetaType::UInt || v.typeId() == QMetaType::Float) {
        b.u16(15);
        b.f64(v.toDouble());
        record(sheet, 0x0203, b);
        return true;
    }
    // Types not listed above end here too, and are written as whatever toString() gives.
    return false;
}

// The shared string table: each text once, written in UTF-16 and split over
// CONTINUE records where a record is full (a string's header never split, its
// characters led by their flags byte again after a split).
class SharedStrings {
public:
    int add(QString text)
    {
        // Counts each use, repeated texts included; the table's header wants this number beside
        // the count of distinct texts.
        ++m_total;
        if (text.size() > 32767)
            text.truncate(32767);   // a cell's limit in spreadsheet programs
        // Looked up after the cut, so two long texts with the same first 32,767 characters share
        // one entry.
        const auto it = m_index.constFind(text);
        if (it != m_index.constEnd())
            return *it;
        const int i = int(m_strings.size());
        m_index.insert(text, i);
        m_strings.append(text);
        return i;
    }
    QByteArray records() const
    {
        Bytes out, cur;
        bool first = true;
        // The first record is the table itself and the following ones are its continuations, which
        // is why the type depends on first.
        const auto flush = [&] {
            record(out, first ? 0x00FC : 0x003C, cur);
            first = false;
            cur = Bytes();
        };
        cur.u32(quint32(m_total));
        cur.u32(quint32(m_strings.size()));
        for (const QString& text : m_strings) {
            // Five bytes are the header of three and one character, so a header is not left alone
            // at the end of a record. A string that starts in a fresh record has its own flags
            // byte and needs no extra one.
            if (cur.data.size() + 5 > kMaxRecord)
                flush();
            cur.u16(int(text.size()));
            cur.u8(1);
            qsizetype i = 0;
            while (i < text.size()) {
                // Halving rounds down, so a character is never cut in two. Take one text of 10,000
                // characters: 8 bytes of counts and 3 of header leave room for 4,106, the next
                // record takes 1 flags byte and 4,111 characters, and the third gets the last
                // 1,783.
                qsizetype room = (kMaxRecord - cur.data.size()) / 2;
                if (room == 0) {
                    flush();
                    cur.u8(1);
                    room = (kMaxRecord - 1) / 2;
                }
                const qsizetype n = std::min(room, text.size() - i);
                for (qsizetype k = 0; k < n; ++k)
                    cur.u16(text[i + k].unicode());
                i += n;
            }
        }
        // Writes the last, partly filled record. Without any texts this is the only one, holding
        // two zero counts.
        flush();
        return out.data;
    }

private:
    // Maps a text to its place in m_strings, which is the index that the cells store.
    QHash<QString, int> m_index;
    QList<QString> m_strings;
    int m_total = 0;
};

QByteArray workbookStream(const QString& sheetName, const QList<QList<QVariant>>& rows, int columns)
{
    SharedStrings sst;
    Bytes g;
    bof(g, 0x0005);
    { Bytes b; b.u16(1200); record(g, 0x0042, b); }           // CODEPAGE: UTF-16
    { Bytes b; b.u16(0); b.u16(0); b.u16(0x4000); b.u16(0x2000); b.u16(0x0038); b.u16(0); b.u16(0); b.u16(1); b.u16(0x0258); record(g, 0x003D, b); }
    for (int i = 0; i < 5; ++i) {                            // FONT 0-3 and 5 (4 is never used)
        Bytes b;
        b.u16(200); b.u16(0); b.u16(0x7FFF); b.u16(400); b.u16(0); b.u8(0); b.u8(0); b.u8(0); b.u8(0);
        b.shortString(QStringLiteral("Arial"));
        record(g, 0x0031, b);
    }
    const QString formats[] = {QStringLiteral("yyyy-mm-dd"), QStringLiteral("yyyy-mm-dd hh:mm:ss")};
    for (int i = 0; i < 2; ++i) {
        Bytes b;
        // The numbers 164 and 165 are what the XF records for dates refer to below.
        b.u16(164 + i);
        b.longString(formats[i]);
        record(g, 0x041E, b);
    }
    // Fills the indexes 0 to 14 with style formats, so that the cell formats start at 15.
    for (int i = 0; i < 15; ++i)
        xf(g, 0, 0, true);
    xf(g, 0, 0, false);       // 15: cells
    xf(g, 0, 164, false);     // 16: dates
    xf(g, 0, 165, false);     // 17: dates with a time
    { Bytes b; b.u16(0x8000); b.u8(0); b.u8(0xFF); record(g, 0x0293, b); }   // STYLE Normal
    // Skips the four bytes of record header to reach the offset field, the first in the sheet's
    // entry. It holds 0 until the patch at the end.
    const qsizetype sheetOffsetAt = g.data.size() + 4;
    { Bytes b; b.u32(0); b.u16(0); b.shortString(sheetName.left(31)); record(g, 0x0085, b); }
    // The place right before the record that ends the globals, where the shared strings are
    // inserted later.
    const qsizetype sstAt = g.data.size();
    { Bytes b; record(g, 0x000A, b); }

    // Goes to its own buffer because writing the cells is what fills sst. The row count in its
    // dimensions has 32 bits, as a full sheet of 65,536 rows would not fit 16.
    Bytes s;
    bof(s, 0x0010);
    { Bytes b; b.u32(0); b.u32(quint32(rows.size())); b.u16(0); b.u16(columns); b.u16(0); record(s, 0x0200, b); }
    { Bytes b; b.u16(0x06B6); b.u16(0); b.u16(0); b.u16(0x40); b.u16(0); b.u16(0); b.u16(0); b.u32(0); record(s, 0x023E, b); }
    for (int r = 0; r < rows.size(); ++r) {
        // Rows may be shorter than columns; the missing cells are simply not written.
        for (int c = 0; c < rows[r].size(); ++c) {
            const QVariant& v = rows[r][c];
            if (valueCell(s, r, c, v))
                continue;
            Bytes b;
            b.u16(r);
            b.u16(c);
            b.u16(15);
            b.u32(quint32(sst.add(v.toString())));
            record(s, 0x00FD, b);   // LABELSST
        }
    }
    { Bytes b; record(s, 0x000A, b); }

    // The shared strings follow the sheet list in the globals.
    const QByteArray strings = sst.records();
    QByteArray out = g.data;
    // The insertion lies behind the offset field, so sheetOffsetAt stays valid.
    out.insert(sstAt, strings);
    // Has to run after the insertion and before the sheet is appended: only then is out.size() the
    // position where the sheet begins.
    qToLittleEndian<quint32>(quint32(out.size()), out.data() + sheetOffsetAt);
    out.append(s.data);
    return out;
}

// BIFF5 (the format before shared strings): texts in Windows-1252 of at most
// 255 characters in LABEL records, at most 16,384 rows.
QByteArray workbookStream5(const QString& sheetName, const QList<QList<QVariant>>& rows, int columns)
{
    const auto bof5 = [](Bytes& out, int kind) {
        Bytes b;
        b.u16(0x0500);
        b.u16(kind);
        b.u16(0x0DBB);
        b.u16(0x07CC);
        record(out, 0x0809, b);
    };
    // The lengths written before these bytes count QString characters, so the conversion has to
    // give one byte for each of them.
    const auto bytes = [](Bytes& b, const QString& text) { b.data.append(vb::ToCp1252(text)); };
    Bytes g;
    bof5(g, 0x0005);
    { Bytes b; b.u16(1252); record(g, 0x0042, b); }
    { Bytes b; b.u16(0); b.u16(0); b.u16(0x4000); b.u16(0x2000); b.u16(0x0038); b.u16(0); b.u16(0); b.u16(1); b.u16(0x0258); record(g, 0x003D, b); }
    for (int i = 0; i < 5; ++i) {
        Bytes b;
        b.u16(200); b.u16(0); b.u16(0x7FFF); b.u16(400); b.u16(0); b.u8(0); b.u8(0); b.u8(0); b.u8(0);
        // The length of "Arial"; a different font name needs a different number.
        b.u8(5);
        bytes(b, QStringLiteral("Arial"));
        record(g, 0x0031, b);
    }
    const QString formats[] = {QStringLiteral("yyyy-mm-dd"), QStringLiteral("yyyy-mm-dd hh:mm:ss")};
    for (int i = 0; i < 2; ++i) {
        Bytes b;
        b.u16(164 + i);
        b.u8(int(formats[i].size()));
        bytes(b, formats[i]);
        record(g, 0x041E, b);
    }
    // The BIFF5 record has 16 bytes where xf() writes 20, but the same indexes come out: 0 to 14
    // styles, 15 to 17 cells.
    const auto xf5 = [&](int format, bool style) {
        Bytes b;
        b.u16(0);
        b.u16(format);
        b.u16(style ? 0xFFF5 : 0x0001);
        b.u8(0x20);         // bottom aligned
        b.u8(style ? 0 : 0xF8);
        b.u32(0x000020C0);  // default pattern colours, no fill, no bottom line
        b.u32(0);           // no other lines
        record(g, 0x00E0, b);
    };
    for (int i = 0; i < 15; ++i)
        xf5(0, true);
    xf5(0, false);
    xf5(164, false);
    xf5(165, false);
    { Bytes b; b.u16(0x8000); b.u8(0); b.u8(0xFF); record(g, 0x0293, b); }
    const qsizetype sheetOffsetAt = g.data.size() + 4;
    // Cut once and kept, so the length and the bytes written come from the same text.
    const QString name = sheetName.left(31);
    { Bytes b; b.u32(0); b.u16(0); b.u8(int(name.size())); bytes(b, name); record(g, 0x0085, b); }
    { Bytes b; record(g, 0x000A, b); }

    Bytes s;
    bof5(s, 0x0010);
    { Bytes b; b.u16(0); b.u16(int(rows.size())); b.u16(0); b.u16(columns); b.u16(0); record(s, 0x0200, b); }
    { Bytes b; b.u16(0x06B6); b.u16(0); b.u16(0); b.u32(0); record(s, 0x023E, b); }
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            const QVariant& v = rows[r][c];
            if (valueCell(s, r, c, v))
                continue;
            Bytes b;
            b.u16(r);
            b.u16(c);
            // The text sits in the cell record itself, so repeated texts are written each time.
            const QString text = v.toString().left(255);   // the format's limit
            b.u16(15);
            b.u16(int(text.size()));
            bytes(b, text);
            record(s, 0x0204, b);
        }
    }
    { Bytes b; record(s, 0x000A, b); }
    QByteArray out = g.data;
    // No string table is inserted in this format, so the globals already have their final size.
    qToLittleEndian<quint32>(quint32(out.size()), out.data() + sheetOffsetAt);
    out.append(s.data);
    return out;
}

// The compound file holding one stream ("Workbook" for BIFF8, "Book" for BIFF5).
QByteArray compoundFile(QByteArray stream, const QString& streamName)
{
    constexpr quint32 kFree = 0xFFFFFFFF, kEnd = 0xFFFFFFFE, kFat = 0xFFFFFFFD, kDifat = 0xFFFFFFFC;
    // Streams under 4,096 bytes would go to the mini stream; padding keeps one layout.
    if (stream.size() < 4096)
        stream.append(QByteArray(4096 - stream.size(), '\0'));
    // Taken between the two paddings: the directory gets the length with the filling to 4,096
    // bytes but without the zeros that complete the last sector.
    const quint32 size = quint32(stream.size());
    if (stream.size() % 512)
        stream.append(QByteArray(512 - stream.size() % 512, '\0'));
    const quint32 dataSectors = quint32(stream.size() / 512);
    // FAT sectors first, then the DIFAT sectors that list the FAT sectors
    // beyond the header's 109, then the directory and the stream.
    quint32 fatSectors = 1, difatSectors = 0;
    // A FAT sector has 128 entries and the table must also cover itself, the DIFAT and the
    // directory, so each added sector raises the need. With 127 data sectors one FAT sector would
    // have to cover 129, so the loop goes on to two, which cover 256.
    for (;;) {
        difatSectors = fatSectors > 109 ? (fatSectors - 109 + 126) / 127 : 0;
        if (fatSectors * 128 >= fatSectors + difatSectors + 1 + dataSectors)
            break;
        ++fatSectors;
    }
    // Sector numbers start at 0 right after the header, so these sums are the places where the
    // parts land in the output.
    const quint32 dirSector = fatSectors + difatSectors;
    const quint32 firstData = dirSector + 1;

    Bytes h;
    h.data.append(QByteArray::fromHex("D0CF11E0A1B11AE1"));
    h.data.append(QByteArray(16, '\0'));
    h.u16(0x003E); h.u16(0x0003); h.u16(0xFFFE); h.u16(9); h.u16(6);
    h.data.append(QByteArray(6, '\0'));
    h.u32(0); h.u32(fatSectors); h.u32(dirSector); h.u32(0); h.u32(4096);
    // No mini FAT exists, hence the end mark and the zero count. The first DIFAT sector, if there
    // is one, directly follows the FAT.
    h.u32(kEnd); h.u32(0); h.u32(difatSectors ? fatSectors : kEnd); h.u32(difatSectors);
    // FAT sector i is sector i of the file. These 109 entries bring the 76 bytes written so far to
    // exactly 512.
    for (quint32 i = 0; i < 109; ++i)
        h.u32(i < fatSectors ? i : kFree);

    Bytes difat;
    for (quint32 k = 0; k < difatSectors; ++k) {
        for (quint32 j = 0; j < 127; ++j) {
            // Goes on where the header stops: the first DIFAT sector lists FAT sectors 109 to 235,
            // the second starts at 236. The 128th entry links to the next DIFAT sector.
            const quint32 fat = 109 + k * 127 + j;
            difat.u32(fat < fatSectors ? fat : kFree);
        }
        difat.u32(k + 1 < difatSectors ? fatSectors + k + 1 : kEnd);
    }

    // One entry for each sector in file order. The stream is a chain in which every sector names
    // the next one, and the last holds the end mark.
    Bytes fat;
    for (quint32 i = 0; i < fatSectors; ++i)
        fat.u32(kFat);
    for (quint32 i = 0; i < difatSectors; ++i)
        fat.u32(kDifat);
    fat.u32(kEnd);   // directory
    for (quint32 i = 0; i < dataSectors; ++i)
        fat.u32(i + 1 < dataSectors ? firstData + i + 1 : kEnd);
    while (fat.data.size() < qsizetype(fatSectors) * 512)
        fat.u32(kFree);

    Bytes dir;
    // Each entry has to come to 128 bytes, so that the four below fill the one directory sector.
    // The name field takes 64 of them, which leaves room for 31 characters and a closing zero.
    auto entry = [&](const QString& name, int type, quint32 child, quint32 start, quint32 length) {
        const qsizetype at = dir.data.size();
        for (QChar c : name)
            dir.u16(c.unicode());
        while (dir.data.size() < at + 64)
            dir.u8(0);
        // The length in bytes, closing zero included: 10 for "Book". An unused entry has 0.
        dir.u16(name.isEmpty() ? 0 : int(name.size() + 1) * 2);
        dir.u8(type);
        dir.u8(type ? 1 : 0);   // black
        dir.u32(kFree); dir.u32(kFree); dir.u32(child);
        dir.data.append(QByteArray(16 + 4 + 16, '\0'));
        dir.u32(start);
        dir.u32(length);
        dir.u32(0);
    };
    // The child 1 is the index of the stream's entry, so that entry must stay second.
    entry(QStringLiteral("Root Entry"), 5, 1, kEnd, 0);
    entry(streamName, 2, kFree, firstData, size);
    entry(QString(), 0, kFree, 0, 0);
    entry(QString(), 0, kFree, 0, 0);

    // This order must match the sector numbers worked out above: FAT, DIFAT, directory, stream.
    QByteArray out = h.data;
    out.append(fat.data);
    out.append(difat.data);
    out.append(dir.data);
    out.append(stream);
    return out;
}

} // namespace

// Cells store the row in 16 bits counted from 0, so 65,536 rows use up that range.
int XlsMaxRows(XlsFormat format) { return format == XlsFormat::Biff5 ? 16384 : 65536; }

// The limits are checked before anything is built, because the record fields would silently wrap
// for larger values. The widest row sets the column count, and no rows at all still give a
// workbook with an empty sheet.
QByteArray XlsWorkbook(const QString& sheetName, const QList<QList<QVariant>>& rows, XlsFormat format)
{
    const int maxRows = XlsMaxRows(format);
    if (rows.size() > maxRows)
        vb::Raise(kXlsLimit, QStringLiteral("XlsWorkbook"), QStringLiteral("The data has %1 rows; a workbook sheet holds %2.").arg(rows.size()).arg(QLocale::c().toString(maxRows)));
    int columns = 0;
    for (const auto& r : rows)
        columns = std::max(columns, int(r.size()));
    if (columns > XlsMaxColumns)
        vb::Raise(kXlsLimit, QStringLiteral("XlsWorkbook"), QStringLiteral("The data has %1 columns; a workbook sheet holds 256.").arg(columns));
    const QString name = sheetName.isEmpty() ? QStringLiteral("Sheet1") : sheetName;
    if (format == XlsFormat::Biff5)
        return compoundFile(workbookStream5(name, rows, columns), QStringLiteral("Book"));
    return compoundFile(workbookStream(name, rows, columns), QStringLiteral("Workbook"));
}

} // namespace platform::db
