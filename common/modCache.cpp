#include "common/modCache.h"
#include "common/VLCommonSession.h"
#include "common/VLDatabase.h"
#include "common/modTmp.h"
#include "platform/Paths.h"
#include "platform/VB.h"
#include "platform/VLError.h"
#include "platform/db/Recordset.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCryptographicHash>
#include <QRegularExpression>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace modCache {

namespace {

// Pieces joined as written; a doubled separator between two pieces counts as one.
QString joined(const QString& a, const QString& b, const QString& c = QString())
{
    QString p = platform::ToLocalPath(a + u'/' + b + (c.isEmpty() ? QString() : u'/' + c));
    static const QRegularExpression repeated(QStringLiteral("/{2,}"));
    p.replace(repeated, QStringLiteral("/"));
    return p;
}

// The files of a data folder share one connection, which sees the tables of every
// file; only the main file's own tables make blob mode there.
bool mainHasTable(VLDatabase& db, const QString& table)
{
    CDAC_ADO& ado = db.Database();
    return ado.tableExists(ado.DatabaseEngineType() == 1 ? QStringLiteral("main.") + table : table, 1);
}

QString cacheFolder(const CacheSession& s, int32_t type) { return modTmp::GetTmpPath(s.programFolder, MediaTypeFolder(type)); }
QString logoCacheFolder(const CacheSession& s) { return modTmp::GetTmpPath(s.programFolder, QStringLiteral("/Logo/")); }
QString mediaFolder(const CacheSession& s, int32_t type) { return joined(s.dataFolder, QStringLiteral("media/"), MediaTypeFolder(type)); }
QString logoFolder(const CacheSession& s) { return joined(s.dataFolder, QStringLiteral("logo/")); }
QString copyName(int32_t mediaId, const QString& fileName) { return QString::number(mediaId) + u'_' + SafeFileName(fileName); }

QByteArray readWhole(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        vb::RaiseRuntime(53);
    return f.readAll();
}

// Replaces the file (a link standing there is removed, never followed).
void writeWhole(const QString& path, const QByteArray& bytes)
{
    QFile::remove(path);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        vb::RaiseRuntime(75);
}

// The earlier file goes only once the copy is complete; a failed copy leaves it.
// A copy counts as written now, whatever time the source carries.
bool copyReplacing(const QString& source, const QString& dest)
{
    const QString part = dest + QStringLiteral(".part");
    QFile::remove(part);
    if (!QFile::copy(source, part))
        return false;
    {
        QFile f(part);
        if (f.open(QIODevice::ReadWrite))
            f.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime);
    }
    QFile::remove(dest);
    if (QFile::rename(part, dest))
        return true;
    QFile::remove(part);
    return false;
}

QByteArray leading(const QVariant& pic, const QVariant& size)
{
    const QByteArray bytes = pic.toByteArray();
    if (size.isNull() || !vb::IsNumeric(size))
        return bytes;
    const int32_t n = vb::CLng(vb::CDbl(size));
    return n < 0 ? bytes : bytes.left(n);
}

void addBlobRow(platform::db::Recordset& rs, const QVariant& id, const QVariant& size, const QByteArray& pic)
{
    rs.AddNew();
    if (id.isValid())
        rs.Fields(QStringLiteral("id")) = id;
    rs.Fields(QStringLiteral("size")) = size;
    rs.Fields(QStringLiteral("pic")) = pic;
    rs.Update();
}

void removeFirstNamedCopy(const CacheSession& s, int32_t mediaId, int32_t type)
{
    const QString folder = cacheFolder(s, type);
    const QStringList names = QDir(folder).entryList({QString::number(mediaId) + QStringLiteral("_*")},
                                                     QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
    if (!names.isEmpty())
        QFile::remove(folder + names.first());
}

// What a media file of an import is called until the import is committed: the id,
// then this host and process, so that what a killed import left is known as such.
QString pendingSuffix()
{
    static const QString host = QString::fromLatin1(
        QCryptographicHash::hash(QSysInfo::machineHostName().toUtf8(), QCryptographicHash::Md5).toHex().left(8));
    return QStringLiteral(".importing-%1-%2").arg(host).arg(::getpid());   // the process asked each time: it may have forked
}

// The size the database gives for the item's bytes, -1 when it gives none.
qint64 storedSize(VLDatabase& db, int32_t mediaId, bool blobs)
{
    RecordsetPtr rs = db.Database().RunSQLReturnRS(
        blobs ? QStringLiteral("select size from mediabin where id = %1").arg(mediaId)
              : QStringLiteral("select media_size from media where media_id = %1").arg(mediaId),
        0, 1, blobs ? 1 : 2);
    const QVariant v = rs->Eof() ? QVariant() : rs->value(0);
    rs->Close();
    return v.isNull() || !vb::IsNumeric(v) ? -1 : qint64(vb::CDbl(v));
}

// A file taken for an item must be the item's: as large as its row says.
bool belongsTo(const QString& path, qint64 size)
{
    return size < 0 || QFileInfo(path).size() == size;
}

} // namespace

bool HasMediaBlobs(VLDatabase& db) { return mainHasTable(db, QStringLiteral("mediabin")); }
bool HasLogoBlob(VLDatabase& db) { return mainHasTable(db, QStringLiteral("logobin")); }

CacheSession CacheSession::of(const VLCommonSession& session)
{
    return CacheSession{session.sPath(), session.sMyPath(), session.createdAt()};
}

QString MediaTypeFolder(int32_t type)
{
    switch (type) {
    case 1: return QStringLiteral("/Images/");
    case 2: return QStringLiteral("/Movies/");
    case 3: return QStringLiteral("/Sounds/");
    case 5: return QStringLiteral("/Misc/");
    default: return QString();
    }
}

QString SafeFileName(const QString& storedName)
{
    QString name = storedName;
    const qsizetype cut = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    if (cut >= 0)
        name = name.mid(cut + 1);
    QString kept;
    for (QChar c : name)
        if (c != u':' && c.category() != QChar::Other_Control)
            kept += c;
    while (kept.contains(QStringLiteral("..")))
        kept.remove(QStringLiteral(".."));
    if (kept.isEmpty() || kept == QStringLiteral("."))
        kept = QStringLiteral("media");
    return kept;
}

QString SafeFilePath(const QString& folder, const QString& storedName)
{
    QString dir = platform::ToLocalPath(folder);
    while (dir.endsWith(u'/') && dir.size() > 1)
        dir.chop(1);
    const QString path = dir + u'/' + SafeFileName(storedName);
    const QFileInfo fi(path);
    const QFileInfo di(dir);
    const QString base = (di.exists() ? di.canonicalFilePath() : di.absoluteFilePath()) + u'/';
    const QString resolved = fi.isSymLink() || fi.exists() ? fi.canonicalFilePath() : di.exists() ? base + fi.fileName() : fi.absoluteFilePath();
    // A link whose target is gone resolves to nothing: it cannot be trusted either.
    if (resolved.isEmpty() || !resolved.startsWith(base))
        vb::RaiseRuntime(75);
    return path;
}

bool IsFreshCacheFile(const QString& path, const QDateTime& createdAt)
{
    const QFileInfo fi(path);
    if (!fi.exists())
        return false;
    if (fi.lastModified() > createdAt)
        return true;
    QFile::remove(path);
    return false;
}

QString SaveBlobToTmp(VLDatabase& db, const CacheSession& session, const QString& query, const QString& folder,
                      const QString& fileName, const QString& column)
{
    RecordsetPtr rs = db.Database().RunSQLReturnRS(query, 0, 1, 1);
    if (rs->Eof()) {
        rs->Close();
        return QString();
    }
    const QByteArray bytes = rs->value(column).toByteArray();
    rs->Close();
    modTmp::EnsureTmpFolder(session.programFolder, folder);
    const QString path = SafeFilePath(folder, fileName);
    writeWhole(path, bytes);
    return path;
}

void CopyIntoTmp(const CacheSession& session, const QString& source, const QString& folder, const QString& fileName)
{
    modTmp::EnsureTmpFolder(session.programFolder, folder);
    copyReplacing(platform::ToLocalPath(source), SafeFilePath(folder, fileName));
}

QString GetMediaFile(VLDatabase& db, const CacheSession& session, int32_t mediaId, int32_t type)
{
    const QString id = QString::number(mediaId);
    if (!HasMediaBlobs(db)) {
        // A file left by another item of that id (a killed import's) is not this item's.
        const QString path = mediaFolder(session, type) + id;
        if (QFileInfo::exists(path) && !belongsTo(path, storedSize(db, mediaId, false)))
            return QString();
        return path;
    }
    const QString folder = cacheFolder(session, type);
    const QString path = SafeFilePath(folder, id);
    if (IsFreshCacheFile(path, session.createdAt) && belongsTo(path, storedSize(db, mediaId, true)))
        return path;
    return SaveBlobToTmp(db, session, QStringLiteral("select * from mediabin where id = ") + id, folder, id, QStringLiteral("pic"));
}

QString GetMediaFileAs(VLDatabase& db, const CacheSession& session, int32_t mediaId, int32_t type, const QString& fileName)
{
    const QString folder = cacheFolder(session, type);
    const QString name = copyName(mediaId, fileName);
    const QString path = SafeFilePath(folder, name);
    if (!IsFreshCacheFile(path, session.createdAt)) {
        const QString id = QString::number(mediaId);
        const QString source = HasMediaBlobs(db) ? folder + id : mediaFolder(session, type) + id;
        CopyIntoTmp(session, source, folder, name);
    }
    return path;
}

QString StoreMediaFile(VLDatabase& db, const CacheSession& session, int32_t mediaId, const QString& sourceFolder,
                       const QString& fileName, QString& mediaFolderArg, int32_t type)
{
    // The source is the file the user chose to import; only its name is stored.
    const QString source = joined(sourceFolder, fileName);
    const QString id = QString::number(mediaId);
    QString result;
    if (HasMediaBlobs(db)) {
        const QByteArray bytes = readWhole(source);
        CDAC_ADO& ado = db.Database();
        // The earlier content goes only when the new one is stored.
        CDAC_ADO::TransactionGuard txn(ado, 2);
        ado.RunSQL(QStringLiteral("delete from mediabin where id = ") + id, 2);
        RecordsetPtr rs = ado.RunSQLReturnRS(QStringLiteral("select * from mediabin where 1 = 0"), 1, 3, 2);
        addBlobRow(*rs, mediaId, int32_t(bytes.size()), bytes);
        rs->Close();
        txn.commit();
        const QString folder = cacheFolder(session, type);
        CopyIntoTmp(session, source, folder, id);
        result = folder + id;
    } else {
        const QString folder = platform::ToLocalPath(mediaFolderArg);
        if (!QFileInfo(folder).isDir())
            QDir().mkpath(folder);
        mediaFolderArg = joined(folder, id);
        // The earlier content is replaced, never kept beside the new one.
        copyReplacing(source, mediaFolderArg);
        result = mediaFolderArg;
    }
    try {
        QFile::remove(SafeFilePath(cacheFolder(session, type), copyName(mediaId, fileName)));
    } catch (const vb::VLError&) {
    }
    return result;
}

void DeleteMediaBlob(VLDatabase& db, const CacheSession& session, int32_t mediaId, int32_t type)
{
    const QString id = QString::number(mediaId);
    QString file;
    if (HasMediaBlobs(db)) {
        db.Database().RunSQL(QStringLiteral("delete from mediabin where id = ") + id, 2);
        file = cacheFolder(session, type) + id;
    } else {
        file = mediaFolder(session, type) + id;
    }
    QFile::remove(file);
    removeFirstNamedCopy(session, mediaId, type);
}

QString GetLogoFile(VLDatabase& db, const CacheSession& session, const QString& logoFileName)
{
    if (!HasLogoBlob(db))
        return SafeFilePath(logoFolder(session), logoFileName);
    const QString folder = logoCacheFolder(session);
    const QString path = SafeFilePath(folder, logoFileName);
    if (IsFreshCacheFile(path, session.createdAt))
        return path;
    return SaveBlobToTmp(db, session, QStringLiteral("select * from logobin"), folder, SafeFileName(logoFileName), QStringLiteral("pic"));
}

QString StoreLogoFile(VLDatabase& db, const CacheSession& session, const QString& sourcePath, const QString& logoFileName)
{
    const QString source = platform::ToLocalPath(sourcePath);
    if (!HasLogoBlob(db)) {
        const QString folder = logoFolder(session);
        QDir().mkpath(folder);
        const QString dest = SafeFilePath(folder, logoFileName);
        copyReplacing(source, dest);
        return dest;
    }
    const QByteArray bytes = readWhole(source);
    CDAC_ADO& ado = db.Database();
    CDAC_ADO::TransactionGuard txn(ado, 2);
    ado.RunSQL(QStringLiteral("delete from logobin"), 2);
    RecordsetPtr rs = ado.RunSQLReturnRS(QStringLiteral("select * from logobin where 1 = 0"), 1, 3, 2);
    addBlobRow(*rs, QVariant(), int32_t(bytes.size()), bytes);
    rs->Close();
    txn.commit();
    const QString folder = logoCacheFolder(session);
    CopyIntoTmp(session, source, folder, logoFileName);
    return SafeFilePath(folder, logoFileName);
}

void ExportMediaBlob(VLDatabase& db, const CacheSession& session, platform::db::Recordset& dest, int32_t mediaId, int32_t type)
{
    const QString id = QString::number(mediaId);
    CDAC_ADO& ado = db.Database();
    if (HasMediaBlobs(db)) {
        RecordsetPtr rs = ado.RunSQLReturnRS(QStringLiteral("select * from mediabin where id = ") + id, 0, 1, 1);
        if (!rs->Eof())
            addBlobRow(dest, rs->value(QStringLiteral("id")), rs->value(QStringLiteral("size")),
                       leading(rs->value(QStringLiteral("pic")), rs->value(QStringLiteral("size"))));
        rs->Close();
        return;
    }
    RecordsetPtr rs = ado.RunSQLReturnRS(QStringLiteral("select * from media where media_id = ") + id, 0, 1, 2);
    if (!rs->Eof()) {
        const QVariant size = rs->value(QStringLiteral("media_size"));
        rs->Close();
        addBlobRow(dest, mediaId, size, readWhole(GetMediaFile(db, session, mediaId, type)));
        return;
    }
    rs->Close();
}

void ImportMediaBlob(VLDatabase& db, const CacheSession& session, platform::db::Recordset& source, int32_t newMediaId,
                     int32_t type, bool pending)
{
    if (source.Eof())
        return;
    const QVariant size = source.value(QStringLiteral("size"));
    const QByteArray bytes = leading(source.value(QStringLiteral("pic")), size);
    if (HasMediaBlobs(db)) {
        RecordsetPtr rs = db.Database().RunSQLReturnRS(QStringLiteral("select * from mediabin where 1 = 0"), 1, 3, 2);
        addBlobRow(*rs, newMediaId, size, bytes);
        rs->Close();
        return;
    }
    const QString folder = mediaFolder(session, type);
    QDir().mkpath(folder);
    writeWhole(folder + QString::number(newMediaId) + (pending ? pendingSuffix() : QString()), bytes);
}

QString PendingMediaFile(const CacheSession& session, int32_t mediaId, int32_t type)
{
    return mediaFolder(session, type) + QString::number(mediaId) + pendingSuffix();
}

void CommitImportedMediaFile(const CacheSession& session, int32_t mediaId, int32_t type)
{
    const QString final = mediaFolder(session, type) + QString::number(mediaId);
    QFile::remove(final);
    QFile::rename(PendingMediaFile(session, mediaId, type), final);
}

int RemoveStaleImportFiles(const QString& dataFolder)
{
    static const QRegularExpression pending(QStringLiteral("^\\d+\\.importing-([0-9a-f]{8})-(\\d+)$"));
    const QString ownHost = pendingSuffix().section(u'-', 1, 1);
    int removed = 0;
    const CacheSession s{dataFolder, QString(), QDateTime()};
    for (int32_t type : {1, 2, 3, 5}) {
        const QString folder = mediaFolder(s, type);
        for (const QString& n : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            const QRegularExpressionMatch m = pending.match(n);
            if (!m.hasMatch() || m.captured(1) != ownHost)
                continue;
            const pid_t pid = pid_t(m.captured(2).toLongLong());
            if (pid <= 0 || ::kill(pid, 0) == 0 || errno != ESRCH)
                continue;
            if (QFile::remove(folder + n))
                ++removed;
        }
    }
    return removed;
}

} // namespace modCache
