/*
 * Compacts or backs up the suite's databases on a command from the main program, then starts that
 * program again. Run checks the caller's token, picks the connection settings and hands them to
 * Compact or Backup. Those two report failure by raising an error, which Run shows and turns into
 * an Outcome. Compact chooses its method by database type, while Backup copies files and therefore
 * accepts only the file-based type 1.
 */
#include "Tools/ToolsProgram.h"
#include "platform/db/NativeSqlite.h"
#include "common/CDAC_ADO.h"
#include "common/modErrors.h"
#include "common/modRegistry.h"
#include "common/modSuiteKeys.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace ToolsProgram {

namespace {

// Reads the program folder from the suite's registry key at each call and starts the program
// there; the result tells whether the start worked.
bool startInstalled(const QString& program, const QStringList& args)
{
    const QString myPath = modRegistry::GetHKLMValue(modRegistry::SuiteKey(), QStringLiteral("myPath")).toString();
    return platform::StartProgramIn(myPath, program, args);
}

// One SQLite file, on a connection of its own: the database is not in use while tools runs.
void vacuumFile(const QString& path)
{
    if (!QFileInfo::exists(path))
        return;
    // Qt connection names are shared by the whole process, and adding a name twice replaces the
    // earlier connection, so each file gets a fresh one.
    const QString name = QStringLiteral("vts_tools_") + QUuid::createUuid().toString(QUuid::Id128);
    {
        platform::db::installSqliteExtensions();   // VACUUM rebuilds the indexes of the text columns
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=10000"));
        if (!db.open())
            vb::Raise(3024, QStringLiteral("tools"), db.lastError().text());
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("VACUUM")))
            vb::Raise(vb::vbObjectError + 1004, QStringLiteral("tools"),
                      QStringLiteral("The file %1 could not be compacted: %2").arg(path, q.lastError().text()));
    }
    // Qt wants no QSqlDatabase or QSqlQuery left on a connection when it is removed; the inner
    // block has ended both by now.
    QSqlDatabase::removeDatabase(name);
}

} // namespace

// A closing bracket would end the quoted identifier early, so it is doubled: a]b gives DBCC
// SHRINKDATABASE ([a]]b]).
QString SqlServerCompactStatement(const QString& databaseName)
{
    QString quoted = databaseName;
    quoted.replace(u']', QStringLiteral("]]"));
    return QStringLiteral("DBCC SHRINKDATABASE ([") + quoted + QStringLiteral("])");
}

// Type 1 rebuilds up to four separate files, skipping those that don't exist. The server types
// open a connection and let the engine do the work, and an unlisted type raises an error.
void Compact(CDAC_ADO_Params& params)
{
    switch (params.lDBType()) {
    case 1:
        for (const QString& f : {params.sDBName(), params.sDBNameQB(), params.sDBNameMedia(), params.sDBNameEssay()})
            vacuumFile(platform::ToLocalPath(f));
        return;
    case 15: {
        CDAC_ADO db;
        db.setGDBParams(&params);
        db.OpenDBs(false);
        if (db.OpenResult() != 0)
            vb::Raise(vb::vbObjectError + 1004, QStringLiteral("tools"), QStringLiteral("The database could not be opened."));
        db.RunSQL(QStringLiteral("VACUUM"), 1);
        return;
    }
    case 10: {
        CDAC_ADO db;
        db.setGDBParams(&params);
        db.OpenDBs(false);
        if (db.OpenResult() != 0)
            vb::Raise(vb::vbObjectError + 1004, QStringLiteral("tools"), QStringLiteral("The database could not be opened."));
        RecordsetPtr rs = db.RunSQLReturnRS(QStringLiteral("SHOW TABLES"), 0, 1, 1);
        // The names are gathered first so that the listing is closed before other statements run
        // on the same connection.
        QStringList tables;
        while (!rs->Eof()) {
            tables << rs->value(0).toString();
            rs->MoveNext();
        }
        rs->Close();
        for (const QString& t : tables) {
            // Table names come from the server itself; quoted as identifiers all the same.
            QString quoted = t;
            quoted.replace(u'`', QStringLiteral("``"));
            // OPTIMIZE TABLE answers with status rows, so it is run as a query and its recordset
            // closed at once.
            db.RunSQLReturnRS(QStringLiteral("OPTIMIZE TABLE `") + quoted + u'`', 0, 1, 1)->Close();
        }
        return;
    }
    case 5: {
        CDAC_ADO db;
        db.setGDBParams(&params);
        db.OpenDBs(false);
        if (db.OpenResult() != 0)
            vb::Raise(vb::vbObjectError + 1004, QStringLiteral("tools"), QStringLiteral("The database could not be opened."));
        db.RunSQL(SqlServerCompactStatement(params.sDBName()), 1);
        return;
    }
    default:
        vb::Raise(vb::vbObjectError + 1004, QStringLiteral("tools"), QStringLiteral("This database engine has no compact command here."));
    }
}

// Returns the folder written to, which is VLBackup inside the chosen one. A database file that
// doesn't exist is skipped, and the first failure stops the loop, leaving the files already copied
// in place.
QString Backup(CDAC_ADO_Params& params, const QString& folder)
{
    if (params.lDBType() != 1)
        vb::Raise(vb::vbObjectError + 1004, QStringLiteral("tools"),
                  QStringLiteral("A server database is backed up with the server's own tools."));
    const QString target = platform::JoinPath(folder, QStringLiteral("VLBackup"));
    if (!QDir().mkpath(target))
        vb::Raise(75, QStringLiteral("tools"), QStringLiteral("The folder %1 could not be made.").arg(target));
    for (const QString& f : {params.sDBName(), params.sDBNameQB(), params.sDBNameMedia(), params.sDBNameEssay()}) {
        const QString src = platform::ToLocalPath(f);
        if (!QFileInfo::exists(src))
            continue;
        const QString dst = target + u'/' + QFileInfo(src).fileName();
        // Into a temporary file first, so an old backup survives a failed copy.
        const QString tmp = dst + QStringLiteral(".part");
        // QFile::copy refuses to overwrite, so a .part file left by an interrupted run would make
        // the copy fail.
        QFile::remove(tmp);
        if (!QFile::copy(src, tmp))
            vb::Raise(75, QStringLiteral("tools"), QStringLiteral("%1 could not be copied.").arg(src));
        // QFile::rename doesn't overwrite either, so the old backup has to go first, and it goes
        // only once the new copy is complete. For data.db the steps are: copy to data.db.part,
        // remove data.db, rename.
        QFile::remove(dst);
        if (!QFile::rename(tmp, dst))
            vb::Raise(75, QStringLiteral("tools"), QStringLiteral("%1 could not be written.").arg(dst));
    }
    return target;
}

Outcome Run(const QStringList& args, const Options& options)
{
    // The size test comes first because both args[0], the token, and args[1], the command, are
    // read without further checks.
    if (args.size() < 2 || !modSuiteKeys::ConstantTimeEquals(args[0], modSuiteKeys::ToolsCallerToken())) {
        platform::MsgBox(QStringLiteral("This program is started by Veltora. Please use the Compact and Backup commands of Veltora's File menu."),
                         vb::vbExclamation);
        return Outcome::Refused;
    }
    const QString command = args[1];
    // A start function or connection settings given in options take the place of the defaults; own
    // must outlive params, which may point to it.
    auto start = options.start ? options.start : startInstalled;
    CDAC_ADO_Params own;
    CDAC_ADO_Params* params = options.params;
    try {
        if (!params) {
            own.initDefaults();
            params = &own;
        }
        Outcome done;
        if (command.compare(QStringLiteral("Compact"), Qt::CaseInsensitive) == 0) {
            platform::Hourglass busy;
            Compact(*params);
            done = Outcome::Compacted;
        } else if (command.compare(QStringLiteral("Backup"), Qt::CaseInsensitive) == 0) {
            platform::PromptRequest r;
            r.kind = platform::PromptRequest::Folder;
            r.text = QStringLiteral("Choose the folder that receives the backup folder \"VLBackup\".");
            r.title = QStringLiteral("Backup");
            const platform::PromptReply reply = platform::Prompts().ask(r);
            // Cancelling returns before the start call below, as do a refusal and an error, so the
            // main program is started only after a completed command.
            if (!reply.accepted || reply.files.isEmpty())
                return Outcome::Cancelled;
            const QString where = Backup(*params, reply.files.first());
            platform::MsgBox(QStringLiteral("The database was backed up to ") + where + u'.', vb::vbInformation);
            done = Outcome::BackedUp;
        } else {
            platform::MsgBox(QStringLiteral("Unknown command: ") + command, vb::vbExclamation);
            return Outcome::Refused;
        }
        start(QStringLiteral("veltora"), {});
        return done;
    } catch (const vb::VLError& e) {
        modErrors::ShowAppError(e);
        return Outcome::Failed;
    }
}

} // namespace ToolsProgram
