#pragma once
// Writing files whole. A file appears under its name only when it is complete
// (QSaveFile: written aside, renamed into place); work files that a program
// builds first (an exchange file's database) are "part files": created
// exclusively and never through a link, readable by their owner only, kept in
// the user's own folder for them, and named by host and process so that the
// ones a killed program left are found and removed by the next one.
#include <QByteArray>
#include <QString>
#include <functional>

class QIODevice;

namespace platform {

// The user's folder for part files (created 0700; refused when it is a link, not
// the user's, or open to others).
QString PartFolder();

// A new, empty part file for work towards target; its path. Raises error 75 when
// it cannot be made.
QString CreatePartFile(const QString& target);

// Removes a part file with its journal files.
void RemovePartFile(const QString& part);

// Removes the part files (and their journals) of this host's processes that have
// ended; returns how many files went.
int RemoveStaleParts();

// Writes target whole: write() fills the device; the file replaces target only
// when write() and the commit succeed. false with the reason in error otherwise,
// target as it was.
bool WriteFileWhole(const QString& target, const std::function<bool(QIODevice&)>& write, QString* error);
// The same, with these bytes.
bool WriteFileWhole(const QString& target, const QByteArray& data, QString* error = nullptr);
// The same, with the bytes of a source file.
bool CopyFileWhole(const QString& source, const QString& target, QString* error);

} // namespace platform
