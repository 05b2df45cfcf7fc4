#pragma once
// Machine-wide and per-user registry values of the suite.
#include "platform/Registry.h"
#include <QString>
#include <QVariant>

namespace modRegistry {

using platform::Hive;
constexpr int REG_SZ = platform::REG_SZ;
constexpr int REG_BINARY = platform::REG_BINARY;
constexpr int REG_DWORD = platform::REG_DWORD;

// The suite's key under HKEY_LOCAL_MACHINE.
inline const QString& SuiteKey()
{
    static const QString k = QStringLiteral("SOFTWARE\\VTS\\Veltora II");
    return k;
}

// Values are variants: text (QString), 32-bit number (int) or bytes (QByteArray);
// an absent value is a null variant, which reads as "" and as 0.
QVariant GetHKLMValue(const QString& keyPath, const QString& valueName);
QVariant GetHKCUValue(const QString& keyPath, const QString& valueName);
long SetHKLMValue(const QString& keyPath, const QString& valueName, const QVariant& value, int type);
// Writes nothing to a key that is not there; a write that fails otherwise raises error 75.
void SaveHKLMValue(const QString& keyPath, const QString& valueName, const QVariant& value, int type);
long SetHKCUValue(const QString& keyPath, const QString& valueName, const QVariant& value, int type);
long DeleteHKLMValue(const QString& keyPath, const QString& valueName);
long DeleteHKLMKey(const QString& keyPath);
long CreateKey(const QString& keyPath, Hive root);
long CreateKeyNoCheck(const QString& keyPath, Hive root);
bool ReadKeyValue(Hive root, const QString& keyPath, const QString& valueName, QString& text);
bool IsValidKeyPath(const QString& keyPath);
void CheckRegResult(long status);   // raises error 5 when status is not 0
long SetValueEx(const platform::RegKey& key, const QString& name, int type, const QVariant& value);
long QueryValueEx(const platform::RegKey& key, const QString& name, QVariant& value);

} // namespace modRegistry
