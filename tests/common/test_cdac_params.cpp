// Connection settings from the registry, with the cipher keys of the settings.
#include "tests/support/ErrorNumber.h"
#include "common/CDAC_ADO.h"
#include "common/CDAC_ADO_Params.h"
#include "common/modRegistry.h"
#include "platform/Registry.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

using platform::Hive;
using platform::Registry;

namespace {

// Writes connection settings into the registry as text, has CDAC_ADO_Params::initDefaults read
// them back, and checks what the getters then give for each engine number. Account values are
// encrypted through CDAC_ADO_mod first, so the tests cover both directions of the cipher and the
// key texts that steer it. The last test reaches the same record through a CDAC_ADO session. The
// registry is the shared state: a value has to be written before the initDefaults or the first
// session call that reads it, and one test relies on finding no values at its start.
const QString& key() { return modRegistry::SuiteKey(); }

void set(const QString& name, const QString& value)
{
    Registry::createKey(Hive::LocalMachine, key());
    Registry::setString(Hive::LocalMachine, key(), name, value);
}

// Key texts live in a subkey below the one that holds the connection settings, so they need a
// createKey of their own.
void setKeyText(const QString& name, const QString& value)
{
    const QString k = key() + QStringLiteral("\\Keys");
    Registry::createKey(Hive::LocalMachine, k);
    Registry::setString(Hive::LocalMachine, k, name, value);
}

using vts::test::errorNumber;

// With engine 1 the folder in "path" decides all four names, for example "/srv/vl data" gives
// "/srv/vl data/Media.MDB". DBName, DBServer and DBUserName are filled in on purpose, to show that
// their values do not leak into the result.
TEST(ConnectionSettings, AccessNamesTheFourFilesOfTheDataFolder)
{
    set(QStringLiteral("DBType"), QStringLiteral("1"));
    set(QStringLiteral("path"), QStringLiteral("/srv/vl data"));
    set(QStringLiteral("myPath"), QStringLiteral("/opt/vl"));
    set(QStringLiteral("DBName"), QStringLiteral("ignored"));
    set(QStringLiteral("DBServer"), QStringLiteral("ignored.example"));
    set(QStringLiteral("DBUserName"), CDAC_ADO_mod::EncryptUserName(QStringLiteral("someone")));
    CDAC_ADO_Params p;
    p.initDefaults();
    EXPECT_EQ(p.lDBType(), 1);
    EXPECT_EQ(p.sDBName(), QStringLiteral("/srv/vl data/Veltora.MDB"));
    EXPECT_EQ(p.sDBNameQB(), QStringLiteral("/srv/vl data/QBank.MDB"));
    EXPECT_EQ(p.sDBNameMedia(), QStringLiteral("/srv/vl data/Media.MDB"));
    EXPECT_EQ(p.sDBNameEssay(), QStringLiteral("/srv/vl data/Essay.MDB"));
    EXPECT_EQ(p.sDBServer(), QStringLiteral("localhost"));
    EXPECT_EQ(p.sDBPort(), QString());
    EXPECT_EQ(p.sMyPath(), QStringLiteral("/opt/vl"));
    // No workgroup account on SQLite files.
    EXPECT_EQ(p.sDBUserName(), QString());
    EXPECT_EQ(p.sDBPassword(), QString());
}

// On a server engine all four logical names fall back on the one DBName. The password mixes a
// non-ASCII letter with a semicolon and braces, so the cipher has to return such characters
// unchanged.
TEST(ConnectionSettings, ServerEnginesDecryptTheAccount)
{
    set(QStringLiteral("DBType"), QStringLiteral("5"));
    set(QStringLiteral("DBName"), QStringLiteral("vldb"));
    set(QStringLiteral("DBUserName"), CDAC_ADO_mod::EncryptUserName(QStringLiteral("vl_owner")));
    set(QStringLiteral("DBPassword"), CDAC_ADO_mod::EncryptPassword(QStringLiteral("p\u00E4ss;word{}")));
    CDAC_ADO_Params p;
    p.initDefaults();
    EXPECT_EQ(p.lDBType(), 5);
    for (const QString& n : {p.sDBName(), p.sDBNameQB(), p.sDBNameMedia(), p.sDBNameEssay()})
        EXPECT_EQ(n, QStringLiteral("vldb"));
    EXPECT_EQ(p.sDBUserName(), QStringLiteral("vl_owner"));
    EXPECT_EQ(p.sDBPassword(), QStringLiteral("p\u00E4ss;word{}"));
    EXPECT_EQ(p.sDBServer(), QStringLiteral("localhost"));   // absent server
    EXPECT_EQ(p.sDBPort(), QString());
    // The two values use keys of their own.
    EXPECT_NE(CDAC_ADO_mod::EncryptUserName(QStringLiteral("same")), CDAC_ADO_mod::EncryptPassword(QStringLiteral("same")));
}

TEST(ConnectionSettings, EmptyAndMissingValues)
{
    CDAC_ADO_Params none;
    none.initDefaults();
    // Without a DBType value the engine number is 0 and nothing is raised.
    EXPECT_EQ(none.lDBType(), 0);

    set(QStringLiteral("DBType"), QStringLiteral("15"));
    set(QStringLiteral("DBServer"), QStringLiteral("pg.example"));
    set(QStringLiteral("DBPort"), QStringLiteral("5433"));
    set(QStringLiteral("DBUserName"), CDAC_ADO_mod::EncryptUserName(QString()));
    CDAC_ADO_Params p;
    p.initDefaults();
    EXPECT_EQ(p.sDBUserName(), QString());   // decrypts to the empty text
    EXPECT_EQ(p.sDBPassword(), QString());   // absent: not decrypted
    EXPECT_EQ(p.sDBServer(), QStringLiteral("pg.example"));
    EXPECT_EQ(p.sDBPort(), QStringLiteral("5433"));
    // The default host also applies when an empty server is set later, so it does not depend on
    // initDefaults running again.
    p.setSDBServer(QString());
    EXPECT_EQ(p.sDBServer(), QStringLiteral("localhost"));

    set(QStringLiteral("DBType"), QStringLiteral("Access"));
    CDAC_ADO_Params bad;
    // A DBType that is not a number raises 13, the type mismatch of Visual Basic, instead of
    // ending up as engine 0.
    EXPECT_EQ(errorNumber([&] { bad.initDefaults(); }), 13);
}

TEST(ConnectionSettings, ConfiguredKeyTextsReplaceTheBuiltInOnes)
{
    const QString builtIn = CDAC_ADO_mod::UserNameCipherKey();
    EXPECT_EQ(builtIn.size(), 47);
    EXPECT_EQ(CDAC_ADO_mod::PasswordCipherKey().size(), 47);
    const QString cipherDefault = CDAC_ADO_mod::EncryptUserName(QStringLiteral("vl_owner"));

    setKeyText(QStringLiteral("DBUserNameKey"), QStringLiteral("a site key of its own"));
    EXPECT_EQ(CDAC_ADO_mod::UserNameCipherKey(), QStringLiteral("a site key of its own"));
    const QString cipherSite = CDAC_ADO_mod::EncryptUserName(QStringLiteral("vl_owner"));
    // The same plain text gives another cipher text once the site key is stored, so the key is
    // looked up when encrypting and not fixed at the first use a few lines above.
    EXPECT_NE(cipherSite, cipherDefault);
    set(QStringLiteral("DBType"), QStringLiteral("10"));
    set(QStringLiteral("DBUserName"), cipherSite);
    CDAC_ADO_Params p;
    p.initDefaults();
    // Reading the settings has to use the same site key, otherwise the name would not come back.
    EXPECT_EQ(p.sDBUserName(), QStringLiteral("vl_owner"));

    // A key text of 57 characters and an empty one are both refused. The empty one matters most: a
    // value that is present but empty is an error and does not fall back on the built-in key. A
    // password has to be stored as well, because an absent one is not decrypted and its key would
    // not be needed.
    for (const QString& wrong : {QString(57, u'k'), QString()}) {
        setKeyText(QStringLiteral("DBPasswordKey"), wrong);
        set(QStringLiteral("DBPassword"), QStringLiteral("anything"));
        CDAC_ADO_Params q;
        QString text;
        EXPECT_EQ(errorNumber([&] { q.initDefaults(); }, &text), vb::AppError(61));
        // The message has to name the registry value, so that an administrator knows which of the
        // two keys to correct.
        EXPECT_TRUE(text.contains(QStringLiteral("DBPasswordKey")));
    }
}

TEST(ConnectionSettings, SessionCreatesAndOwnsTheRecordOnFirstUse)
{
    set(QStringLiteral("DBType"), QStringLiteral("10"));
    set(QStringLiteral("DBName"), QStringLiteral("vl"));
    set(QStringLiteral("DBServer"), QStringLiteral("my.example"));
    CDAC_ADO ado;
    // No record was handed in, so this first question makes the session build one from the
    // registry.
    EXPECT_EQ(ado.dbsName(), QStringLiteral("vl"));
    EXPECT_EQ(ado.DatabaseEngineType(), 10);
    EXPECT_EQ(ado.getDBLocationString(), QStringLiteral("my.example"));
    // A record handed in replaces it and stays the caller's.
    CDAC_ADO_Params mine;
    mine.setLDBType(15);
    mine.setSDBName(QStringLiteral("other"));
    ado.setGDBParams(&mine);
    // The new record has no question bank name, and the empty answer shows that the session does
    // not fill gaps from the registry record it used before.
    EXPECT_EQ(ado.dbsNameQB(), QString());
    EXPECT_EQ(ado.DatabaseEngineType(), 15);
    ado.CleanUp();
    // The record is a local variable here, so CleanUp must neither delete nor clear it.
    EXPECT_EQ(mine.sDBName(), QStringLiteral("other"));
}

} // namespace
