#pragma once
// Stand-in for the Windows registry: one file per hive in the folder named by
// VTS_REGISTRY_DIR (default ~/.config/VTS). Key paths and value names are compared
// without regard to case. Text values are kept as their code page 1252 bytes, so
// every byte 0..255 round-trips, NUL included. Writes are atomic and serialised
// between processes by a lock file.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace platform {

enum class Hive { LocalMachine, CurrentUser };

// Value types and status codes as the system gives them.
constexpr int REG_SZ = 1;
constexpr int REG_BINARY = 3;
constexpr int REG_DWORD = 4;

constexpr long ERROR_SUCCESS = 0;
constexpr long ERROR_FILE_NOT_FOUND = 2;
constexpr long ERROR_ACCESS_DENIED = 5;
constexpr long ERROR_INVALID_PARAMETER = 87;
constexpr long ERROR_MORE_DATA = 234;

// An open key: the hive and the path as it was opened.
struct RegKey {
    Hive hive = Hive::LocalMachine;
    QString path;
    bool open = false;
};

class Registry {
public:
    // The folder of the hive files.
    static QString directory();
    static QString hiveFile(Hive hive);

    static bool keyExists(Hive hive, const QString& path);
    // Opens an existing key; ERROR_FILE_NOT_FOUND when it is missing.
    static long openKey(Hive hive, const QString& path, RegKey* key);
    // Creates the key and every missing parent.
    static long createKey(Hive hive, const QString& path);
    // Deletes the key with its sub-keys and values.
    static long deleteKey(Hive hive, const QString& path);

    // Writes a value into an existing key (a missing key gets nothing: ERROR_FILE_NOT_FOUND).
    // REG_SZ data are the text's bytes without the terminating NUL; REG_DWORD data 4 bytes, little-endian.
    static long setValue(Hive hive, const QString& path, const QString& name, int type, const QByteArray& data);
    static long queryValue(Hive hive, const QString& path, const QString& name, int* type, QByteArray* data);
    static long deleteValue(Hive hive, const QString& path, const QString& name);

    static QStringList subKeys(Hive hive, const QString& path);
    static QStringList valueNames(Hive hive, const QString& path);

    // Convenience for texts and numbers.
    static long setString(Hive hive, const QString& path, const QString& name, const QString& value);
    static QString getString(Hive hive, const QString& path, const QString& name, const QString& def = QString());
    static long setDword(Hive hive, const QString& path, const QString& name, uint32_t value);
};

} // namespace platform
