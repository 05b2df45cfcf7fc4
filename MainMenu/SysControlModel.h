#pragma once
// The rules of the system settings panel without its window: the port, the log
// level's options and bits, the logo file names, the computer name and the stored
// form of the SMTP password, and the statement that writes the admin row.
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

class CDAC_ADO;

namespace SysControlModel {

// The port box after the check: a number from 1 to 65535 stays, anything else is "0".
QString CheckedPort(const QString& text);

// What the Logging tab shows for a level: option 0 None, 1 All Events, 2 Selected
// Events with its three boxes (bits 1, 2, 4).
struct LogOptions {
    int option = 0;
    bool additions = false, deletions = false, changes = false;
};
LogOptions OptionsOfLevel(int32_t level);
// The level the options give; a selected level keeps the bits of the loaded level
// other than 1, 2 and 4 (kept is 0 for a loaded None or All Events).
int32_t LevelOfOptions(const LogOptions& o, int32_t kept);
int32_t KeptBits(int32_t loadedLevel);

// A logo file dropped on the picture: its name after the last "/" or "\", and
// whether its extension is one of the pictures the logo may be.
QString DroppedFileName(const QString& path);
bool IsLogoExtension(const QString& fileName);

// The computer name after its box lost the focus: nullopt when nothing changes (the
// text is the one it had), the remembered name back for a blank text, else the typed
// text, which is then stored.
struct ComputerNameEdit {
    QString boxText;
    bool store = false;
};
std::optional<ComputerNameEdit> ComputerNameAfterEdit(const QString& remembered, const QString& typed);

// The stored form of a typed SMTP password (empty stays empty) and the password a
// stored value holds (a clear value of an older row is read as it stands).
QString StoredSmtpPassword(const QString& typed);
QString RevealedSmtpPassword(const QString& stored);

// "UPDATE admin SET ..." of the columns and values given (Null, text, number or Boolean).
QString UpdateAdminSQL(CDAC_ADO& db, const QList<QPair<QString, QVariant>>& columns);

} // namespace SysControlModel
