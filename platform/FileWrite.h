#pragma once
// Writes a whole file or nothing: the data goes to a temporary file beside the
// target, which replaces it only when every byte is on disk, so a failed write
// (a full disk, a folder without rights) leaves the old file as it was.
#include <QByteArray>
#include <QString>

namespace platform {

// True when the file now holds exactly `data`; otherwise false, with the
// reason in *error when given.
bool writeFileAtomically(const QString& path, const QByteArray& data, QString* error = nullptr);

} // namespace platform
