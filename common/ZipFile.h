#pragma once
// One entry of an archive being written: its headers and its deflate data.
#include <QByteArray>
#include <QDateTime>
#include <QIODevice>
#include <QString>
#include <cstdint>

// The fields shared by the local and the central header of an entry.
struct ZipEntryHeader {
    uint16_t versionNeeded = 20;
    uint16_t flags = 2;
    uint16_t method = 8;
    uint16_t dosTime = 0;
    uint16_t dosDate = 0;
    uint32_t crc32 = 0;
    uint32_t compressedSize = 0;
    uint32_t uncompressedSize = 0;
    uint16_t nameLength = 0;
    uint16_t extraLength = 0;
};

class ZipFile {
public:
    // Takes the name, modification time and compressed contents of the file.
    // Raises the file error when it cannot be read.
    void ReadFromFile(const QString& path);
    void SetComment(const QString& comment);
    // Both write at the device's current position; the local one remembers it.
    void WriteLocalEntry(QIODevice& file);
    void WriteCentralEntry(QIODevice& file) const;

    const QString& name() const { return m_name; }
    const ZipEntryHeader& header() const { return m_header; }
    const QByteArray& data() const { return m_data; }
    uint32_t localHeaderOffset() const { return m_localOffset; }

    // DOS time and date of a local time; years outside 1980..2107 are clamped.
    static void ToDosDateTime(const QDateTime& local, uint16_t& dosTime, uint16_t& dosDate);

private:
    QString m_name;
    QString m_extra;      // always empty
    QString m_comment;
    QByteArray m_nameBytes;
    QByteArray m_commentBytes;
    QByteArray m_data;
    ZipEntryHeader m_header;
    uint16_t m_versionMadeBy = 20;
    uint16_t m_diskStart = 0;
    uint16_t m_internalAttributes = 32;
    uint32_t m_externalAttributes = 0;
    uint32_t m_localOffset = 0;
};
