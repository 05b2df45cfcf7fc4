#pragma once
// Counts the statements SQLite runs, through its statement trace on every SQLite
// connection Qt holds when watch() is called (call it again after new connections).
#include <QSqlDatabase>
#include <QSqlDriver>
#include <atomic>
#include <cstdint>
#include <sqlite3.h>

namespace bench {

inline std::atomic<uint64_t>& statementsRun()
{
    static std::atomic<uint64_t> count{0};
    return count;
}

inline void watchSqliteStatements()
{
    for (const QString& name : QSqlDatabase::connectionNames()) {
        QSqlDatabase d = QSqlDatabase::database(name, false);
        if (!d.isOpen() || d.driverName() != QLatin1String("QSQLITE"))
            continue;
        QVariant h = d.driver()->handle();
        if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
            if (sqlite3* db = *static_cast<sqlite3* const*>(h.data()))
                sqlite3_trace_v2(
                    db, SQLITE_TRACE_STMT,
                    [](unsigned, void*, void*, void*) {
                        ++statementsRun();
                        return 0;
                    },
                    nullptr);
    }
}

} // namespace bench
