/*
 * Reads a whole ZIP archive into memory and writes its entries under one folder, reporting through
 * signals. OpenZip finds the end record, Extract follows it to the central directory and walks
 * that entry by entry, and ExtractEntry goes through an entry's local header to its data, checks
 * them and writes the file. The steps share m_data and m_endPos, so OpenZip must have succeeded
 * before Extract. A failed entry turns the final result false but the walk goes on; a damaged
 * directory or a cancel ends it.
 */
#include "common/ZipExtractionClass.h"
#include "common/modSystem.h"
#include "platform/VB.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>
#include <zlib.h>

namespace {

constexpr uint32_t kLocalSig = 0x04034B50u;
constexpr uint32_t kCentralSig = 0x02014B50u;
constexpr uint32_t kEndSig = 0x06054B50u;
// Lengths of the fixed parts only; names, extra fields and comments follow them and are measured
// separately.
constexpr qsizetype kLocalLen = 30;
constexpr qsizetype kCentralLen = 46;
constexpr qsizetype kEndLen = 22;
// What one extraction writes at most, whatever the headers announce.
constexpr uint64_t kMaxExtractedBytes = uint64_t(1) << 30;

// Bounds-checked little-endian reads over the archive in memory.
struct Reader {
    const QByteArray& d;
    // The length is compared with what is left after pos, so no sum can overflow. In 100 bytes,
    // pos 90 with len 10 fits and len 11 does not.
    bool fits(qsizetype pos, qsizetype len) const { return pos >= 0 && len >= 0 && pos <= d.size() && len <= d.size() - pos; }
    // Neither read tests the range itself: the caller must have called fits, or know the range
    // from elsewhere as with the end record.
    uint16_t u16(qsizetype pos) const { return qFromLittleEndian<uint16_t>(d.constData() + pos); }
    uint32_t u32(qsizetype pos) const { return qFromLittleEndian<uint32_t>(d.constData() + pos); }
};

// Names are code page 1252, or UTF-8 when the entry says so (bit 11).
QString DecodeName(const QByteArray& raw, uint16_t flags)
{
    if (flags & 0x0800)
        return QString::fromUtf8(raw);
    return vb::FromCp1252(raw);
}

// True when every folder of folder/parts that exists already resolves inside
// root (the target's canonical path), and so does the file itself when it is
// a link. What does not exist yet is made by the extraction as a plain folder.
bool StaysInside(const QString& root, const QString& folder, const QStringList& parts)
{
    if (root.isEmpty())
        return false;
    // The added slash keeps out a sibling that shares the prefix: with root /a/out, /a/out/x is
    // inside and /a/out2 is not.
    auto inside = [&root](const QString& p) { return p == root || p.startsWith(root + u'/'); };
    QString path = folder;
    for (const QString& part : parts) {
        path += u'/' + part;
        const QFileInfo fi(path);
        // Nothing can exist below a missing part, so the walk may end here. A link to a missing
        // target also fails exists(), but isSymLink sends it on to be refused for its empty
        // canonical path.
        if (!fi.exists() && !fi.isSymLink())
            return true;
        const QString real = fi.canonicalFilePath();
        if (real.isEmpty() || !inside(real))
            return false;
    }
    return true;
}

} // namespace

ZipExtractionClass::ZipExtractionClass(QObject* parent) : QObject(parent) {}

ZipExtractionClass::~ZipExtractionClass()
{
    // Closing here raises no event: the owner may be gone already.
    m_open = false;
    m_data.clear();
}

QString ZipExtractionClass::ZLibVersion()
{
    const char* v = zlibVersion();
    if (!v || !*v) {
        // Extract takes the empty result as its cue to give up before it touches the disk.
        Q_EMIT ZipError(QStringLiteral("Zlib is not installed"), ErrZlibMissing);
        return QString();
    }
    return QString::fromLatin1(v);
}

void ZipExtractionClass::CloseZip()
{
    if (m_open) {
        m_open = false;
        m_data.clear();
        m_path.clear();
        Q_EMIT Status(QStringLiteral("Zip Closed"));
    }
    // OpenZip sets this only when it finds an end record, so a position left from an earlier
    // archive would make a file that is no ZIP look usable.
    m_endPos = -1;
}

bool ZipExtractionClass::OpenZip(const QString& ZipPath)
{
    Q_EMIT Status(QStringLiteral("Opening Zip"));
    // The earlier archive goes before the new path is tested, so a failed open leaves none to
    // extract from.
    CloseZip();
    if (!modSystem::FileExists(ZipPath)) {
        Q_EMIT ZipError(QStringLiteral("The file ") + ZipPath + QStringLiteral(" doesn't exist"), ErrNoFile);
        return false;
    }
    QFile f(modSystem::StripQuotes(ZipPath));
    if (!f.open(QIODevice::ReadOnly)) {
        Q_EMIT ZipError(QStringLiteral("The file ") + ZipPath + QStringLiteral(" doesn't exist"), ErrNoFile);
        return false;
    }
    m_data = f.readAll();
    m_path = ZipPath;
    // Set before the search, so a file without an end record counts as open until it is closed;
    // Extract therefore tests m_endPos as well.
    m_open = true;
    // Backwards for the end record; a signature with no room for the whole
    // record after it (inside a comment, or a cut-off file) is not one.
    const Reader r{m_data};
    // A file shorter than 22 bytes starts below zero and skips the loop. Each position leaves room
    // for a whole end record, so neither this read nor those in Extract need fits.
    for (qsizetype pos = m_data.size() - kEndLen; pos >= 0; --pos) {
        if (r.u32(pos) == kEndSig) {
            m_endPos = pos;
            Q_EMIT Status(QStringLiteral("Zip Opened"));
            return true;
        }
    }
    Q_EMIT ZipError(QStringLiteral("The file ") + ZipPath + QStringLiteral(" is not a Zip file"), ErrNotZip);
    return false;
}

bool ZipExtractionClass::IsUnsafeEntryName(const QString& name)
{
    QString n = name;
    // With one kind of separator the tests below catch "..\x" just as they catch "../x".
    n.replace(u'\\', u'/');
    if (n.startsWith(u'/'))
        return true;
    // A drive letter without a slash, as in "C:x", is refused too, since it is relative to that
    // drive's current folder.
    if (n.size() >= 2 && n.at(1) == u':' && n.at(0).isLetter())
        return true;
    if (n.contains(QChar(0)))
        return true;
    const QStringList parts = n.split(u'/');
    // Whole parts are compared: "a..b" passes, while "a/../b" is refused even though it would stay
    // inside.
    for (const QString& p : parts)
        if (p == QStringLiteral(".."))
            return true;
    return false;
}

bool ZipExtractionClass::Extract(const QString& FolderPath, bool PreservePath, bool Overwrite)
{
    if (ZLibVersion().isEmpty())
        return false;
    Q_EMIT Status(QStringLiteral("Extracting Files"));
    if (!m_open || m_endPos < 0) {
        Q_EMIT ZipError(QStringLiteral("There is no Zip File Open"), ErrNoZipOpen);
        return false;
    }
    QString folder = FolderPath;
    // Paths are later joined with a slash of their own, so "out//" becomes "out"; a lone "/" is
    // kept.
    while (folder.size() > 1 && (folder.endsWith(u'/') || folder.endsWith(u'\\')))
        folder.chop(1);
    // mkdir makes one level only, so the parent of the target folder must exist already.
    if (!QFileInfo(folder).isDir() && !QDir().mkdir(folder)) {
        Q_EMIT ZipError(QStringLiteral("Can't create the folder ") + FolderPath, ErrCannotCreateFolder);
        return false;
    }
    // Taken only now, because the canonical path of a folder that does not exist is empty and
    // StaysInside would then refuse every entry.
    const QString root = QFileInfo(folder).canonicalFilePath();

    const Reader r{m_data};
    const qsizetype e = m_endPos;
    const uint16_t thisDisk = r.u16(e + 4);
    const uint16_t cdDisk = r.u16(e + 6);
    const uint16_t total = r.u16(e + 10);
    const uint32_t cdOffset = r.u32(e + 16);

    bool result = false;
    if (thisDisk == cdDisk) {
        result = true;
        // The offset comes unchecked from the archive; the fits test at the top of the loop judges
        // it, as it does the position of each later header.
        qsizetype pos = qsizetype(cdOffset);
        uint64_t extracted = 0;
        for (int i = 1; i <= total; ++i) {
            if (!r.fits(pos, kCentralLen) || r.u32(pos) != kCentralSig) {
                Q_EMIT ZipError(QStringLiteral("The file ") + m_path + QStringLiteral(" is damaged"), ErrDamagedArchive);
                result = false;
                break;
            }
            CentralHeader ch;
            ch.flags = r.u16(pos + 8);
            ch.method = r.u16(pos + 10);
            ch.crc32 = r.u32(pos + 16);
            ch.compressedSize = r.u32(pos + 20);
            ch.uncompressedSize = r.u32(pos + 24);
            const uint16_t nameLen = r.u16(pos + 28);
            const uint16_t extraLen = r.u16(pos + 30);
            const uint16_t commentLen = r.u16(pos + 32);
            ch.localOffset = r.u32(pos + 42);
            const qsizetype rest = qsizetype(nameLen) + extraLen + commentLen;
            // The three variable parts are tested as one block. A name of 8 bytes and a comment of
            // 4 put the next header 46 + 12 = 58 bytes on.
            if (!r.fits(pos + kCentralLen, rest)) {
                Q_EMIT ZipError(QStringLiteral("The file ") + m_path + QStringLiteral(" is damaged"), ErrDamagedArchive);
                result = false;
                break;
            }
            ch.name = DecodeName(m_data.mid(pos + kCentralLen, nameLen), ch.flags);
            // Moved on before the entry is handled, so whatever refuses it below, the next round
            // starts at the next header.
            pos += kCentralLen + rest;

            // Folder entries make nothing of their own; an empty file is still a file.
            QString entryName = ch.name;
            entryName.replace(u'\\', u'/');
            const bool isFolder = entryName.endsWith(u'/');
            // A 64-bit sum of announced sizes, so it cannot wrap. An entry over the limit is not
            // counted: after 900 MiB one of 200 MiB is refused, but a later one of 100 MiB still
            // fits.
            if (!isFolder && extracted + ch.uncompressedSize > kMaxExtractedBytes) {
                Q_EMIT ZipError(QStringLiteral("The archive holds more than can be extracted at once; ") + ch.name
                                    + QStringLiteral(" was not extracted"),
                                ErrDamagedEntry);
                result = false;
            } else if (!isFolder) {
                // Counted before the name and path tests, so an entry refused by those uses up its
                // share of the limit too.
                extracted += ch.uncompressedSize;
                QString name = entryName;
                // The full name is tested even when PreservePath is false and only its last part
                // would be used.
                if (IsUnsafeEntryName(name)) {
                    Q_EMIT ZipError(QStringLiteral("The entry ") + ch.name
                                        + QStringLiteral(" would be written outside the folder and was not extracted"),
                                    ErrUnsafeName);
                    result = false;
                } else {
                    QStringList parts = name.split(u'/', Qt::SkipEmptyParts);
                    parts.removeAll(QStringLiteral("."));
                    // Without paths "a/x.txt" and "b/x.txt" both become "x.txt": the second fails
                    // with ErrExists or, with Overwrite, replaces the first.
                    if (!PreservePath && !parts.isEmpty())
                        parts = QStringList{parts.last()};
                    // A name such as "." has no part left to write to, and the entry fails.
                    bool ok = !parts.isEmpty();
                    if (!ok)
                        result = false;
                    // The whole path is resolved before anything of it is made: a
                    // folder that exists (a link among them) must lead inside the target.
                    if (ok && !StaysInside(root, folder, parts)) {
                        Q_EMIT ZipError(QStringLiteral("The entry ") + ch.name
                                            + QStringLiteral(" would be written outside the folder and was not extracted"),
                                        ErrUnsafeName);
                        ok = false;
                        result = false;
                    }
                    if (ok) {
                        QString dir = folder;
                        // The last part is the file, so "a/b/c.txt" makes "a" and then "a/b", a
                        // level at a time as mkdir requires.
                        for (qsizetype k = 0; k + 1 < parts.size(); ++k) {
                            dir += u'/' + parts.at(k);
                            if (!QFileInfo(dir).isDir() && !QDir().mkdir(dir)) {
                                Q_EMIT ZipError(QStringLiteral("Can't create the folder ") + dir, ErrCannotCreateFolder);
                                ok = false;
                                result = false;
                                break;
                            }
                        }
                    }
                    if (ok) {
                        const QString rel = parts.join(u'/');
                        Q_EMIT Status(QStringLiteral("Extracting .../") + rel);
                        const QString target = folder + u'/' + rel;
                        const QFileInfo ti(target);
                        if (!ti.exists() && !ti.isSymLink()) {
                            // The call stands before "&& result" on purpose: the other way round,
                            // one earlier failure would keep all later entries from being
                            // extracted.
                            result = ExtractEntry(ch, target) && result;
                        } else if (Overwrite) {
                            // A folder that bears the file's name is never removed, even with
                            // Overwrite.
                            if (ti.isDir() || !QFile::remove(target)) {
                                Q_EMIT ZipError(QStringLiteral("Can't remove the file ") + target, ErrCannotRemove);
                                result = false;
                            } else {
                                result = ExtractEntry(ch, target) && result;
                            }
                        } else {
                            Q_EMIT ZipError(QStringLiteral("The file ") + target + QStringLiteral(" already exists"), ErrExists);
                            result = false;
                        }
                    }
                }
            }
            QCoreApplication::processEvents();
            bool cancel = false;
            // Sent for skipped and failed entries too: the first of three gives 33, the last 100.
            // The flag is read right after the emit, so a slot must be connected directly to
            // cancel.
            Q_EMIT Progress(int(vb::Round(double(i) / total * 100.0)), cancel);
            // Files already written stay, and the completion status is not sent.
            if (cancel)
                return false;
        }
    }
    Q_EMIT Status(QStringLiteral("Extraction Complete"));
    return result;
}

bool ZipExtractionClass::ExtractEntry(const CentralHeader& ch, const QString& target)
{
    const Reader r{m_data};
    const qsizetype lo = qsizetype(ch.localOffset);
    const QString damaged = QStringLiteral("The entry ") + ch.name + QStringLiteral(" is damaged");
    if (!r.fits(lo, kLocalLen)) {
        Q_EMIT ZipError(damaged, ErrDamagedEntry);
        return false;
    }
    // A central entry whose local header is not there is a damaged archive, not
    // an entry to pass over in silence.
    if (r.u32(lo) != kLocalSig) {
        Q_EMIT ZipError(damaged, ErrDamagedEntry);
        return false;
    }
    // These come from the local header, whereas the method and the uncompressed size are taken
    // from the central one throughout.
    const uint16_t flags = r.u16(lo + 6);
    uint32_t crc = r.u32(lo + 14);
    qsizetype compSize = qsizetype(r.u32(lo + 18));
    const uint16_t nameLen = r.u16(lo + 26);
    const uint16_t extraLen = r.u16(lo + 28);
    // Sizes deferred to a data descriptor are taken from the central header.
    if (flags & 0x0008) {
        crc = ch.crc32;
        compSize = qsizetype(ch.compressedSize);
    }
    // The local name and extra lengths count here, as the extra field may differ from the central
    // one. With a header at 0, an 8-byte name and no extra field, data start at 38.
    const qsizetype dataPos = lo + kLocalLen + nameLen + extraLen;
    if (!r.fits(lo + kLocalLen, qsizetype(nameLen) + extraLen) || !r.fits(dataPos, compSize)) {
        Q_EMIT ZipError(damaged, ErrDamagedEntry);
        return false;
    }
    // Used for the message below only; the target path was built from the central name.
    const QString localName = DecodeName(m_data.mid(lo + kLocalLen, nameLen), flags);
    const char* src = m_data.constData() + dataPos;

    if (ch.method != 0 && ch.method != 8) {
        Q_EMIT ZipError(QStringLiteral("The compression Method for ") + localName + QStringLiteral(" is unsupported"),
                        ErrUnsupportedMethod);
        return false;
    }
    // The file appears only when it is whole and good.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        Q_EMIT ZipError(QStringLiteral("Can't write the file ") + target, ErrCannotWrite);
        return false;
    }
    if (ch.method == 0) {
        // Stored data are checked like inflated data.
        if (compSize != qsizetype(ch.uncompressedSize) || uint32_t(crc32(0L, reinterpret_cast<const Bytef*>(src), uInt(compSize))) != crc) {
            out.cancelWriting();
            Q_EMIT ZipError(QStringLiteral("Data checksum error in ") + target, ErrChecksum);
            return false;
        }
        if (out.write(src, compSize) != compSize || !out.commit()) {
            Q_EMIT ZipError(QStringLiteral("Can't write the file ") + target, ErrCannotWrite);
            return false;
        }
        return true;
    }

    // Raw deflate, at most the announced size kept; the CRC decides.
    z_stream zs{};
    // Negative window bits mean data without zlib's header and trailer, as ZIP stores them. zlib
    // then verifies no checksum, so the CRC is summed in the loop.
    if (inflateInit2(&zs, -MAX_WBITS) != Z_OK) {
        out.cancelWriting();
        Q_EMIT ZipError(QStringLiteral("Zlib is not installed"), ErrZlibMissing);
        return false;
    }
    // The cast only satisfies zlib's non-const pointer type; inflate reads its input and does not
    // change m_data.
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(src));
    zs.avail_in = uInt(compSize);
    uint64_t remaining = ch.uncompressedSize;
    uLong sum = crc32(0L, Z_NULL, 0);
    bool writeFailed = false;
    char buf[65536];
    int rc = Z_OK;
    while (remaining > 0) {
        zs.next_out = reinterpret_cast<Bytef*>(buf);
        // The room never exceeds what is still announced: for 70000 bytes the rounds offer 65536
        // and then at most 4464, so a longer stream cannot write more.
        const uInt room = uInt(std::min<uint64_t>(sizeof buf, remaining));
        zs.avail_out = room;
        rc = inflate(&zs, Z_NO_FLUSH);
        const uInt produced = room - zs.avail_out;
        if (produced > 0) {
            sum = crc32(sum, reinterpret_cast<const Bytef*>(buf), produced);
            if (out.write(buf, produced) != qint64(produced))
                writeFailed = true;
            remaining -= produced;
        }
        // The normal end of the stream leaves here as well as an error, since both differ from
        // Z_OK. The last test stops a cut-off stream that has no input left and yields nothing.
        if (rc != Z_OK || writeFailed || (produced == 0 && zs.avail_in == 0))
            break;
    }
    // The loop is left only by its condition or by break, so the state is freed once here; a
    // return inside it would leak it.
    inflateEnd(&zs);
    if (writeFailed) {
        out.cancelWriting();
        Q_EMIT ZipError(QStringLiteral("Can't write the file ") + target, ErrCannotWrite);
        return false;
    }
    // A stream that ends early leaves remaining above zero. For an announced size of 0 the loop
    // never runs, the sum stays 0 and the stored CRC must be 0.
    if (remaining != 0 || uint32_t(sum) != crc) {
        out.cancelWriting();
        Q_EMIT ZipError(QStringLiteral("Data checksum error in ") + target, ErrChecksum);
        return false;
    }
    if (!out.commit()) {
        Q_EMIT ZipError(QStringLiteral("Can't write the file ") + target, ErrCannotWrite);
        return false;
    }
    return true;
}
