/*
 * Keeps the media library, whose data is spread over three databases: folders and test questions
 * in the main one, media rows in the media one, bank questions in a third. Branch reads folders
 * and items into one tree, and the other functions change single folders or items by id. Folder 0
 * is the root and has no row of its own to be read. Work that touches several databases opens a
 * transaction guard on each and commits them only after the last step.
 */
#include "MainMenu/MediaModel.h"

#include "common/CDAC_ADO.h"
#include "common/VLDatabase.h"
#include "common/modCache.h"
#include "platform/db/Recordset.h"

#include <QFileInfo>
#include <QSet>
#include <functional>

namespace MediaModel {

namespace {
// The database number passed with each statement; a table is found only under the number of its
// own database.
constexpr int32_t kMain = 1;
constexpr int32_t kMedia = 2;
constexpr int32_t kBank = 3;

// The first column of every record as integers, with Null read as 0. Callers also use it with
// "select 1" as a test of existence, where only an empty result matters.
QList<int32_t> ids(CDAC_ADO& db, const QString& sql, int32_t dbtype)
{
    QList<int32_t> out;
    RecordsetPtr rs = db.RunSQLReturnRS(sql, 0, 1, dbtype);
    for (; !rs->Eof(); rs->MoveNext())
        out << rs->value(0).toInt();
    rs->Close();
    return out;
}

// KindOfName picks entries by position, so the order matters as much as the type numbers. Type 4
// has no entry, and KindOfType answers it with empty texts.
const Kind kKinds[] = {
    {1, QStringLiteral("Images/"), QStringLiteral("picture"), QStringLiteral("PWX")},
    {2, QStringLiteral("Movies/"), QStringLiteral("video"), QStringLiteral("MWX")},
    {3, QStringLiteral("Sounds/"), QStringLiteral("sound"), QStringLiteral("SWX")},
    {5, QStringLiteral("Misc/"), QStringLiteral("misc_media"), QStringLiteral("ZWX")},
};
} // namespace

QString DescriptionOf(const QString& fileName)
{
    // "a.b.jpg" gives "a.b", while ".ico" is kept whole because its dot is at position 0.
    const int dot = int(fileName.lastIndexOf(u'.'));
    return dot > 0 ? fileName.left(dot) : fileName;
}

Kind KindOfName(const QString& fileName)
{
    const int dot = int(fileName.lastIndexOf(u'.'));
    // The extension keeps its dot and is compared in upper case, so "photo.Jpeg" is looked up as
    // ".JPEG". A name without one falls through to the last kind.
    const QString ext = dot > 0 ? fileName.mid(dot).toUpper() : QString();
    static const QSet<QString> pictures{".ICO", ".BMP", ".GIF", ".JPG", ".JPEG"}, movies{".MPG", ".MPEG", ".MOV", ".AVI"},
        sounds{".WAV", ".MID", ".MIDI", ".MP3"};
    if (pictures.contains(ext))
        return kKinds[0];
    if (movies.contains(ext))
        return kKinds[1];
    if (sounds.contains(ext))
        return kKinds[2];
    return kKinds[3];
}

Kind KindOfType(int32_t type)
{
    for (const Kind& k : kKinds)
        if (k.type == type)
            return k;
    return Kind{int16_t(type), QString(), QString(), QString()};
}

// The folder tag "MediaTopic" gives 0 as well, the value that Branch takes as no filter.
int16_t TypeOfTag(const QString& tag)
{
    for (const Kind& k : kKinds)
        if (k.tag == tag)
            return k.type;
    return 0;
}

// Walks down from folder 0, finishing each sub-folder before the items beside it. The type filter
// applies to items only, so a folder left without matching items is still listed.
QList<Node> Branch(CDAC_ADO& db, int16_t typeFilter)
{
    QSet<int32_t> seen;   // a loop in the stored parents ends the walk
    std::function<QList<Node>(int32_t)> level = [&](int32_t folder) {
        QList<Node> out;
        if (seen.contains(folder))
            return out;
        seen.insert(folder);
        // The sub-folders are read to the end and the recordset closed before the recursion
        // starts, so no recordset stays open per level.
        QList<QPair<int32_t, QString>> folders;
        RecordsetPtr rs = db.RunSQLReturnRS(QStringLiteral("select hier_id, hier_name from media_hier where parent_id = %1 order by hier_name").arg(folder), 0, 1, kMain);
        for (; !rs->Eof(); rs->MoveNext())
            folders.append({rs->value(0).toInt(), rs->value(1).toString()});
        rs->Close();
        for (const auto& [id, name] : folders) {
            // Folder and item ids come from different tables and may be equal; the prefixes "m"
            // and "x" keep the keys of folder 12 and item 12 apart.
            Node n{QStringLiteral("m%1").arg(id), name, QStringLiteral("closedFolder"), QStringLiteral("MediaTopic"), {}};
            n.children = level(id);
            out << n;
        }
        QString sql = QStringLiteral("SELECT * FROM media where hier_id = %1").arg(folder);
        if (typeFilter != 0)
            sql += QStringLiteral(" and media_type = %1").arg(typeFilter);
        rs = db.RunSQLReturnRS(sql + QStringLiteral(" order by media_desc"), 0, 1, kMedia);
        for (; !rs->Eof(); rs->MoveNext()) {
            const Kind k = KindOfType(rs->value(QStringLiteral("media_type")).toInt());
            out << Node{QStringLiteral("x%1").arg(rs->value(QStringLiteral("media_id")).toInt()), rs->value(QStringLiteral("media_desc")).toString(), k.image,
                        k.tag, {}};
        }
        rs->Close();
        return out;
    };
    return level(0);
}

int32_t AddFolder(CDAC_ADO& db, int32_t parentId, const QString& name)
{
    // The condition 1 = 0 fetches no record and gives only the columns that AddNew needs.
    RecordsetPtr rs = db.RunSQLReturnRS(QStringLiteral("select * from media_hier where 1 = 0"), 1, 2, kMain);
    rs->AddNew();
    // The id is prepared before Update and read back after it, while the recordset is still open.
    db.SetNextInsertID(*rs, QStringLiteral("media_hier"), QStringLiteral("hier_id"));
    rs->Fields(QStringLiteral("hier_name")) = name;
    rs->Fields(QStringLiteral("parent_id")) = parentId;
    rs->Update();
    const int32_t id = db.RetrieveLastInsertID(*rs, QStringLiteral("media_hier"), QStringLiteral("hier_id"));
    rs->Close();
    return id;
}

namespace {
// Writes through a recordset field, so a quote in the new name needs no escaping. If the row does
// not exist, nothing happens and no error is raised.
void setColumn(CDAC_ADO& db, const QString& sql, const QString& column, const QString& value, int32_t dbtype)
{
    RecordsetPtr rs = db.RunSQLReturnRS(sql, 1, 2, dbtype);
    if (!rs->Eof()) {
        rs->Fields(column) = value;
        rs->Update();
    }
    rs->Close();
}
} // namespace

void RenameFolder(CDAC_ADO& db, int32_t folderId, const QString& name)
{
    setColumn(db, QStringLiteral("select * from media_hier where hier_id = %1").arg(folderId), QStringLiteral("hier_name"), name, kMain);
}

void RenameItem(CDAC_ADO& db, int32_t mediaId, const QString& name)
{
    setColumn(db, QStringLiteral("select * from media where media_id = %1").arg(mediaId), QStringLiteral("media_desc"), name, kMedia);
}

bool MoveItem(CDAC_ADO& db, int32_t mediaId, int32_t folderId)
{
    if (!ids(db, QStringLiteral("select 1 from media where media_id = %1 and hier_id = %2").arg(mediaId).arg(folderId), kMedia).isEmpty())
        return false;
    db.RunSQL(QStringLiteral("update media set hier_id = %1 where media_id = %2").arg(folderId).arg(mediaId), kMedia);
    return true;
}

// Refuses a move onto itself, to the parent it already has, or into its own subtree, which would
// cut the branch off from the root.
bool MayMoveFolder(CDAC_ADO& db, int32_t source, int32_t target)
{
    if (source == target)
        return false;
    if (!ids(db, QStringLiteral("select 1 from media_hier where hier_id = %1 and parent_id = %2").arg(source).arg(target), kMain).isEmpty())
        return false;
    QSet<int32_t> seen;
    // Climbs from the target towards the root. With folder 5 inside folder 2, moving 2 into 5
    // starts at 5, reaches parent 2 and is refused. The seen set ends the climb if the stored
    // parents form a loop.
    for (int32_t id = target; id != 0 && !seen.contains(id);) {
        if (id == source)
            return false;
        seen.insert(id);
        const QList<int32_t> parent = ids(db, QStringLiteral("select parent_id from media_hier where hier_id = %1").arg(id), kMain);
        id = parent.isEmpty() ? 0 : parent.first();
        // Tested again here because reaching 0 ends the loop; this is what refuses folder 0 itself
        // as the source.
        if (id == source)
            return false;
    }
    return true;
}

// Makes no check of its own, so MayMoveFolder has to be asked first.
void MoveFolder(CDAC_ADO& db, int32_t source, int32_t target)
{
    db.RunSQL(QStringLiteral("update media_hier set parent_id = %1 where hier_id = %2").arg(target).arg(source), kMain);
}

void DeleteFolder(CDAC_ADO& db, int32_t folderId)
{
    // The parent must be read before the row is deleted. If folder 7 lies in folder 3, the items
    // and sub-folders of 7 get 3; without a parent row they go to the root.
    const QList<int32_t> parent = ids(db, QStringLiteral("select parent_id from media_hier where hier_id = %1").arg(folderId), kMain);
    const int32_t P = parent.isEmpty() ? 0 : parent.first();
    CDAC_ADO::TransactionGuard main(db, kMain);
    CDAC_ADO::TransactionGuard media(db, kMedia);
    db.RunSQL(QStringLiteral("update media set hier_id = %1  where hier_id = %2").arg(P).arg(folderId), kMedia);
    db.RunSQL(QStringLiteral("delete from media_hier where hier_id = %1").arg(folderId), kMain);
    db.RunSQL(QStringLiteral("update media_hier set parent_id = %1 where parent_id = %2").arg(P).arg(folderId), kMain);
    main.commit();
    media.commit();
}

void DeleteItem(VLDatabase& vldb, const modCache::CacheSession& cache, int32_t mediaId, int16_t type)
{
    CDAC_ADO& db = vldb.Database();
    const QString id = QString::number(mediaId);
    CDAC_ADO::TransactionGuard main(db, kMain);
    CDAC_ADO::TransactionGuard media(db, kMedia);
    CDAC_ADO::TransactionGuard bank(db, kBank);
    db.RunSQL(QStringLiteral("Delete from media where media_id = ") + id, kMedia);
    // Questions refer to media as picture and as feedback, in tests and in the bank alike; 0 marks
    // a question without media.
    for (const char* column : {"pic_id", "fb_media_id"}) {
        const QString c = QString::fromLatin1(column);
        db.RunSQL(QStringLiteral("update vl_questions set %1 = 0 where %1 = ").arg(c) + id, kMain);
        db.RunSQL(QStringLiteral("update qb_questions set %1 = 0 where %1 = ").arg(c) + id, kBank);
    }
    // The content last: a failure above leaves it in place.
    modCache::DeleteMediaBlob(vldb, cache, mediaId, type);
    main.commit();
    media.commit();
    bank.commit();
}

Imported ImportFile(VLDatabase& vldb, const modCache::CacheSession& cache, const QString& folder, const QString& fileName, int32_t hierId,
                    int32_t topicId, const std::function<bool(const QString&)>& replace)
{
    Imported result;
    const QString dir = folder.endsWith(u'/') ? folder : folder + u'/';
    const QFileInfo file(dir + fileName);
    // Returns with ok still false for a missing file or a name of three characters or fewer.
    if (!file.isFile() || fileName.size() <= 3)
        return result;
    CDAC_ADO& db = vldb.Database();
    result.kind = KindOfName(fileName);
    result.description = DescriptionOf(fileName);
    const qint64 size = file.size();
    QString contentFolder = vldb.mediaPath() + result.kind.folder;
    const QList<int32_t> found =
        ids(db, QStringLiteral("SELECT media_id FROM media WHERE hier_id = %1 and media_filename = '").arg(hierId) + db.EscapeSQL(fileName)
                    + QStringLiteral("' and media_type = %1").arg(result.kind.type),
            kMedia);
    result.ok = true;
    if (!found.isEmpty()) {
        result.mediaId = found.first();
        // Without a replace function, or when it answers no, the stored content stays and the
        // result is still ok with the existing id. A replacement updates content and size but not
        // the description.
        if (replace && replace(fileName)) {
            modCache::StoreMediaFile(vldb, cache, result.mediaId, dir, fileName, contentFolder, result.kind.type);
            db.RunSQL(QStringLiteral("update media set media_size = %1 where media_id = %2").arg(size).arg(result.mediaId), kMedia);
        }
        return result;
    }
    // The content is stored under the new row's id, so the row comes first; an exception while
    // storing takes the row back.
    CDAC_ADO::TransactionGuard txn(db, kMedia);
    RecordsetPtr rs = db.RunSQLReturnRS(QStringLiteral("SELECT * from media where 1 = 0"), 1, 2, kMedia);
    rs->AddNew();
    db.SetNextInsertID(*rs, QStringLiteral("media"), QStringLiteral("media_id"));
    rs->Fields(QStringLiteral("topic_id")) = topicId;
    rs->Fields(QStringLiteral("media_desc")) = result.description;
    rs->Fields(QStringLiteral("media_filename")) = fileName;
    rs->Fields(QStringLiteral("media_size")) = size;
    rs->Fields(QStringLiteral("media_type")) = result.kind.type;
    rs->Fields(QStringLiteral("hier_id")) = hierId;
    rs->Update();
    result.mediaId = db.RetrieveLastInsertID(*rs, QStringLiteral("media"), QStringLiteral("media_id"));
    rs->Close();
    modCache::StoreMediaFile(vldb, cache, result.mediaId, dir, fileName, contentFolder, result.kind.type);
    txn.commit();
    result.added = true;
    return result;
}

} // namespace MediaModel
