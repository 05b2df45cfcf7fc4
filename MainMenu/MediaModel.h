#pragma once
// The database work of the media panel: the library branch, media folders made,
// renamed, moved and deleted, items renamed, moved and deleted with their question
// references, and the import of one file. Ids reach SQL only as integers.
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

class CDAC_ADO;
class VLDatabase;
namespace modCache {
struct CacheSession;
}

namespace MediaModel {

// What an extension makes of a file.
struct Kind {
    int16_t type = 5;
    QString folder;   // "Images/", "Movies/", "Sounds/", "Misc/"
    QString image;
    QString tag;
};
Kind KindOfName(const QString& fileName);
// The tag of an item node to its type (0 when it is none).
int16_t TypeOfTag(const QString& tag);
// The image and tag of a stored type; empty for an unknown type.
Kind KindOfType(int32_t type);
// The description of a file name: before the last "." unless that is the first character.
QString DescriptionOf(const QString& fileName);

// One node of the library branch.
struct Node {
    QString key, text, image, tag;
    QList<Node> children;
};
// Folders first by name, then items by description, at every level; type 0 takes every type.
QList<Node> Branch(CDAC_ADO& db, int16_t typeFilter);

int32_t AddFolder(CDAC_ADO& db, int32_t parentId, const QString& name);
void RenameFolder(CDAC_ADO& db, int32_t folderId, const QString& name);
void RenameItem(CDAC_ADO& db, int32_t mediaId, const QString& name);
// False when nothing was to be moved.
bool MoveItem(CDAC_ADO& db, int32_t mediaId, int32_t folderId);
bool MayMoveFolder(CDAC_ADO& db, int32_t source, int32_t target);
void MoveFolder(CDAC_ADO& db, int32_t source, int32_t target);
// The folder's items and sub-folders go to its parent; one transaction.
void DeleteFolder(CDAC_ADO& db, int32_t folderId);
// The content, the row and every question reference to it, together.
void DeleteItem(VLDatabase& vldb, const modCache::CacheSession& cache, int32_t mediaId, int16_t type);

struct Imported {
    bool ok = false;        // counted as a failure when false
    bool added = false;     // a new row (else replaced or kept)
    int32_t mediaId = 0;
    QString description;
    Kind kind;
};
// Imports folder/fileName into the library folder; replace answers the question
// about a file of that name and type already in the folder.
Imported ImportFile(VLDatabase& vldb, const modCache::CacheSession& cache, const QString& folder, const QString& fileName, int32_t hierId,
                    int32_t topicId, const std::function<bool(const QString& fileName)>& replace);

} // namespace MediaModel
