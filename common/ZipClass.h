#pragma once
// Collects files and writes them as a ZIP archive (deflate, no folders).
#include "common/ZipFile.h"
#include <QString>
#include <memory>
#include <vector>

class ZipClass {
public:
    // False when the file does not exist; the file is read and compressed now.
    bool AddFile(const QString& FilePath, const QString& Comment = QString());
    // The normal files directly in the folder, by their bare names. Always true.
    bool AddDirectory(const QString& folderPath);
    // Written to a temporary file beside the target and renamed into place;
    // false, with the existing file untouched, when it exists and Overwrite is false.
    bool WriteZip(const QString& FilePath, bool Overwrite);

    void Comment(const QString& comment);
    int FileCount() const { return int(m_files.size()); }
    const ZipFile& file(int index) const { return *m_files.at(size_t(index)); }

private:
    std::vector<std::unique_ptr<ZipFile>> m_files;
    QByteArray m_comment;
};
