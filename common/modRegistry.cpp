/*
 * Reads and writes registry values through platform::Registry, turning variants into the stored
 * bytes and back. The reads and writes by hive open the key first and hand it to QueryValueEx or
 * SetValueEx, so a write to an absent key fails and creates nothing; creating the key is a step of
 * its own. The variant reads answer a failure with a null variant, the plain writes return the
 * status with 0 for success, and ReadKeyValue reports by its bool.
 */
#include "common/modRegistry.h"
#include "platform/VB.h"
#include "platform/VLError.h"

#include <QtEndian>

using platform::Registry;
using platform::RegKey;

namespace modRegistry {

long SetValueEx(const RegKey& key, const QString& name, int type, const QVariant& value)
{
    switch (type) {
    case REG_SZ:
        return Registry::setValue(key.hive, key.path, name, REG_SZ, vb::ToCp1252(value.toString()));
    case REG_DWORD: {
        QByteArray data(4, '\0');
        // The cast keeps the low 32 bits, so -1 and 4294967295 are both stored as FF FF FF FF;
        // QueryValueEx reads either back as -1.
        qToLittleEndian(uint32_t(value.toLongLong()), data.data());
        return Registry::setValue(key.hive, key.path, name, REG_DWORD, data);
    }
    case REG_BINARY:
        return Registry::setValue(key.hive, key.path, name, REG_BINARY, value.toByteArray());
    default:
        return 0;
    }
}

long QueryValueEx(const RegKey& key, const QString& name, QVariant& value)
{
    int type = 0;
    QByteArray data;
    const long status = Registry::queryValue(key.hive, key.path, name, &type, &data);
    if (status != 0)
        return status;
    switch (type) {
    case REG_SZ:
        value = vb::FromCp1252(data);
        return 0;
    case REG_DWORD:
        // Fewer than four bytes make no number and read as 0, instead of reading past the end of
        // data.
        value = data.size() >= 4 ? int(qFromLittleEndian<int32_t>(data.constData())) : 0;
        return 0;
    case REG_BINARY:
        value = data;
        return 0;
    default:
        // getValue turns this into the null variant, so a value of another type looks absent to
        // its callers.
        return -1;
    }
}

static QVariant getValue(Hive hive, const QString& keyPath, const QString& valueName)
{
    RegKey key;
    if (Registry::openKey(hive, keyPath, &key) != 0)
        return QVariant();
    QVariant v;
    if (QueryValueEx(key, valueName, v) != 0)
        return QVariant();
    return v;
}

static long setValue(Hive hive, const QString& keyPath, const QString& valueName, const QVariant& value, int type)
{
    RegKey key;
    const long status = Registry::openKey(hive, keyPath, &key);
    if (status != 0)
        return status;
    return SetValueEx(key, valueName, type, value);
}

QVariant GetHKLMValue(const QString& keyPath, const QString& valueName)
{
    return getValue(Hive::LocalMachine, keyPath, valueName);
}

QVariant GetHKCUValue(const QString& keyPath, const QString& valueName)
{
    return getValue(Hive::CurrentUser, keyPath, valueName);
}

long SetHKLMValue(const QString& keyPath, const QString& valueName, const QVariant& value, int type)
{
    return setValue(Hive::LocalMachine, keyPath, valueName, value, type);
}

void SaveHKLMValue(const QString& keyPath, const QString& valueName, const QVariant& value, int type)
{
    // A key that is not there gets nothing, as designed; a write that failed is
    // never dropped in silence.
    const long status = setValue(Hive::LocalMachine, keyPath, valueName, value, type);
    if (status != 0 && status != platform::ERROR_FILE_NOT_FOUND)
        vb::Raise(75, QStringLiteral("modRegistry.SaveHKLMValue"),
                  QStringLiteral("The registry value \"%1\" could not be written.").arg(valueName));
}

long SetHKCUValue(const QString& keyPath, const QString& valueName, const QVariant& value, int type)
{
    return setValue(Hive::CurrentUser, keyPath, valueName, value, type);
}

long DeleteHKLMValue(const QString& keyPath, const QString& valueName)
{
    return Registry::deleteValue(Hive::LocalMachine, keyPath, valueName);
}

long DeleteHKLMKey(const QString& keyPath)
{
    return Registry::deleteKey(Hive::LocalMachine, keyPath);
}

long CreateKey(const QString& keyPath, Hive root)
{
    return Registry::createKey(root, keyPath);
}

long CreateKeyNoCheck(const QString& keyPath, Hive root)
{
    return Registry::createKey(root, keyPath);
}

bool IsValidKeyPath(const QString& keyPath)
{
    if (keyPath.startsWith(u'\\') || keyPath.endsWith(u'\\'))
        return false;
    return !keyPath.contains(QStringLiteral("\\\\"));
}

void CheckRegResult(long status)
{
    if (status != 0)
        vb::RaiseRuntime(5);
}

bool ReadKeyValue(Hive root, const QString& keyPath, const QString& valueName, QString& text)
{
    // A bad path ends here before the registry is asked; text stays as it was whenever the result
    // is false.
    if (!IsValidKeyPath(keyPath))
        return false;
    int type = 0;
    QByteArray data;
    try {
        RegKey key;
        // CheckRegResult turns a failed status into an exception, so an absent key and an absent
        // value both end in the one catch below.
        CheckRegResult(Registry::openKey(root, keyPath, &key));
        CheckRegResult(Registry::queryValue(root, key.path, valueName, &type, &data));
    } catch (const vb::VLError&) {
        return false;
    }
    // The value is read into a buffer of 1024 characters; larger ones do not fit.
    QByteArray bytes = data;
    if (type == REG_SZ)
        bytes.append('\0');   // the stored form carries its terminating NUL
    // The NUL counts: 1022 characters of text make 1023 bytes and pass, 1023 characters make 1024
    // and are refused.
    if (bytes.size() >= 1024)
        return false;
    if (!bytes.isEmpty() && bytes.back() == '\0')
        bytes.chop(1);
    if (type == REG_SZ) {
        text = vb::FromCp1252(bytes);
    } else if (type == REG_DWORD) {
        // The bytes are stored low byte first, so the loop runs backwards. The number 5 is 05 00
        // 00 00, loses its last zero byte to the chop above and comes out as &h000005, still the
        // same number.
        QString hex = QStringLiteral("&h");
        for (qsizetype i = bytes.size() - 1; i >= 0; --i)
            hex += QStringLiteral("%1").arg(uint8_t(bytes[i]), 2, 16, QLatin1Char('0')).toUpper();
        text = hex;
    } else {
        // Other types, REG_BINARY among them, still count as read: the result is true with an
        // empty text.
        text = QString();
    }
    return true;
}

} // namespace modRegistry
