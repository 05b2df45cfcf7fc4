#pragma once
// What the navigation tree shows, without widgets: plain nodes built from the
// database's rows. Reading (the SQL), writing (the rows the tree creates) and
// building (keys, texts, images, tags, order) are separate steps, so each can be
// tested and timed alone; the tree control only shows what is built here.
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

class CDAC_ADO;

namespace TreeModel {

struct TreeNode {
    QString key;
    QString text;
    QString image;
    QString tag;
    QString selectedImage;
    bool expanded = false;
    QList<TreeNode> children;
};

// The tag of the placeholder child that keeps a user folder's expand button until
// the folder is loaded.
QString PlaceholderTag();
TreeNode Placeholder();

// ---- classes, tests and surveys ------------------------------------------------------

struct ClassRow {
    int32_t id = 0;
    QString code;
};
struct TestRow {
    int32_t classId = 0;
    int32_t testId = 0;
    QString name;
    int32_t testType = 0;
};

// The classes the user sees (the statement the main window sets for the user).
QList<ClassRow> ReadClasses(CDAC_ADO& db, const QString& userClassesSQL);
// Every test and survey with its classes, by name and id: the rows of one test adjacent.
QList<TestRow> ReadClassTests(CDAC_ADO& db);
// Creates the class "ARCHIVE" and gives its id.
int32_t InsertArchiveClass(CDAC_ADO& db);
// The id of the class whose code is "ARCHIVE" among the rows, 0 when there is none.
int32_t ArchiveIdOf(const QList<ClassRow>& classes);

// The "Classes" node with a node per class (the archive class last, tagged
// "ArchiveClass") and each class's tests and surveys. A test key already in use
// (keyInUse, or made earlier in this branch) gets "d" and the next value of
// collisions appended until it is free. A test in two shown classes is marked as
// shared ("openTestSh") under both.
TreeNode BuildClassesBranch(const QString& text, const QList<ClassRow>& classes, int32_t archiveId,
                            const QList<TestRow>& tests, int& collisions,
                            const std::function<bool(const QString&)>& keyInUse = {});

// ---- users ---------------------------------------------------------------------------

struct Designations {
    QString instructors;
    QString takers;
    QString administrators;
};
// "Users" with its user-type nodes, each with a placeholder child: Instructors for an
// administrator, Takers always, Admins for the initial administrator only.
TreeNode BuildUsersBranch(bool administrator, bool initialAdministrator, const Designations& names);

// The display name of a user node.
QString MakeUserName(const QString& sLast, const QString& sFirst, const QString& sUsername, const QString& id,
                     int32_t userType);

// The content of a user folder (folder 0: the top of the user type's branch):
// its sub-folders, each with a placeholder child, then its users.
QList<TreeNode> ReadFolderContent(CDAC_ADO& db, int32_t folder, int32_t userType, bool showDisabledUsers);

// ---- subjects ------------------------------------------------------------------------

// The id of the catch-all subject "GENERIC", created when there is none.
int32_t GenericTopicId(CDAC_ADO& db);

struct TopicRow {
    int32_t id = 0;
    QString name;
    int32_t parent = 0;
};
// Every subject but the catch-all one, by name and id.
QList<TopicRow> ReadTopics(CDAC_ADO& db, int32_t genericId);
// The subject tree depth first from the top (parent 0), then the catch-all subject.
QList<TreeNode> BuildSubjects(const QList<TopicRow>& topics, int32_t genericId);

// Statements run by the read and write steps since the program started (benchmarks).
uint64_t StatementCount();

} // namespace TreeModel
