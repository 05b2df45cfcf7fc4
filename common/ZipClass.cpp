/*
 * Gathers files in memory and writes them out as one ZIP archive. Added files become entries in
 * one list, and WriteZip goes over that list twice in the same order: first the local entries,
 * then the central directory, whose records point back to them. The end record and the archive
 * comment close the file.
 */
#include "common/ZipClass.h"
#include "common/modSystem.h"
#include "platform/VB.h"
#include "platform/VLError.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

bool ZipClass::AddFile(const QString& FilePath, const QString& Comment)
{
    if (!modSystem::FileExists(FilePath))
        return false;
    auto entry = std::make_unique<ZipFile>();
    entry->ReadFromFile(modSystem::StripQuotes(FilePath));
    if (!Comment.isEmpty())
        entry->SetComment(Comment);
    m_files.push_back(std::move(entry));
    return true;
}

bool ZipClass::AddDirectory(const QString& folderPath)
{
    QDir dir(folderPath);
    if (!dir.exists())
        return true;
    // Hidden files and sub-folders are left out; the order is the file system's.
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo& f : files)
        AddFile(f.filePath(), QString());
    return true;
}

bool ZipClass::WriteZip(const QString& FilePath, bool Overwrite)
{
    if (QFileInfo(FilePath).exists() && !Overwrite)
        return false;
    // The end record counts entries in 16 bits, so 65535 files still fit and 65536 raise 6.
    if (m_files.size() > 0xFFFF)
        vb::RaiseRuntime(6);

    // Readers never see a half-written archive: the target changes only at commit.
    QSaveFile out(FilePath);
    // 75 when the parent folder exists, 76 when it does not.
    if (!out.open(QIODevice::WriteOnly))
        vb::RaiseRuntime(QFileInfo(QFileInfo(FilePath).path()).isDir() ? 75 : 76);
    for (auto& f : m_files)
        f->WriteLocalEntry(out);
    const qint64 cdStart = out.pos();
    for (auto& f : m_files)
        f->WriteCentralEntry(out);
    const qint64 cdEnd = out.pos();
    // The directory's start and size go into 32-bit fields; neither exceeds cdEnd, so this one
    // test covers both.
    if (cdEnd > 0xFFFFFFFFll)
        vb::RaiseRuntime(6);

    const uint16_t count = uint16_t(m_files.size());
    char rec[22];
    qToLittleEndian<uint32_t>(0x06054B50u, rec);
    qToLittleEndian<uint16_t>(0, rec + 4);
    qToLittleEndian<uint16_t>(0, rec + 6);
    qToLittleEndian<uint16_t>(count, rec + 8);
    qToLittleEndian<uint16_t>(count, rec + 10);
    qToLittleEndian<uint32_t>(uint32_t(cdEnd - cdStart), rec + 12);
    qToLittleEndian<uint32_t>(uint32_t(cdStart), rec + 16);
    qToLittleEndian<uint16_t>(uint16_t(m_comment.size()), rec + 20);
    QByteArray tail(rec, 22);
    tail += m_comment;
    if (out.write(tail) != tail.size())
        vb::RaiseRuntime(75);
    if (!out.commit())
        vb::RaiseRuntime(75);
    return true;
}

void ZipClass::Comment(const QString& comment)
{
    // Cut after encoding, because the end record holds the comment's length in bytes, in 16 bits.
    m_comment = vb::ToCp1252(comment).left(0xFFFF);
}
