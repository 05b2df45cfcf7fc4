#pragma once
// The database a benchmark runs on: VTS_BENCH_ENGINE "sqlite" (files in a folder)
// or "postgresql" / "mariadb" on the test servers named by VTS_TEST_PG_* and
// VTS_TEST_MYSQL_*. Fills the schema target, the session parameters and the Qt
// driver of a plain connection; false when the server's variables are not set.
#include "common/CDAC_ADO_Params.h"
#include "schema/CreateDatabase.h"

#include <QString>
#include <QTemporaryDir>
#include <string>

namespace bench {

// The run's registry and settings in a folder of its own, gone at the end.
struct PrivateSettings {
    QTemporaryDir home;
    PrivateSettings()
    {
        qputenv("VTS_REGISTRY_DIR", (home.path() + QStringLiteral("/registry")).toLocal8Bit());
        qputenv("VTS_SETTINGS_DIR", (home.path() + QStringLiteral("/settings")).toLocal8Bit());
    }
};

inline bool ChooseTarget(const QString& which, const QString& folder, const QString& serverDatabase, schema::Target& t,
                         CDAC_ADO_Params& params, QString& qtDriver)
{
    auto server = [&](int engine, const char* prefix, const char* driver) {
        auto env = [&](const char* n) { return qEnvironmentVariable((std::string(prefix) + n).c_str()); };
        t.engine = engine;
        t.host = env("HOST");
        t.port = env("PORT").toInt();
        t.user = env("USER");
        t.password = env("PASSWORD");
        t.database = serverDatabase;
        params.setSDBServer(t.host);
        params.setSDBPort(QString::number(t.port));
        params.setSDBUserName(t.user);
        params.setSDBPassword(t.password);
        for (auto set : {&CDAC_ADO_Params::setSDBName, &CDAC_ADO_Params::setSDBNameMedia, &CDAC_ADO_Params::setSDBNameQB,
                         &CDAC_ADO_Params::setSDBNameEssay})
            (params.*set)(t.database);
        qtDriver = QString::fromLatin1(driver);
        return !t.host.isEmpty();
    };
    if (which == u"postgresql") {
        if (!server(15, "VTS_TEST_PG_", "QPSQL"))
            return false;
    } else if (which == u"mariadb") {
        if (!server(10, "VTS_TEST_MYSQL_", "QMYSQL"))
            return false;
    } else {
        t.engine = 1;
        t.dataFolder = folder;
        params.setSPath(folder);
        params.setSDBName(folder + QStringLiteral("/Veltora.MDB"));
        params.setSDBNameMedia(folder + QStringLiteral("/Media.MDB"));
        params.setSDBNameQB(folder + QStringLiteral("/QBank.MDB"));
        params.setSDBNameEssay(folder + QStringLiteral("/Essay.MDB"));
        qtDriver = QStringLiteral("QSQLITE");
    }
    params.setLDBType(t.engine);
    return true;
}

} // namespace bench
