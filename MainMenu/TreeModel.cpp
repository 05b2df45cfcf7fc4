/*
 * Reads classes, tests, users and topics from the database and turns them into TreeNode values,
 * without touching a window. Classes and subjects are read whole first and then assembled by
 * functions that run no SQL, while user folders are read one level at a time, with a placeholder
 * child standing in for content not yet read. Node keys are a letter prefix plus database ids, and
 * the tag tells the kind of node. Reads and inserts go through two helpers that share one
 * statement counter.
 */
#include "MainMenu/TreeModel.h"
#include "common/CDAC_ADO.h"
#include "platform/db/Recordset.h"

#include <QHash>
#include <QSet>

namespace TreeModel {

namespace {

// Raised once per read and once per inserted row, before the statement runs, so a failing
// statement counts too. Nothing here resets it; a caller measures by the difference between two
// values.
uint64_t g_statements = 0;

RecordsetPtr read(CDAC_ADO& db, const QString& sql)
{
    ++g_statements;
    return db.RunSQLReturnRS(sql);
}

// A new row of a table keyed by the data layer's key functions, with its id.
int32_t insertRow(CDAC_ADO& db, const QString& table, const QString& idColumn,
                  const std::function<void(platform::db::Recordset&)>& fill)
{
    ++g_statements;
    // The select serves to open a recordset on the table that AddNew can extend; no row it returns
    // is read.
    RecordsetPtr add = db.RunSQLReturnRS(QStringLiteral("SELECT * FROM %1 WHERE %2 = 0").arg(table, idColumn), 1, 3, 1);
    add->AddNew();
    // The id calls bracket the write: SetNextInsertID comes after AddNew, when there is a new row
    // to work on, and RetrieveLastInsertID after Update but before Close, while the recordset is
    // still open.
    db.SetNextInsertID(*add, table, idColumn);
    fill(*add);
    add->Update();
    const int32_t id = db.RetrieveLastInsertID(*add, table, idColumn);
    add->Close();
    return id;
}

TreeNode node(const QString& key, const QString& text, const QString& image, const QString& tag)
{
    TreeNode n;
    n.key = key;
    n.text = text;
    n.image = image;
    n.tag = tag;
    return n;
}

} // namespace

QString PlaceholderTag() { return QStringLiteral("RAH_LOAD"); }

// The key is empty because many folders hold such a child at once; the tag is what tells it from a
// real node.
TreeNode Placeholder() { return node(QString(), QString(), QString(), PlaceholderTag()); }

uint64_t StatementCount() { return g_statements; }

// ---- classes -----------------------------------------------------------------------------

QList<ClassRow> ReadClasses(CDAC_ADO& db, const QString& userClassesSQL)
{
    QList<ClassRow> rows;
    RecordsetPtr rs = read(db, userClassesSQL);
    for (; !rs->Eof(); rs->MoveNext())
        rows.append(ClassRow{rs->value(QStringLiteral("cl_id")).toInt(), rs->value(QStringLiteral("cl_code")).toString()});
    rs->Close();
    return rows;
}

QList<TestRow> ReadClassTests(CDAC_ADO& db)
{
    QList<TestRow> rows;
    // Sorting by id after name keeps the rows of one test together even when two tests have the
    // same name. BuildClassesBranch finds shared tests by comparing neighbouring rows, so it
    // depends on this order.
    RecordsetPtr rs = read(db, QStringLiteral("select tests_classes.cl_id, tests.tst_name, tests.tst_id, tests.tst_testType from "
                                              "tests_classes, tests where tests.tst_id = tests_classes.tst_id ORDER BY "
                                              "tests.tst_name, tests.tst_id"));
    for (; !rs->Eof(); rs->MoveNext())
        rows.append(TestRow{rs->value(0).toInt(), rs->value(2).toInt(), rs->value(1).toString(), rs->value(3).toInt()});
    rs->Close();
    return rows;
}

int32_t InsertArchiveClass(CDAC_ADO& db)
{
    return insertRow(db, QStringLiteral("classes"), QStringLiteral("cl_id"), [](platform::db::Recordset& rs) {
        rs.Fields(QStringLiteral("cl_code")) = QStringLiteral("ARCHIVE");
    });
}

// Gives 0 when no class has exactly this code, the value BuildClassesBranch takes as "no archive".
int32_t ArchiveIdOf(const QList<ClassRow>& classes)
{
    int32_t id = 0;
    for (const ClassRow& c : classes)
        if (c.code == QLatin1String("ARCHIVE"))
            id = c.id;   // the last one, as each archive row takes the id in turn
    return id;
}

TreeNode BuildClassesBranch(const QString& text, const QList<ClassRow>& classes, int32_t archiveId,
                            const QList<TestRow>& tests, int& collisions, const std::function<bool(const QString&)>& keyInUse)
{
    TreeNode branch = node(QStringLiteral("Classes"), text, QStringLiteral("closedFolder"), QStringLiteral("Classes"));
    branch.expanded = true;
    // Positions stay valid because classes are only appended, and all of them are in place before
    // the first test is added.
    QHash<int32_t, int> classIndex;   // class id -> position under "Classes"
    for (const ClassRow& c : classes) {
        // Both id and code must match, so another class coded ARCHIVE stays among the ordinary
        // ones, with the archive image but the "Class" tag.
        if (c.id == archiveId && c.code == QLatin1String("ARCHIVE"))
            continue;   // placed last, below
        classIndex.insert(c.id, int(branch.children.size()));
        branch.children.append(node(QStringLiteral("k%1").arg(c.id), c.code,
                                    c.code == QLatin1String("ARCHIVE") ? QStringLiteral("archive") : QStringLiteral("class"),
                                    QStringLiteral("Class")));
    }
    // Depends on the id alone, so an archive whose row is not in the list, such as one inserted
    // after the list was read, still gets its node.
    if (archiveId != 0) {
        classIndex.insert(archiveId, int(branch.children.size()));
        branch.children.append(node(QStringLiteral("k%1").arg(archiveId), QStringLiteral("ARCHIVE"), QStringLiteral("archive"),
                                    QStringLiteral("ArchiveClass")));
    }
    // The count is of the rows read, the archive's included: with one ordinary class and the
    // archive, the ordinary class opens at once.
    if (classes.size() == 2 && !branch.children.isEmpty())
        branch.children.first().expanded = true;

    QSet<QString> used;
    // Checks the keys given out in this call and, when the caller passes a test for them, keys
    // used elsewhere; an empty keyInUse is skipped.
    auto inUse = [&](const QString& key) { return used.contains(key) || (keyInUse && keyInUse(key)); };
    // The node added last, by its class's position and its own.
    int previousClass = -1, previousChild = -1;
    // Works by position, not by a kept pointer, because appending to a child list can move its
    // nodes. It needs previousClass to be 0 or more, and it replaces the survey image as well as
    // the test image.
    auto markPrevious = [&] { branch.children[previousClass].children[previousChild].image = QStringLiteral("openTestSh"); };
    int32_t previousTest = 0;
    bool sharedRun = false;
    for (const TestRow& t : tests) {
        const auto cls = classIndex.constFind(t.classId);
        // Rows of classes not in the tree are passed over before the run is tracked. A test listed
        // in classes 2 and 9, with only 2 shown, therefore keeps its plain image.
        if (cls == classIndex.constEnd())
            continue;
        const QString base = QStringLiteral("t%1k%2").arg(t.testId).arg(t.classId);
        QString key = base;
        // The counter belongs to the caller and is not reset here, so suffixes keep rising across
        // calls. Starting from 0, a second t5k2 becomes t5k2d1, and if that is taken too, t5k2d2.
        while (inUse(key))
            key = base + QStringLiteral("d%1").arg(++collisions);
        used.insert(key);
        const bool survey = t.testType == 1;
        QList<TreeNode>& list = branch.children[*cls].children;
        list.append(node(key, t.name, survey ? QStringLiteral("surveyTest") : QStringLiteral("closedTest"),
                         survey ? QStringLiteral("Surveys") : QStringLiteral("Tests")));
        // Rows of one test are adjacent: a run of them is shared by several classes.
        if (previousClass >= 0 && t.testId == previousTest) {
            // A node is marked only once the next row is known. For test 5 in classes 2, 3 and 4,
            // the second row marks the first node, the third row marks the second, and the next
            // test's row marks the third.
            markPrevious();
            sharedRun = true;
        } else if (sharedRun) {
            markPrevious();
            sharedRun = false;
        }
        // Updated last, since the marking above must still reach the node before the one just
        // appended.
        previousClass = *cls;
        previousChild = int(list.size()) - 1;
        previousTest = t.testId;
    }
    // No further row follows to close a run that reaches the end of the list, so its last node is
    // marked here.
    if (sharedRun && previousClass >= 0)
        markPrevious();
    return branch;
}

// ---- users -------------------------------------------------------------------------------

TreeNode BuildUsersBranch(bool administrator, bool initialAdministrator, const Designations& names)
{
    TreeNode users = node(QStringLiteral("Users"), QStringLiteral("Users"), QStringLiteral("Users"), QStringLiteral("Users"));
    // The key serves as the tag too, and the placeholder gives each type folder a child before its
    // users are read.
    auto typeNode = [](const QString& key, const QString& text) {
        TreeNode n = node(key, text, QStringLiteral("closedFolder"), key);
        n.children.append(Placeholder());
        return n;
    };
    if (administrator)
        users.children.append(typeNode(QStringLiteral("Instructors"), names.instructors));
    users.children.append(typeNode(QStringLiteral("Takers"), names.takers));
    // Tested apart from administrator: the flag for one folder does not bring the other, and
    // takers are there in either case.
    if (initialAdministrator)
        users.children.append(typeNode(QStringLiteral("Admins"), names.administrators));
    return users;
}

// Builds the shown name from the parts that are filled: "Last, First", or the user name when both
// are empty. Type 3 alone gets its id behind it, as in "Last, First (17)", and an empty id adds no
// brackets.
QString MakeUserName(const QString& sLast, const QString& sFirst, const QString& sUsername, const QString& id, int32_t userType)
{
    QString name = sLast;
    if (!sFirst.isEmpty())
        name += QStringLiteral(", ") + sFirst;
    if (name.isEmpty() && !sUsername.isEmpty())
        name = sUsername;
    if (userType == 3 && !id.isEmpty())
        name += QStringLiteral(" (") + id + u')';
    return name;
}

// Returns one level, subfolders before users. Subfolders are not descended into; each gets a
// placeholder, and its number after the "r" is the folder to pass for its own content.
QList<TreeNode> ReadFolderContent(CDAC_ADO& db, int32_t folder, int32_t userType, bool showDisabledUsers)
{
    QList<TreeNode> content;
    RecordsetPtr rs = read(db, QStringLiteral("select hier_id, hier_name from taker_hier where parent_id = %1 and hier_type = %2 "
                                              "order by hier_name")
                                   .arg(folder)
                                   .arg(userType));
    for (; !rs->Eof(); rs->MoveNext()) {
        TreeNode sub = node(QStringLiteral("r%1").arg(rs->value(0).toInt()), rs->value(1).toString(), QStringLiteral("closedFolder"),
                            QStringLiteral("UserTopic"));
        sub.children.append(Placeholder());
        content.append(sub);
    }
    rs->Close();

    QString sql = QStringLiteral("select ta_id, ta_first, ta_last, ta_username, ta_id1 from takers where (hier_id = %1").arg(folder);
    // Folder 0 is the top level and also takes users with no folder recorded, whom an equality
    // test would miss because Null equals nothing.
    if (folder == 0)
        sql += QStringLiteral(" or hier_id is null");
    // The bracket closes before the type condition; otherwise the "or" above would let users of
    // every type into folder 0.
    sql += QStringLiteral(") and ta_userType = %1").arg(userType);
    if (!showDisabledUsers)
        // A Null flag reads as false: such users are not disabled.
        sql += QStringLiteral(" and (ta_isdisabled = ") + db.EscapeBoolDB(false, true) + QStringLiteral(" or ta_isdisabled is null)");
    sql += QStringLiteral(" order by ta_last, ta_first");
    rs = read(db, sql);
    const QString image = userType == 1 ? QStringLiteral("Admin") : userType == 2 ? QStringLiteral("Instructor") : QStringLiteral("User");
    for (; !rs->Eof(); rs->MoveNext())
        content.append(node(QStringLiteral("u%1").arg(rs->value(0).toInt()),
                            MakeUserName(rs->value(2).toString(), rs->value(1).toString(), rs->value(3).toString(),
                                         rs->value(4).toString(), userType),
                            image, QStringLiteral("User")));
    rs->Close();
    return content;
}

// ---- subjects ----------------------------------------------------------------------------

int32_t GenericTopicId(CDAC_ADO& db)
{
    // When several topics carry the name, the descending order makes the first row the one with
    // the highest id. When there is none, a topic is inserted under parent 0, so the call can
    // write to the database.
    RecordsetPtr rs = read(db, QStringLiteral("select topic_id from topics where topic_name = '") + db.EscapeSQL(QStringLiteral("GENERIC"))
                                   + QStringLiteral("' order by topic_id desc"));
    if (!rs->Eof()) {
        const int32_t id = rs->value(0).toInt();
        rs->Close();
        return id;
    }
    rs->Close();
    return insertRow(db, QStringLiteral("topics"), QStringLiteral("topic_id"), [](platform::db::Recordset& add) {
        add.Fields(QStringLiteral("topic_name")) = QStringLiteral("GENERIC");
        add.Fields(QStringLiteral("parent_topic")) = 0;
    });
}

QList<TopicRow> ReadTopics(CDAC_ADO& db, int32_t genericId)
{
    // The whole subject tree in one statement, in the database's order of names.
    QList<TopicRow> rows;
    // The generic topic is left out because BuildSubjects adds its node itself; reading it too
    // could give two nodes the same key.
    RecordsetPtr rs = read(db, QStringLiteral("select topic_name, topic_id, parent_topic from topics where topic_id <> %1 ORDER by "
                                              "topic_name, topic_id")
                                   .arg(genericId));
    for (; !rs->Eof(); rs->MoveNext())
        rows.append(TopicRow{rs->value(1).toInt(), rs->value(0).toString(), rs->value(2).toInt()});
    rs->Close();
    return rows;
}

QList<TreeNode> BuildSubjects(const QList<TopicRow>& topics, int32_t genericId)
{
    // Holds pointers into topics, which must stay unchanged during the call. Rows are appended in
    // reading order, so siblings keep the order of names.
    QHash<int32_t, QList<const TopicRow*>> children;
    for (const TopicRow& t : topics)
        children[t.parent].append(&t);
    QSet<int32_t> placed;   // a subject is shown once, even where parents form a loop
    // The walk starts at parent 0 and goes down, so a topic gets a node only when its chain of
    // parents leads there. Topic 3 under 0 and topic 7 under 3 give q3 with q7 inside it.
    std::function<QList<TreeNode>(int32_t)> under = [&](int32_t parent) {
        QList<TreeNode> list;
        const auto it = children.constFind(parent);
        if (it == children.constEnd())
            return list;
        for (const TopicRow* t : *it) {
            if (placed.contains(t->id))
                continue;
            // Recorded before the descent, so the check above already sees this topic while its
            // own children are being gathered.
            placed.insert(t->id);
            TreeNode n = node(QStringLiteral("q%1").arg(t->id), t->name, QStringLiteral("closedFolder"), QStringLiteral("QBTopic"));
            n.children = under(t->id);
            list.append(n);
        }
        return list;
    };
    QList<TreeNode> subjects = under(0);
    // Added after the walk, which puts it last whatever its name, and present even when there are
    // no other topics.
    subjects.append(node(QStringLiteral("q%1").arg(genericId), QStringLiteral("Questions without a subject"),
                         QStringLiteral("closedFolder"), QStringLiteral("QBTopic")));
    return subjects;
}

} // namespace TreeModel
