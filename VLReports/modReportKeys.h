#pragma once
// The report keys and the node-key grammar of the report tree, the column
// catalogue of the details grid and the list statements built from a node key.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <initializer_list>

class CDAC_ADO;

namespace vlreports {

// Splits a node key: reportKey gets the text before the first "_" (the whole
// trimmed key when there is none, with one empty id). A "mniUsers" key with other
// than two or three ids gives no ids.
QStringList getStrID(const QString& nodeKey, QString& reportKey);
// The key is one of the names.
bool isOneOf(const QString& key, std::initializer_list<const char*> names);
// The report key, with "mniUsersGroup" for a user-type folder or user folder.
QString effectiveKey(const QString& nodeKey);
// The first id of a node key is not empty: a class, test, folder or user.
bool isItemNode(const QString& nodeKey);

struct CatalogueColumn {
    QString key;
    int width = 0;   // twips; 0 hides the column
    QString caption;
};
// Every row of the catalogue, keys in the layouts' order; className is the class
// designation of the captions.
QList<CatalogueColumn> buildColumnCatalogue(const QString& className);

// What a details statement is built from besides the node key.
struct StatementInputs {
    bool useDate = false;
    QString dateFrom;        // the engine's date literals
    QString dateTo;
    int32_t userType = 1;
    QString classList;       // "-1,4,9": for anyone but an administrator
    QString substrName;      // MapFunction("substr")
    QString emptyComment;    // EscapeSQL("{\rtf1\fs24 }")
    QString inlineFalse;     // EscapeBoolDB(false, inline)
};
// An id of a node key as a whole number; false for anything else.
bool idNumber(const QString& id, qint64& out);
// A node key split, its ids as numbers; false when an id is not a whole number.
struct NodeIds {
    QString reportKey;
    QStringList ids;
    bool has0 = false;   // the first id is not empty
    qint64 id0 = 0, id1 = 0, id2 = 0;
};
bool nodeIds(const QString& nodeKey, NodeIds& out);
// The inputs for the connection in use.
StatementInputs statementInputs(CDAC_ADO& db, bool useDate, const QDateTime& from, const QDateTime& to, int32_t userType,
                                const QString& classList);
// The list statement for a node key, empty when the node has none. Ids of the key
// that are not whole numbers build no statement.
QString buildDetailsStatement(const QString& nodeKey, const StatementInputs& in);
// The layout key of a node key: "mniUsersGroup" for folders, else the report key.
QString layoutKey(const QString& nodeKey);

// The tree's queries.
QString classesTreeSQL(int32_t userType, int32_t userId);
QString testsTreeSQL(qint64 classId);
QString foldersTreeSQL(qint64 type, qint64 folder);
QString usersTreeSQL(qint64 type, qint64 folder, int32_t userType, const QString& classList, const QString& inlineFalse);

// The reports whose tree node holds classes; the five without children.
const QStringList& reportsWithClasses();
const QStringList& reportsWithoutChildren();

} // namespace vlreports
