#pragma once
// Media items and the institution's logo as local files. With tables mediabin and
// logobin on the main database the bytes are blobs, written once per program run
// into the cache folders under the program folder's "tmp" (files named by media
// id); without them they are files of the data folder's "media" and "logo" folders.
// Reads of the blobs run on the main database, writes and deletes on the media one.
//
// Every file name that comes from a stored row or an imported file goes through
// SafeFileName, and the path made of it must lie in its folder.
#include <QDateTime>
#include <QString>
#include <cstdint>

class VLCommonSession;
class VLDatabase;

namespace platform::db {
class Recordset;
}

namespace modCache {

// The largest media item an exchange file may carry.
constexpr qint64 MaxMediaBytes = qint64(512) << 20;

// What the cache needs of the session. A cache file counts as fresh only when it was
// written after createdAt, so no file of an earlier run is trusted.
struct CacheSession {
    QString dataFolder;      // sPath: holds "media" and "logo"
    QString programFolder;   // sMyPath: holds "tmp"
    QDateTime createdAt;     // the session's creation time
    static CacheSession of(const VLCommonSession& session);
};

// Whether the main database holds the media blobs (mediabin) and the logo (logobin);
// asked at every use. A data folder's main file holds neither, so there media and
// logo are files.
bool HasMediaBlobs(VLDatabase& db);
bool HasLogoBlob(VLDatabase& db);

// The folder of a media type: 1 "/Images/", 2 "/Movies/", 3 "/Sounds/", 5 "/Misc/",
// every other type the empty text.
QString MediaTypeFolder(int32_t type);

// The base name only, without "/", "\", ":", control characters and ".."; an empty
// result (or ".") becomes "media".
QString SafeFileName(const QString& storedName);
// folder + SafeFileName(storedName); raises runtime error 75 when the path, links
// resolved, would not lie in the folder.
QString SafeFilePath(const QString& folder, const QString& storedName);

// True when the file exists and was written after the session was created; a file
// that exists but is older is deleted (a failed delete is ignored).
bool IsFreshCacheFile(const QString& path, const QDateTime& createdAt);
// Runs the query on the main database; when it returns a row, writes the column of
// the first row as raw bytes to folder + fileName (replacing it) and returns that
// path; no row: the empty text and nothing written.
QString SaveBlobToTmp(VLDatabase& db, const CacheSession& session, const QString& query, const QString& folder,
                      const QString& fileName, const QString& column);
// Copies the source to folder + fileName, replacing it; a failed copy is ignored.
void CopyIntoTmp(const CacheSession& session, const QString& source, const QString& folder, const QString& fileName);

// File mode: the media file of the data folder; empty when the file there is not
// as large as the item's row says (another item's, left by a killed import). Blob
// mode: the cache file, written first when not fresh or not the blob's size;
// empty when the item has no blob.
QString GetMediaFile(VLDatabase& db, const CacheSession& session, int32_t mediaId, int32_t type);
// A copy named id + "_" + the item's file name in the type's cache folder, for callers
// that need the extension; made from the id file when not fresh (in blob mode
// GetMediaFile must have run for the id in this run).
QString GetMediaFileAs(VLDatabase& db, const CacheSession& session, int32_t mediaId, int32_t type, const QString& fileName);
// Stores sourceFolder + fileName as the item's content and drops its named copy.
// In file mode mediaFolder is given back as the stored file's path.
QString StoreMediaFile(VLDatabase& db, const CacheSession& session, int32_t mediaId, const QString& sourceFolder,
                       const QString& fileName, QString& mediaFolder, int32_t type);
// Removes the item's stored content, its cache file and its first named copy.
void DeleteMediaBlob(VLDatabase& db, const CacheSession& session, int32_t mediaId, int32_t type);

// With logobin: the logo's cache file in "tmp/Logo", written first when not fresh
// (empty when logobin has no row). Without: the logo's file in the data folder.
QString GetLogoFile(VLDatabase& db, const CacheSession& session, const QString& logoFileName);
QString StoreLogoFile(VLDatabase& db, const CacheSession& session, const QString& sourcePath, const QString& logoFileName);

// Exchange files: appends the item's bytes to dest (a mediabin table: id, size, pic).
void ExportMediaBlob(VLDatabase& db, const CacheSession& session, platform::db::Recordset& dest, int32_t mediaId, int32_t type);
// Stores the bytes of the current row of source as the content of a new item;
// an empty source stores nothing. In file mode a pending file (named by host and
// process) waits for CommitImportedMediaFile to give it the item's name.
void ImportMediaBlob(VLDatabase& db, const CacheSession& session, platform::db::Recordset& source, int32_t newMediaId,
                     int32_t type, bool pending = false);
// The pending file of an import, and its move to the item's name once committed.
QString PendingMediaFile(const CacheSession& session, int32_t mediaId, int32_t type);
void CommitImportedMediaFile(const CacheSession& session, int32_t mediaId, int32_t type);
// Removes the pending media files that imports of this host left when their
// program ended before they finished; returns how many.
int RemoveStaleImportFiles(const QString& dataFolder);

} // namespace modCache
