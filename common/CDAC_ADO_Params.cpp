#include "common/CDAC_ADO_Params.h"
#include "common/modSuiteKeys.h"
#include "common/basBlowfish.h"
#include "common/basBlowfishFns.h"
#include "common/basConvert.h"
#include "common/modRegistry.h"
#include "common/modVLCommon.h"
#include "platform/VB.h"
#include "platform/VLError.h"

#include <array>

namespace CDAC_ADO_mod {

namespace {

// Each caller's fixed base code.
constexpr int16_t kUserNameKeyBase = 33;
constexpr int16_t kPasswordKeyBase = 35;

constexpr std::array<int16_t, 47> kUserNameOffsets = {
    52, 17, 63, 8, 41, 29, 70, 3, 58, 22, 47, 11, 66, 35, 1, 54, 26, 61, 14, 43, 7, 68, 31, 50,
    19, 38, 2, 57, 24, 65, 12, 45, 33, 71, 6, 40, 27, 59, 16, 48, 9, 62, 21, 36, 4, 55, 30};
constexpr std::array<int16_t, 47> kPasswordOffsets = {
    13, 60, 28, 45, 5, 67, 39, 18, 53, 2, 34, 70, 24, 49, 9, 62, 31, 15, 56, 41, 7, 66, 26, 51,
    20, 37, 11, 64, 30, 47, 3, 58, 22, 43, 68, 16, 35, 54, 1, 61, 27, 44, 10, 69, 32, 19, 57};

template <size_t N>
QString build(int16_t base, const std::array<int16_t, N>& offsets)
{
    QString s;
    s.reserve(int(N));
    for (int16_t o : offsets)
        s += QChar(char16_t(base + o));
    return s;
}


QString configuredKey(const QString& valueName, const QString& builtIn)
{
    return modSuiteKeys::ConfiguredText(valueName, builtIn, true);
}

QString encrypt(const QString& key, const QString& plain)
{
    basBlowfish::SetKey(basConvert::StringToBytes(key));
    return basBlowfishFns::EncryptString(plain);
}

QString decrypt(const QString& key, const QString& cipher)
{
    basBlowfish::SetKey(basConvert::StringToBytes(key));   // both key texts are within its limit
    return basBlowfishFns::DecryptString(cipher);
}

} // namespace

QString BuildUserNameCipherKey(int16_t base) { return build(base, kUserNameOffsets); }
QString BuildPasswordCipherKey(int16_t base) { return build(base, kPasswordOffsets); }

QString UserNameCipherKey()
{
    return configuredKey(QStringLiteral("DBUserNameKey"), BuildUserNameCipherKey(kUserNameKeyBase));
}

QString PasswordCipherKey()
{
    return configuredKey(QStringLiteral("DBPasswordKey"), BuildPasswordCipherKey(kPasswordKeyBase));
}

QString EncryptUserName(const QString& plain) { return encrypt(UserNameCipherKey(), plain); }
QString EncryptPassword(const QString& plain) { return encrypt(PasswordCipherKey(), plain); }

QString DecryptUserName(const QString& cipher) { return decrypt(UserNameCipherKey(), cipher); }
QString DecryptPassword(const QString& cipher) { return decrypt(PasswordCipherKey(), cipher); }

} // namespace CDAC_ADO_mod

void CDAC_ADO_Params::initDefaults()
{
    const QString& key = modRegistry::SuiteKey();
    auto reg = [&](const char* name) { return modRegistry::GetHKLMValue(key, QLatin1String(name)).toString(); };
    m_sPath = reg("path");
    m_sMyPath = reg("myPath");
    QString type = reg("DBType");
    if (type.isEmpty())
        type = QStringLiteral("0");
    m_lDBType = vb::CLng(vb::CDbl(type));
    if (m_lDBType == 1) {
        // The Jet workgroup account has no meaning for SQLite files: no account is used.
        m_sDBUserName.clear();
        m_sDBPassword.clear();
        setSDBServer(QString());
        m_sDBPort.clear();
        m_sDBName = m_sPath + QStringLiteral("/Veltora.MDB");
        m_sDBNameQB = m_sPath + QStringLiteral("/QBank.MDB");
        m_sDBNameMedia = m_sPath + QStringLiteral("/Media.MDB");
        m_sDBNameEssay = m_sPath + QStringLiteral("/Essay.MDB");
        return;
    }
    m_sDBUserName = reg("DBUserName");
    if (!m_sDBUserName.isEmpty())
        m_sDBUserName = CDAC_ADO_mod::DecryptUserName(m_sDBUserName);
    m_sDBPassword = reg("DBPassword");
    if (!m_sDBPassword.isEmpty())
        m_sDBPassword = CDAC_ADO_mod::DecryptPassword(m_sDBPassword);
    setSDBServer(reg("DBServer"));
    m_sDBPort = reg("DBPort");
    m_sDBName = reg("DBName");
    m_sDBNameQB = m_sDBName;
    m_sDBNameMedia = m_sDBName;
    m_sDBNameEssay = m_sDBName;
}
