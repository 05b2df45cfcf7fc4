/*
 * Prepares an empty suite schema before a test runs. SetUp() copies the base fixture's connection
 * data into a schema target and creates the database there; fillParams() gives a session the same
 * data. SQLite is addressed by folder and files, other engines by server, login and database name.
 */
#include "tests/support/SuiteDbFixture.h"
#include "common/CDAC_ADO_Params.h"
#include "platform/VLError.h"
#include "schema/CreateDatabase.h"

#include <QFile>

namespace vts::test {

void SuiteDbTest::SetUp()
{
    DbTest::SetUp();
    // A skip or failure in the base only returns from the base's SetUp(), so it has to be checked
    // here.
    if (IsSkipped() || HasFatalFailure())
        return;
    schema::Target t;
    t.engine = db.dbType();
    if (db.engine == DbEngine::SQLite) {
        for (const QString& f : schema::AccessFiles())
            QFile::remove(db.file(f));
        t.dataFolder = db.folder;
    } else {
        t.host = db.host;
        t.port = db.port;
        t.database = db.database;
        t.user = db.user;
        t.password = db.password;
    }
    try {
        schema::CreateEmptyDatabase(t, adminPassword());
    } catch (const vb::VLError& e) {
        FAIL() << "schema: " << e.Description().toStdString();
    }
}

void SuiteDbTest::fillParams(CDAC_ADO_Params& params) const
{
    params.setLDBType(db.dbType());
    if (db.engine == DbEngine::SQLite) {
        params.setSPath(db.folder);
        params.setSDBName(db.file(QStringLiteral("Veltora.MDB")));
        params.setSDBNameMedia(db.file(QStringLiteral("Media.MDB")));
        params.setSDBNameQB(db.file(QStringLiteral("QBank.MDB")));
        params.setSDBNameEssay(db.file(QStringLiteral("Essay.MDB")));
    } else {
        params.setSDBServer(db.host);
        params.setSDBPort(QString::number(db.port));
        params.setSDBUserName(db.user);
        params.setSDBPassword(db.password);
        // All four names point to one server database, whereas SQLite has a file for each.
        params.setSDBName(db.database);
        params.setSDBNameMedia(db.database);
        params.setSDBNameQB(db.database);
        params.setSDBNameEssay(db.database);
    }
}

} // namespace vts::test
