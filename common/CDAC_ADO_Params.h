#pragma once
// The machine's connection settings, read from the registry once per session.
#include <QString>
#include <cstdint>

namespace CDAC_ADO_mod {

// The Blowfish key texts of the two encrypted registry values: the configured
// text of "SOFTWARE\VTS\Veltora II\Keys" (values "DBUserNameKey" and
// "DBPasswordKey") when there is one, else the built-in text. A configured
// text must be 1 to 56 bytes; another length raises an error naming the value.
QString UserNameCipherKey();
QString PasswordCipherKey();

// The built-in key texts: 47 characters, base code plus a fixed offset each.
QString BuildUserNameCipherKey(int16_t base);
QString BuildPasswordCipherKey(int16_t base);

// Encrypts a user name or password as the settings store it (used by the
// program that writes the settings, and by tests).
QString EncryptUserName(const QString& plain);
QString EncryptPassword(const QString& plain);
QString DecryptUserName(const QString& cipher);
QString DecryptPassword(const QString& cipher);

} // namespace CDAC_ADO_mod

class CDAC_ADO_Params {
public:
    // Fills every field from the registry; a "DBType" that is not a number raises
    // a type mismatch.
    void initDefaults();

    const QString& sPath() const { return m_sPath; }
    void setSPath(const QString& v) { m_sPath = v; }
    const QString& sMyPath() const { return m_sMyPath; }
    void setSMyPath(const QString& v) { m_sMyPath = v; }
    const QString& sDBName() const { return m_sDBName; }
    void setSDBName(const QString& v) { m_sDBName = v; }
    const QString& sDBNameQB() const { return m_sDBNameQB; }
    void setSDBNameQB(const QString& v) { m_sDBNameQB = v; }
    const QString& sDBNameMedia() const { return m_sDBNameMedia; }
    void setSDBNameMedia(const QString& v) { m_sDBNameMedia = v; }
    const QString& sDBNameEssay() const { return m_sDBNameEssay; }
    void setSDBNameEssay(const QString& v) { m_sDBNameEssay = v; }
    const QString& sDBServer() const { return m_sDBServer; }
    // The empty text stores "localhost".
    void setSDBServer(const QString& v) { m_sDBServer = v.isEmpty() ? QStringLiteral("localhost") : v; }
    const QString& sDBPort() const { return m_sDBPort; }
    void setSDBPort(const QString& v) { m_sDBPort = v; }
    const QString& sDBUserName() const { return m_sDBUserName; }
    void setSDBUserName(const QString& v) { m_sDBUserName = v; }
    const QString& sDBPassword() const { return m_sDBPassword; }
    void setSDBPassword(const QString& v) { m_sDBPassword = v; }
    int32_t lDBType() const { return m_lDBType; }
    void setLDBType(int32_t v) { m_lDBType = v; }

private:
    QString m_sPath, m_sMyPath, m_sDBName, m_sDBNameQB, m_sDBNameMedia, m_sDBNameEssay;
    QString m_sDBServer = QStringLiteral("localhost");
    QString m_sDBPort, m_sDBUserName, m_sDBPassword;
    int32_t m_lDBType = 0;
};
