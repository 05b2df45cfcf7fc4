#pragma once
// The maintenance program: started by Veltora (or the report program) with its
// caller token and "Compact" or "Backup"; compacts or backs up the database and
// starts Veltora again.
#include <QString>
#include <QStringList>
#include <functional>

class CDAC_ADO_Params;

namespace ToolsProgram {

enum class Outcome { Refused, Failed, Compacted, BackedUp, Cancelled };

struct Options {
    CDAC_ADO_Params* params = nullptr;   // the registry's settings when null
    // Starts a program of the installation folder; the default starts <myPath>/<name>.
    std::function<bool(const QString& program, const QStringList& args)> start;
};

// Runs the command line (the words after the program name).
Outcome Run(const QStringList& args, const Options& options = {});

// SQL Server's compact statement for a database name (the name quoted as an identifier).
QString SqlServerCompactStatement(const QString& databaseName);

// The compact commands, on an open session's engine.
void Compact(CDAC_ADO_Params& params);
// Copies the Access files into "VLBackup" under the folder; returns the backup folder.
QString Backup(CDAC_ADO_Params& params, const QString& folder);

} // namespace ToolsProgram
