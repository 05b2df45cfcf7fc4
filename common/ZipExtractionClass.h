#pragma once
// Opens a ZIP archive and extracts its entries into a folder. The archive is
// outside input: every size and offset is checked against the file, and no
// entry is written outside the target folder.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <cstdint>

class ZipExtractionClass : public QObject {
    Q_OBJECT
public:
    // Numbers of the ZipError event.
    enum ErrorNumber {
        ErrZlibMissing = 1,
        ErrNotZip = 2,
        ErrNoZipOpen = 3,
        ErrUnsupportedMethod = 4,
        ErrChecksum = 5,
        ErrDamagedArchive = 6,   // the central directory does not fit the file
        ErrDamagedEntry = 7,     // an entry's header or data does not fit the file
        ErrUnsafeName = 8,       // an entry that would land outside the folder
        ErrCannotWrite = 9,
        ErrNoFile = 10,
        ErrExists = 11,
        ErrCannotRemove = 12,
        ErrCannotCreateFolder = 13,
    };

    explicit ZipExtractionClass(QObject* parent = nullptr);
    ~ZipExtractionClass() override;

    bool OpenZip(const QString& ZipPath);
    // False when any entry was not extracted (each failure raises its error event).
    bool Extract(const QString& FolderPath, bool PreservePath, bool Overwrite);
    void CloseZip();
    QString ZLibVersion();

    // True when a name is absolute, names a drive or climbs out with "..".
    static bool IsUnsafeEntryName(const QString& name);

Q_SIGNALS:
    void Progress(int percent, bool& cancel);
    void Status(const QString& message);
    void ZipError(const QString& message, int number);

private:
    struct CentralHeader {
        uint16_t flags = 0;
        uint16_t method = 0;
        uint32_t crc32 = 0;
        uint32_t compressedSize = 0;
        uint32_t uncompressedSize = 0;
        uint32_t localOffset = 0;
        QString name;
    };
    // False (with the error event) when the entry was not written.
    bool ExtractEntry(const CentralHeader& ch, const QString& target);

    QString m_path;
    QByteArray m_data;
    bool m_open = false;
    qsizetype m_endPos = -1;   // position of the end record, -1 when none
};
