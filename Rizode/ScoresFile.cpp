/*
 * Exports one attempt as a small database file. ExportTest checks that the attempt belongs to the
 * logged-in taker, loops until a usable target is chosen, has WriteScoresFile build the database
 * in a temporary folder and then copies it to the target. WriteScoresFile works on the custom
 * connection of the CDAC_ADO object, which it opens itself and closes on success and failure
 * alike. FileName, StartFolder and ExportsAutomatically hold the naming and exit-option rules.
 */
#include "Rizode/ScoresFile.h"

#include "Rizode/CSession.h"
#include "common/CDAC_ADO.h"
#include "common/VLDatabase.h"
#include "common/modDB2Access.h"
#include "common/modVLCommon.h"
#include "common/modVLTestsExchange.h"
#include "platform/FileWriting.h"
#include "platform/Prompt.h"
#include "platform/VLError.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace rizode::ScoresFile {

namespace {

// Selects the custom connection when a recordset is opened; the source rows are read with 1
// instead.
constexpr int32_t kCustom = 5;

QString withSlash(const QString& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// One table: created with the main schema's columns, filled from the open database.
void copyTable(CDAC_ADO& ado, const QString& table, const QString& where)
{
    // The table has to exist before the destination recordset can open on it. The where text ends
    // the source query, so it may carry an order by, as the one for detail does.
    modDB2Access::CreateSchemaTable(table, *ado.GetCustomConnection());
    RecordsetPtr src = ado.RunSQLReturnRS(QStringLiteral("select * from ") + table + QStringLiteral(" where ") + where, 3, 1, 1);
    // The false condition opens the new table with its columns and no rows, just to append to.
    RecordsetPtr dst = ado.RunSQLReturnRS(QStringLiteral("select * from ") + table + QStringLiteral(" where 1 = 0"), 1, 3, kCustom);
    modVLTests::CopyRecords(*src, *dst, nullptr, -1, 0);
    dst->Close();
    src->Close();
}

} // namespace

// WriteScoresFile spells out the same four names in the same order; a change there belongs here
// too.
QStringList Tables()
{
    return {QStringLiteral("summary"), QStringLiteral("detail"), QStringLiteral("takers"), QStringLiteral("standalone")};
}

QString FileName(const QString& personalName, const QString& testName, const QVariant& attempts)
{
    // Null is tested first because toInt() would turn it into 0. Test "Unit 1.2" of "AB" with 3
    // attempts becomes "AB_Unit 1_2#3.mdb"; the extension is added after the replacement, so its
    // dot stays.
    QString name = personalName + u'_' + testName + u'#' + (attempts.isNull() ? QString() : QString::number(attempts.toInt()));
    for (QChar& c : name)
        if (QStringLiteral("\\/:*?\"<>|.").contains(c))
            c = u'_';
    return name + QStringLiteral(".mdb");
}

QString StartFolder(int exitOption, const QString& programFolder)
{
    // Option 2 and unknown values share the Scores folder under the program's.
    switch (exitOption) {
    case 1: return QStringLiteral("/media/");   // where removable disks are mounted
    case 3: return QString();
    default: return withSlash(programFolder) + QStringLiteral("Scores/");
    }
}

bool ExportsAutomatically(int exitOption)
{
    return exitOption == 1 || exitOption == 2;
}

void WriteScoresFile(CDAC_ADO& ado, const QString& path, int32_t suId, int32_t taId, int32_t tstId)
{
    modDB2Access::CreateAccessFile(path);
    ado.OpenCustomAccessConnection(path);
    try {
        platform::db::Connection& file = *ado.GetCustomConnection();
        file.BeginTrans();
        // Two layers undo two things: this one rolls the transaction back, the outer one closes
        // the connection. A VLError from the cleanup itself is dropped so that the first error
        // reaches the caller.
        try {
            const QString su = QString::number(suId);
            copyTable(ado, QStringLiteral("summary"), QStringLiteral("su_id = ") + su);
            copyTable(ado, QStringLiteral("detail"), QStringLiteral("su_id = ") + su + QStringLiteral(" order by section_id, de_id"));
            copyTable(ado, QStringLiteral("takers"), QStringLiteral("ta_id = ") + QString::number(taId));
            copyTable(ado, QStringLiteral("standalone"), QStringLiteral("new_tst_id = ") + QString::number(tstId));
            // No stored password leaves the machine.
            file.Execute(QStringLiteral("update takers set ta_password = Null"));
            file.CommitTrans();
        } catch (...) {
            try {
                file.RollbackTrans();
            } catch (const vb::VLError&) {
            }
            throw;
        }
    } catch (...) {
        try {
            ado.CloseCustomConnection();
        } catch (const vb::VLError&) {
        }
        throw;
    }
    // Outside the try, so a failed close after the commit is reported to the caller instead of
    // being swallowed.
    ado.CloseCustomConnection();
}

bool ExportTest(CSession& session, int32_t& suId, const FolderChooser& choose, QObject* owner)
{
    // vldb() is null until StartUp has made the common session, so this must not run earlier.
    VLDatabase& vldb = *session.vldb();
    CDAC_ADO& ado = vldb.Database();

    // Only an attempt of the taker who is logged in leaves the machine.
    RecordsetPtr rs = ado.RunSQLReturnRS(
        QStringLiteral("select tests.tst_name, summary.tst_id, summary.ta_id, summary.su_attempts from summary "
                       "inner join tests on summary.tst_id = tests.tst_id where summary.su_id = ")
            + QString::number(suId) + QStringLiteral(" and summary.ta_id = ") + QString::number(session.UserTAID()),
        0, 1, 1);
    // An unknown attempt and another taker's look the same here, and both end without a message.
    if (rs->Eof()) {
        rs->Close();
        return false;
    }
    const QString testName = rs->value(0).toString();
    const int32_t tstId = rs->value(1).toInt();
    const int32_t taId = rs->value(2).toInt();
    const QString name = FileName(session.userPersonalName, testName, rs->value(3));
    rs->Close();

    QString target;
    for (;;) {
        const int option = vldb.StandaloneExitOption();
        if (option == 3) {
            platform::MsgBox(QStringLiteral("Saving tests out to a file is not permitted."), vb::vbOKOnly, QString(), owner);
            return false;
        }
        QString folder = StartFolder(option, session.sMyPath());
        if (!choose(folder, QStringLiteral("Select a location for the scores file")))
            return false;
        target = withSlash(folder) + name;
        // Tested before the file: stat() gives ENOENT for a missing folder too, which would then
        // pass as a free name.
        if (!QFileInfo(folder).isDir()) {
            platform::MsgBox(QStringLiteral("Error finding directory for file '") + target
                                 + QStringLiteral("'.\r\n\r\nIf you are trying to use a removable disk (such as a floppy) please "
                                                  "make sure the media is in the drive and formatted correctly."),
                             vb::vbOKOnly, QString(), owner);
            continue;
        }
        struct stat st;
        const QByteArray native = QFile::encodeName(target);
        if (::stat(native.constData(), &st) == 0) {
            // Yes: the old file goes only when the new one is renamed over it.
            if (platform::MsgBox(QStringLiteral("A scores file with the same name (") + target
                                     + QStringLiteral(") already exists. Do you want to overwrite it?"),
                                 vb::vbYesNo | vb::vbExclamation, QString(), owner)
                == vb::vbYes)
                break;
            continue;
        }
        // Nothing is there, so the name is free. Other failures, such as EACCES, are shown and the
        // folder is asked for again.
        if (errno == ENOENT)
            break;
        // Copied before the string building and the message box can change errno.
        const int err = errno;
        platform::MsgBox(QStringLiteral("Error (") + QString::number(err) + QStringLiteral(") checking for already-existing '") + target
                             + QStringLiteral("': \r\n\r\n") + QString::fromLocal8Bit(std::strerror(err)),
                         vb::vbOKOnly, QString(), owner);
    }

    try {
        // Ends with the try block, before the success or error message appears.
        platform::Hourglass busy;
        // Built in a private folder of its own, then written whole into place.
        QTemporaryDir work;
        if (!work.isValid())
            vb::Raise(vb::AppError(39), modVLCommon::GetErrorSource(),
                      QStringLiteral("Tried to create a temporary file to make the scores file, but the OS wouldn't return such a "
                                     "thing for us."));
        const QString temp = work.filePath(QStringLiteral("HVL.mdb"));
        // Returns with the connection closed, so the copy below reads a finished file.
        // QTemporaryDir deletes its folder when the block ends, also after an error.
        WriteScoresFile(ado, temp, suId, taId, tstId);
        QString why;
        if (!platform::CopyFileWhole(temp, target, &why))
            vb::Raise(75, modVLCommon::GetErrorSource(), why);
    } catch (const vb::VLError& e) {
        platform::MsgBox(QStringLiteral("Error when creating scores file: ") + e.Description()
                             + QStringLiteral("\n\nTry again. If you are saving to a floppy, try a different floppy."),
                         vb::vbCritical, QString(), owner);
        return false;
    }
    platform::MsgBox(QStringLiteral("The Scores File has been saved successfully as '") + target + QStringLiteral("'."),
                     vb::vbInformation, QString(), owner);
    return true;
}

} // namespace rizode::ScoresFile
