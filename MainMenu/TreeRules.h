#pragma once
// The navigation tree's rules without its widgets: the log types of its changes, the
// drag texts it makes, which drops it accepts and with what action, how a drop's ids
// are read, and the item states of its pop-up menus.
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace TreeRules {

// The base of the log types of a node's changes (deletion base + 3, rename base + 5);
// nullopt for the tags that log a deletion as 3 and refuse renames.
std::optional<int32_t> ActionLogBase(const QString& tag);
int32_t DeletionLogType(const QString& tag);


// The drag text of a node: code and id, empty when the node is not dragged. The
// user type is the branch the node lies in (0 outside the three user branches).
QString DragText(const QString& tag, const QString& key, int32_t branchUserType, int32_t catchAllSubjectId);

enum DropAction {
    NoDrop = 0,
    CopyBankQuestions = 1,
    MoveBankQuestions = 2,
    MoveScore = 3,
    Media = 4,
    Users = 5,
    Subjects = 6
};
enum DropEffect { EffectNone = 0, EffectCopy = 1, EffectMove = 2 };
struct DropDecision {
    DropAction action = NoDrop;
    DropEffect effect = EffectNone;
};
// Drag over a target: the suite's text (empty when there is none) or outside files.
DropDecision DragOver(const QString& suiteText, bool hasFiles, const QString& targetTag, const QString& targetKey,
                      int32_t targetBranchUserType, int32_t catchAllSubjectId, bool ctrlOnly);

// The ids after the five-letter code: one for every code, a comma-separated list for
// "QBANK"; nullopt when one is not a whole number (the drop is refused).
std::optional<QList<qint64>> DraggedIds(const QString& suiteText);

// The user type that a user or folder code drags (0 for other codes).
int32_t UserTypeOfCode(const QString& code);

// The target id a drop passes on: the node key without its first letter, a user-type
// root as minus its type, "Media" and "QB" as 0.
QString DropTargetId(const QString& targetTag, const QString& targetKey);

// The auto-scroll direction for a pointer height (twips) in a tree of that height:
// -1 up, 1 down, 0 off.
int AutoScrollDirection(int y, int treeHeight);

// A pop-up menu of the tree for a node: its band and the states of its items.
struct MenuItem {
    QString name;
    bool enabled = true;
    bool visible = true;
    QString caption; // empty: unchanged
};
struct NodeMenu {
    QString band; // empty: no menu
    QList<MenuItem> items;
};
NodeMenu MenuOf(const QString& tag, const QString& nodeText);

} // namespace TreeRules
