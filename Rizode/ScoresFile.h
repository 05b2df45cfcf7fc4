#pragma once
// The scores file of a stand-alone database: one attempt with its answers, its
// taker (without the password) and the ties of its test to the central database,
// in a local database file that Veltora imports.
#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>

class CDAC_ADO;
class QObject;

namespace rizode {

class CSession;

namespace ScoresFile {

// The tables of a scores file, in the order they are written.
QStringList Tables();

// personalName "_" testName "#" attempts, with \ / : * ? " < > | . made "_",
// and ".mdb" after it. Null attempts give nothing after "#".
QString FileName(const QString& personalName, const QString& testName, const QVariant& attempts);

// The folder the picker opens on for a stand-alone exit option (empty for 3,
// which refuses writing), and whether the end of an attempt exports by itself.
QString StartFolder(int exitOption, const QString& programFolder);
bool ExportsAutomatically(int exitOption);

// Builds the scores file at path (any file there is replaced) from the rows of the
// open database, whatever its engine, in one transaction on the custom connection.
void WriteScoresFile(CDAC_ADO& ado, const QString& path, int32_t suId, int32_t taId, int32_t tstId);

// Chooses a folder: folder holds the start folder and receives the choice; false
// when cancelled.
using FolderChooser = std::function<bool(QString& folder, const QString& title)>;

// Writes attempt suId of the logged-in taker to a scores file in a folder the taker
// chooses. True when written and the success shown; false otherwise (an unknown
// attempt, another taker's, exit option 3, a cancel or a failure, shown).
bool ExportTest(CSession& session, int32_t& suId, const FolderChooser& choose, QObject* owner = nullptr);

} // namespace ScoresFile
} // namespace rizode
