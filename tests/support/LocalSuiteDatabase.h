#pragma once
// For the demonstrations and benchmarks: a suite database of SQLite files in a
// folder that also holds the registry and settings of the run, and rows added in
// statements of 500.
#include "common/CDAC_ADO_Params.h"
#include "common/VLDatabase.h"
#include "common/modRegistry.h"
#include "schema/CreateDatabase.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace vts::local {

// The registry and settings of this process in the folder.
inline void keepSettingsIn(const QString& folder)
{
    qputenv("VTS_REGISTRY_DIR", (folder + QStringLiteral("/registry")).toLocal8Bit());
    qputenv("VTS_SETTINGS_DIR", (folder + QStringLiteral("/settings")).toLocal8Bit());
}

// Connection settings of the four files in the folder.
inline void fileParams(const QString& folder, CDAC_ADO_Params& params)
{
    params.setLDBType(1);
    params.setSPath(folder);
    params.setSDBName(folder + QStringLiteral("/Veltora.MDB"));
    params.setSDBNameMedia(folder + QStringLiteral("/Media.MDB"));
    params.setSDBNameQB(folder + QStringLiteral("/QBank.MDB"));
    params.setSDBNameEssay(folder + QStringLiteral("/Essay.MDB"));
}

// A new database in the folder with its settings; the program folder (holding rtf/)
// as "myPath".
inline void createFileDatabase(const QString& folder, const QString& programFolder, const QString& adminPassword, CDAC_ADO_Params& params)
{
    keepSettingsIn(folder);
    schema::Target target;
    target.engine = 1;
    target.dataFolder = folder;
    schema::CreateEmptyDatabase(target, adminPassword);
    fileParams(folder, params);
    modRegistry::CreateKey(modRegistry::SuiteKey(), modRegistry::Hive::LocalMachine);
    modRegistry::SetHKLMValue(modRegistry::SuiteKey(), QStringLiteral("myPath"), programFolder, modRegistry::REG_SZ);
}

// For benchmarks: VTS_BENCH_ENGINE "pg" makes the database on the PostgreSQL server
// named by VTS_TEST_PG_* (as the tests use it, a new database per process), else
// the files of createFileDatabase in the folder. The registry and settings go to
// the folder either way.
inline void createBenchDatabase(const QString& folder, const QString& programFolder, const QString& adminPassword, CDAC_ADO_Params& params)
{
    if (qgetenv("VTS_BENCH_ENGINE") != "pg") {
        createFileDatabase(folder, programFolder, adminPassword, params);
        return;
    }
    keepSettingsIn(folder);
    auto var = [](const char* name) { return QString::fromLocal8Bit(qgetenv(QByteArray("VTS_TEST_PG_") + name)); };
    schema::Target target;
    target.engine = 15;
    target.host = var("HOST");
    target.port = var("PORT").toInt();
    target.user = var("USER");
    target.password = var("PASSWORD");
    target.database = QStringLiteral("vts_bench_%1").arg(QCoreApplication::applicationPid());
    if (target.host.isEmpty()) {
        std::fprintf(stderr, "VTS_TEST_PG_HOST is not set\n");
        std::exit(2);
    }
    schema::CreateEmptyDatabase(target, adminPassword);
    params.setLDBType(15);
    params.setSDBServer(target.host);
    params.setSDBPort(QString::number(target.port));
    params.setSDBUserName(target.user);
    params.setSDBPassword(target.password);
    for (auto set : {&CDAC_ADO_Params::setSDBName, &CDAC_ADO_Params::setSDBNameMedia, &CDAC_ADO_Params::setSDBNameQB,
                     &CDAC_ADO_Params::setSDBNameEssay})
        (params.*set)(target.database);
    modRegistry::CreateKey(modRegistry::SuiteKey(), modRegistry::Hive::LocalMachine);
    modRegistry::SetHKLMValue(modRegistry::SuiteKey(), QStringLiteral("myPath"), programFolder, modRegistry::REG_SZ);
}

inline void insertRows(VLDatabase& db, const QString& head, int count, const std::function<QString(int)>& row)
{
    for (int start = 0; start < count; start += 500) {
        QStringList values;
        for (int i = start; i < std::min(count, start + 500); ++i)
            values << row(i);
        db.ExecuteSQL(head + values.join(u','));
    }
}

} // namespace vts::local
