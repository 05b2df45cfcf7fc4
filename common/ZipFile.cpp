/*
 * Builds one deflated archive entry in memory and writes its two records. ReadFromFile fills the
 * shared header and the compressed data, WriteLocalEntry notes the offset at which it starts, and
 * WriteCentralEntry repeats the header together with that offset, so the calls have to come in
 * this order. Numbers go out little-endian through Put16 and Put32, and failures are raised as
 * runtime errors.
 */
#include "common/ZipFile.h"
#include "platform/VB.h"
#include "platform/VLError.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <cmath>
#include <zlib.h>

namespace {

void Put16(QByteArray& out, uint16_t v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void Put32(QByteArray& out, uint32_t v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

// The fields that the local and the central header share, in their order.
void PutShared(QByteArray& out, const ZipEntryHeader& h)
{
    Put16(out, h.versionNeeded);
    Put16(out, h.flags);
    Put16(out, h.method);
    Put16(out, h.dosTime);
    Put16(out, h.dosDate);
    Put32(out, h.crc32);
    Put32(out, h.compressedSize);
    Put32(out, h.uncompressedSize);
    Put16(out, h.nameLength);
    Put16(out, h.extraLength);
}

void WriteAll(QIODevice& file, const QByteArray& bytes)
{
    // A short write counts as a failure too, since it would shift every later offset.
    if (file.write(bytes) != bytes.size())
        vb::RaiseRuntime(75);
}

} // namespace

void ZipFile::ToDosDateTime(const QDateTime& local, uint16_t& dosTime, uint16_t& dosDate)
{
    QDate d = local.date();
    QTime t = local.time();
    // An invalid date has the year 0 and so also becomes 1 January 1980, midnight.
    if (d.year() < 1980) {
        d = QDate(1980, 1, 1);
        t = QTime(0, 0);
    } else if (d.year() > 2107) {
        d = QDate(2107, 12, 31);
        t = QTime(23, 59, 58);
    }
    // Seconds are kept in steps of two: 13:45:31 gives 13 * 2048 + 45 * 32 + 15 = 28079.
    dosTime = uint16_t((t.hour() << 11) | (t.minute() << 5) | (t.second() / 2));
    // Years count from 1980 in seven bits, hence the limit 2107: 15 March 2024 gives 44 * 512 + 3
    // * 32 + 15 = 22639.
    dosDate = uint16_t(((d.year() - 1980) << 9) | (d.month() << 5) | d.day());
}

void ZipFile::ReadFromFile(const QString& path)
{
    const QFileInfo info(path);
    ToDosDateTime(info.lastModified().toLocalTime(), m_header.dosTime, m_header.dosDate);

    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        vb::RaiseRuntime(info.exists() ? 75 : 53);
    const QByteArray raw = f.readAll();
    if (f.error() != QFileDevice::NoError)
        vb::RaiseRuntime(75);
    // No ZIP64: a file must fit the 32-bit size fields.
    if (uint64_t(raw.size()) > 0xFFFFFFFFull)
        vb::RaiseRuntime(6);

    m_name = info.fileName();
    m_nameBytes = vb::ToCp1252(m_name);
    if (m_nameBytes.size() > 0xFFFF)
        vb::RaiseRuntime(6);
    m_header.nameLength = uint16_t(m_nameBytes.size());
    m_header.extraLength = 0;

    const uLong len = uLong(raw.size());
    m_header.crc32 = uint32_t(crc32(0L, reinterpret_cast<const Bytef*>(raw.constData()), uInt(len)));
    // On entry to compress, bufLen is the room in the buffer; on return it is the length really
    // used. compressBound is the least size with which compress cannot run out of room.
    uLongf bufLen = std::max<uLongf>(uLongf(std::lround(double(len) * 1.01 + 12)), compressBound(len));
    QByteArray zbuf(qsizetype(bufLen), '\0');
    const int rc = compress(reinterpret_cast<Bytef*>(zbuf.data()), &bufLen,
                            reinterpret_cast<const Bytef*>(raw.constData()), len);
    if (rc != Z_OK || bufLen < 6)
        vb::RaiseRuntime(rc == Z_MEM_ERROR ? 7 : 5);
    // Raw deflate: the zlib header (2 bytes) and Adler-32 (4 bytes) dropped.
    m_data = zbuf.mid(2, qsizetype(bufLen) - 6);
    if (uint64_t(m_data.size()) > 0xFFFFFFFFull)
        vb::RaiseRuntime(6);
    m_header.compressedSize = uint32_t(m_data.size());
    m_header.uncompressedSize = uint32_t(len);
    m_header.method = 8;
}

void ZipFile::SetComment(const QString& comment)
{
    m_comment = comment;
    // The length field has 16 bits, so a longer comment is cut, whereas ReadFromFile raises an
    // error for a name that long.
    m_commentBytes = vb::ToCp1252(comment).left(0xFFFF);
}

void ZipFile::WriteLocalEntry(QIODevice& file)
{
    const qint64 pos = file.pos();
    // The central record has 32 bits for this offset; a sequential device or a position past 4 GB
    // cannot be recorded.
    if (pos < 0 || pos > 0xFFFFFFFFll)
        vb::RaiseRuntime(6);
    m_localOffset = uint32_t(pos);
    QByteArray out;
    Put32(out, 0x04034B50u);
    PutShared(out, m_header);
    out += m_nameBytes;
    WriteAll(file, out);
    WriteAll(file, m_data);
}

void ZipFile::WriteCentralEntry(QIODevice& file) const
{
    QByteArray out;
    Put32(out, 0x02014B50u);
    Put16(out, m_versionMadeBy);
    PutShared(out, m_header);
    Put16(out, uint16_t(m_commentBytes.size()));
    Put16(out, m_diskStart);
    Put16(out, m_internalAttributes);
    Put32(out, m_externalAttributes);
    Put32(out, m_localOffset);
    out += m_nameBytes;
    out += m_commentBytes;
    WriteAll(file, out);
}
