/*
 * Turns node tags, keys and drag texts into plain results: log numbers, drop decisions and menu
 * states. A drag text made by DragText is a five-letter code followed by an id; DragOver reads the
 * code to accept or refuse a target, DraggedIds parses what follows it, and DropTargetId supplies
 * the target's id. These functions share the five-letter width, so a code of another length would
 * be misread by all of them. No state is kept between calls beyond constant tables.
 */
#include "MainMenu/TreeRules.h"

#include <QHash>
#include <QSet>

namespace TreeRules {

namespace {

const QSet<QString>& mediaItemTags()
{
    static const QSet<QString> tags {QStringLiteral("PWX"), QStringLiteral("SWX"), QStringLiteral("MWX"),
                                     QStringLiteral("ZWX")};
    return tags;
}

// The result is compared with a target's tag in DragOver, so these strings must match the tags of
// the user-type root nodes exactly.
QString rootOfType(int32_t type)
{
    switch (type) {
    case 1: return QStringLiteral("Admins");
    case 2: return QStringLiteral("Instructors");
    case 3: return QStringLiteral("Takers");
    default: return QString();
    }
}

} // namespace

// Tags missing from the table give nullopt rather than 0, so a caller can tell "no base" from a
// number. The comparison is case-sensitive.
std::optional<int32_t> ActionLogBase(const QString& tag)
{
    static const QHash<QString, int32_t> bases {
        {QStringLiteral("Tests"), 20},     {QStringLiteral("Surveys"), 20}, {QStringLiteral("Classes"), 30},
        {QStringLiteral("Class"), 30},     {QStringLiteral("Users"), 40},   {QStringLiteral("User"), 40},
        {QStringLiteral("QBTopic"), 60},   {QStringLiteral("PWX"), 90},     {QStringLiteral("SWX"), 90},
        {QStringLiteral("MWX"), 90},       {QStringLiteral("ZWX"), 90},     {QStringLiteral("MediaTopic"), 260},
        {QStringLiteral("UserTopic"), 270}};
    const auto it = bases.constFind(tag);
    return it == bases.cend() ? std::nullopt : std::optional<int32_t>(*it);
}

// A "Tests" node gives 20 + 3 = 23 and a "MediaTopic" node 263, while a tag without a base, such
// as "Admins", gives plain 3.
int32_t DeletionLogType(const QString& tag)
{
    const auto base = ActionLogBase(tag);
    return base ? *base + 3 : 3;
}

QString DragText(const QString& tag, const QString& key, int32_t branchUserType, int32_t catchAllSubjectId)
{
    // The key is one letter followed by the id, so "X12" yields "12". A key whose rest is not a
    // whole number cannot name a database row and makes the node undraggable.
    const QString id = key.mid(1);
    bool numeric = false;
    id.toLongLong(&numeric);
    if (!numeric)
        return QString();
    if (tag == QLatin1String("MediaTopic"))
        return QStringLiteral("UMTOP") + id;
    if (mediaItemTags().contains(tag))
        return QStringLiteral("UMEDI") + id;
    // The catch-all subject must stay where it is, so it gets no drag text; the other subjects do.
    if (tag == QLatin1String("QBTopic"))
        return id.toLongLong() == catchAllSubjectId ? QString() : QStringLiteral("QBTOP") + id;
    if (tag == QLatin1String("User") || tag == QLatin1String("UserTopic")) {
        // Indexed by user type, with slot 0 as filler. The range check below must come before the
        // lookup, since type 0 would read the null pointer. For id 7 in branch 2, a user gives
        // "UINSU7" and a folder "UINSF7".
        static const char* const prefix[] = {nullptr, "UADM", "UINS", "UTAK"};
        if (branchUserType < 1 || branchUserType > 3)
            return QString();
        return QLatin1String(prefix[branchUserType]) + (tag == QLatin1String("User") ? u'U' : u'F') + id;
    }
    return QString();
}

// User and folder codes of one type give the same number, because DragOver accepts both on the
// same targets. The 0 for other codes lets callers use the result as a condition.
int32_t UserTypeOfCode(const QString& code)
{
    if (code == QLatin1String("UADMU") || code == QLatin1String("UADMF"))
        return 1;
    if (code == QLatin1String("UINSU") || code == QLatin1String("UINSF"))
        return 2;
    if (code == QLatin1String("UTAKU") || code == QLatin1String("UTAKF"))
        return 3;
    return 0;
}

DropDecision DragOver(const QString& suiteText, bool hasFiles, const QString& targetTag, const QString& targetKey,
                      int32_t targetBranchUserType, int32_t catchAllSubjectId, bool ctrlOnly)
{
    // Without suite text only outside files can be dropped, and always as a copy. Media items
    // count as targets here, whereas a drag of the tree's own media further down accepts only
    // "Media" and "MediaTopic".
    if (suiteText.isEmpty()) {
        const bool mediaTarget = targetTag == QLatin1String("Media") || targetTag == QLatin1String("MediaTopic")
            || mediaItemTags().contains(targetTag);
        return hasFiles && mediaTarget ? DropDecision {Media, EffectCopy} : DropDecision {};
    }
    const QString code = suiteText.left(5);
    // Questions go only onto a subject node, the catch-all one included; ctrlOnly turns the move
    // into a copy.
    if (code == QLatin1String("QBANK"))
        return targetTag == QLatin1String("QBTopic")
            ? (ctrlOnly ? DropDecision {CopyBankQuestions, EffectCopy} : DropDecision {MoveBankQuestions, EffectMove})
            : DropDecision {};
    if (code == QLatin1String("USCOR"))
        return targetTag == QLatin1String("Tests") ? DropDecision {MoveScore, EffectMove} : DropDecision {};
    if (code == QLatin1String("UMEDI") || code == QLatin1String("UMTOP"))
        return targetTag == QLatin1String("Media") || targetTag == QLatin1String("MediaTopic")
            ? DropDecision {Media, EffectMove}
            : DropDecision {};
    // Users and folders stay within their own type: "UTAKU5" may land on "Takers" or on a
    // "UserTopic" lying in branch 3, but not on "Instructors" or a folder of branch 2. A "User"
    // node is never a target.
    if (const int32_t type = UserTypeOfCode(code)) {
        const bool root = targetTag == rootOfType(type);
        const bool folder = targetTag == QLatin1String("UserTopic") && targetBranchUserType == type;
        return root || folder ? DropDecision {Users, EffectMove} : DropDecision {};
    }
    if (code == QLatin1String("QBTOP")) {
        // The target's id is compared, not its text, so renaming the catch-all subject does not
        // open it to sub-subjects.
        const bool catchAll =
            targetTag == QLatin1String("QBTopic") && targetKey.mid(1).toLongLong() == catchAllSubjectId;
        return targetTag == QLatin1String("QB") || (targetTag == QLatin1String("QBTopic") && !catchAll)
            ? DropDecision {Subjects, EffectMove}
            : DropDecision {};
    }
    return {};
}

// Both "QBANK4,9" to {4, 9} and "UMTOP5" to {5} work, but "UMEDI4,9" gives nullopt because only
// "QBANK" is split. Order and duplicates are kept.
std::optional<QList<qint64>> DraggedIds(const QString& suiteText)
{
    // Six characters is the shortest valid text: the code and one digit.
    if (suiteText.size() < 6)
        return std::nullopt;
    const QString code = suiteText.left(5);
    const QStringList parts =
        code == QLatin1String("QBANK") ? suiteText.mid(5).split(u',') : QStringList {suiteText.mid(5)};
    QList<qint64> ids;
    for (const QString& p : parts) {
        bool ok = false;
        const qint64 id = p.toLongLong(&ok);
        // One bad piece refuses the whole list, so a drop is never carried out for part of it. An
        // empty piece, as in "QBANK4,", counts as bad.
        if (!ok)
            return std::nullopt;
        ids << id;
    }
    return ids;
}

QString DropTargetId(const QString& targetTag, const QString& targetKey)
{
    if (targetTag == QLatin1String("Takers"))
        return QStringLiteral("-3");
    if (targetTag == QLatin1String("Instructors"))
        return QStringLiteral("-2");
    if (targetTag == QLatin1String("Admins"))
        return QStringLiteral("-1");
    if (targetTag == QLatin1String("Media") || targetTag == QLatin1String("QB"))
        return QStringLiteral("0");
    return targetKey.mid(1);
}

// Both bounds of each zone are exclusive. With a height of 1000, y = 50 gives -1, 850 gives 1, and
// 500, 0 and 1000 give 0. In a tree lower than 300 the zones overlap and the upper one wins, as it
// is tested first.
int AutoScrollDirection(int y, int treeHeight)
{
    if (y > 0 && y < 100)
        return -1;
    if (y > treeHeight - 200 && y < treeHeight)
        return 1;
    return 0;
}

NodeMenu MenuOf(const QString& tag, const QString& nodeText)
{
    const QString underUser = QStringLiteral("New User Folder Under ...");
    // Each user menu lists the same five items, so the state left by the previous node is fully
    // overwritten. Note that refresh sets visibility, while the other flags set enabling.
    auto userMenu = [&](bool remove, bool refresh, bool newFolder, bool under, bool removeFolder) {
        return NodeMenu {QStringLiteral("mnuUser"),
                         {{QStringLiteral("mnuURemove"), remove, true, {}},
                          {QStringLiteral("mnuURefresh"), true, refresh, {}},
                          {QStringLiteral("mnuNewUserFolder"), newFolder, true, {}},
                          {QStringLiteral("mnuNewUserFolderUnder"), under, true,
                           under ? QStringLiteral("New User Folder Under: ") + nodeText : underUser},
                          {QStringLiteral("mnuRemoveUserFolder"), removeFolder, true, {}}}};
    };
    // These three menus carry no item states; only their band is chosen.
    if (tag == QLatin1String("Class"))
        return {QStringLiteral("mnuClass"), {}};
    if (tag == QLatin1String("Tests"))
        return {QStringLiteral("mnuTests"), {}};
    if (tag == QLatin1String("Surveys"))
        return {QStringLiteral("mnuSurveys"), {}};
    if (tag == QLatin1String("User"))
        return userMenu(true, false, false, false, false);
    if (tag == QLatin1String("Users"))
        return userMenu(false, true, false, false, false);
    if (tag == QLatin1String("Admins") || tag == QLatin1String("Instructors") || tag == QLatin1String("Takers"))
        return userMenu(false, true, true, false, false);
    if (tag == QLatin1String("UserTopic"))
        return userMenu(false, true, true, true, true);
    // The root and its subjects share one band; items that need a particular subject are enabled
    // only on a "QBTopic" node.
    if (tag == QLatin1String("QB") || tag == QLatin1String("QBTopic")) {
        const bool topic = tag == QLatin1String("QBTopic");
        return {QStringLiteral("mnuSubjects"),
                {{QStringLiteral("mnuEditSubject"), topic, true, {}},
                 {QStringLiteral("mnuNewSubj"), true, true, {}},
                 {QStringLiteral("mnuNewSubjUnder"), topic, true,
                  topic ? QStringLiteral("New Subject Under: ") + nodeText : QStringLiteral("New Subject Under ...")},
                 {QStringLiteral("mnuSubjRemove"), topic, true, {}}}};
    }
    if (tag == QLatin1String("Media") || tag == QLatin1String("MediaTopic")) {
        const bool folder = tag == QLatin1String("MediaTopic");
        return {QStringLiteral("mnuMedia"),
                {{QStringLiteral("mnuNewMediaFolder"), true, true, {}},
                 {QStringLiteral("mnuNewMediaFolderUnder"), folder, true,
                  folder ? QStringLiteral("New Media Folder Under: ") + nodeText
                         : QStringLiteral("New Media Folder Under ...")},
                 {QStringLiteral("mnuMediaFolderRemove"), folder, true, {}}}};
    }
    return {};
}

} // namespace TreeRules
