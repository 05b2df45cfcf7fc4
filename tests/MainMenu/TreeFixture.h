/*
 * Starts a real session on the test database, fills it with a fixed set of linked rows and builds
 * the navigation tree for a chosen user. The order is SetUp, seed, then login: seed records the
 * new ids by name in hashes, and login looks the user up there, sets the class query and loads the
 * nodes. Tests then find nodes by key or text and compare the children's texts and tags. The
 * session, current user and current class are global, so TearDown resets them between tests.
 */
#pragma once
// A suite database with classes, tests and surveys, a shared test, subjects with
// the GENERIC subject, user folders with users; a session on it and the tree.
#include "MainMenu/CSession.h"
#include "MainMenu/ui/Module1Ui.h"
#include "MainMenu/ui/VTSVL_TREEVIEW.h"
#include "common/CDAC_ADO_Params.h"
#include "common/modRegistry.h"
#include "platform/db/Recordset.h"
#include "platform/ui/TreeView.h"
#include "tests/support/SuiteDbFixture.h"
#include "tests/support/TestEnv.h"

#include <QHash>
#include <QStringList>
#include <memory>

namespace vts::test {

class TreeDbTest : public SuiteDbTest {
protected:
    void SetUp() override
    {
        SuiteDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        fillParams(params);
        // The program folder is written to the registry before StartUp, so it is already in place
        // when the session starts.
        modRegistry::CreateKey(modRegistry::SuiteKey(), modRegistry::Hive::LocalMachine);
        modRegistry::SetHKLMValue(modRegistry::SuiteKey(), QStringLiteral("myPath"),
                                  sourceDir() + QStringLiteral("/MainMenu"), modRegistry::REG_SZ);
        // The session keeps the address of this fixture's member, so the session must be released
        // before the fixture goes away. TearDown does that.
        Session().params = &params;
        // A failed start is fatal, so a derived SetUp sees HasFatalFailure and does not go on to
        // seed.
        ASSERT_TRUE(Session().StartUp());
    }
    void TearDown() override
    {
        // The tree goes first, while the session and the current user it was built with still
        // exist. The database is torn down last, after the session is released.
        tree.reset();
        CurrentUser().Reset();
        CurrentClass().Reset();
        ReleaseSession();
        SuiteDbTest::TearDown();
    }

    // Usable between a successful StartUp and ReleaseSession, because the pointer is dereferenced
    // unchecked.
    VLDatabase& vldb() { return *Session().vldb(); }
    void exec(const QString& sql) { vldb().ExecuteSQL(sql); }
    // Boolean literals are spelled differently by the engines, so the statements take them from
    // the database layer.
    QString yes() { return vldb().Database().EscapeBoolDB(true, true); }
    QString no() { return vldb().Database().EscapeBoolDB(false, true); }
    // The condition should match one row. A result that is not a number comes back as 0 and raises
    // no failure here.
    int32_t idOf(const QString& column, const QString& table, const QString& where)
    {
        return vldb().SelectSingletonField(column, table, where).toInt();
    }

    // Everything the tree shows; the ARCHIVE class only when asked.
    void seed(bool withArchive)
    {
        for (const char* code : {"BIO101", "CHEM200", "HIST300"})
            exec(QStringLiteral("insert into classes (cl_code) values ('%1')").arg(QLatin1String(code)));
        // Its id is not kept in cls, so cls["ARCHIVE"] would quietly give 0. The query in login
        // finds this class by its code.
        if (withArchive)
            exec(QStringLiteral("insert into classes (cl_code) values ('ARCHIVE')"));
        cls[QStringLiteral("BIO101")] = idOf(QStringLiteral("cl_id"), QStringLiteral("classes"), QStringLiteral("cl_code = 'BIO101'"));
        cls[QStringLiteral("CHEM200")] = idOf(QStringLiteral("cl_id"), QStringLiteral("classes"), QStringLiteral("cl_code = 'CHEM200'"));
        cls[QStringLiteral("HIST300")] = idOf(QStringLiteral("cl_id"), QStringLiteral("classes"), QStringLiteral("cl_code = 'HIST300'"));

        // The number is tst_testtype: Beta is the survey with 1, the others are tests with 0.
        const QList<QPair<QString, int>> tests{{QStringLiteral("Alpha"), 0}, {QStringLiteral("Beta"), 1},
                                               {QStringLiteral("Gamma"), 0}, {QStringLiteral("Delta"), 0}};
        for (const auto& [name, type] : tests) {
            exec(QStringLiteral("insert into tests (tst_name, tst_testtype) values ('%1', %2)").arg(name).arg(type));
            tst[name] = idOf(QStringLiteral("tst_id"), QStringLiteral("tests"), QStringLiteral("tst_name = '%1'").arg(name));
        }
        // Seven links for four tests. Alpha and Gamma are each in two classes, and Delta is linked
        // twice to HIST300 on purpose, to give the tree a duplicate row to cope with.
        const QList<QPair<QString, QString>> links{{QStringLiteral("Alpha"), QStringLiteral("BIO101")},
                                                   {QStringLiteral("Alpha"), QStringLiteral("CHEM200")},
                                                   {QStringLiteral("Beta"), QStringLiteral("CHEM200")},
                                                   {QStringLiteral("Gamma"), QStringLiteral("BIO101")},
                                                   {QStringLiteral("Gamma"), QStringLiteral("HIST300")},
                                                   {QStringLiteral("Delta"), QStringLiteral("HIST300")},
                                                   {QStringLiteral("Delta"), QStringLiteral("HIST300")}};
        // QHash's operator[] adds a 0 for an unknown name, so a misspelt test or class would be
        // linked as id 0 instead of failing here.
        for (const auto& [t, c] : links)
            exec(QStringLiteral("insert into tests_classes (tst_id, cl_id) values (%1, %2)").arg(tst[t]).arg(cls[c]));

        // Math is stored and looked up first because Algebra needs its id as parent. A parent of 0
        // marks a subject at the top level.
        exec(QStringLiteral("insert into topics (topic_name, parent_topic) values ('Math', 0)"));
        topic[QStringLiteral("Math")] = idOf(QStringLiteral("topic_id"), QStringLiteral("topics"), QStringLiteral("topic_name = 'Math'"));
        exec(QStringLiteral("insert into topics (topic_name, parent_topic) values ('Algebra', %1)").arg(topic[QStringLiteral("Math")]));
        exec(QStringLiteral("insert into topics (topic_name, parent_topic) values ('Art', 0)"));
        exec(QStringLiteral("insert into topics (topic_name, parent_topic) values ('GENERIC', 0)"));
        for (const char* t : {"Algebra", "Art", "GENERIC"})
            topic[QLatin1String(t)] = idOf(QStringLiteral("topic_id"), QStringLiteral("topics"),
                                           QStringLiteral("topic_name = '%1'").arg(QLatin1String(t)));

        // Group A likewise comes before Sub A1. The hier_type matches the type of the users put in
        // each folder below: 2 for teach in Staff, 3 for jsmith and zz.
        exec(QStringLiteral("insert into taker_hier (hier_name, parent_id, hier_type) values ('Group A', 0, 3)"));
        folder[QStringLiteral("Group A")] = idOf(QStringLiteral("hier_id"), QStringLiteral("taker_hier"), QStringLiteral("hier_name = 'Group A'"));
        exec(QStringLiteral("insert into taker_hier (hier_name, parent_id, hier_type) values ('Sub A1', %1, 3)").arg(folder[QStringLiteral("Group A")]));
        exec(QStringLiteral("insert into taker_hier (hier_name, parent_id, hier_type) values ('Staff', 0, 2)"));
        for (const char* f : {"Sub A1", "Staff"})
            folder[QLatin1String(f)] = idOf(QStringLiteral("hier_id"), QStringLiteral("taker_hier"),
                                            QStringLiteral("hier_name = '%1'").arg(QLatin1String(f)));

        // Last name, first name and id are passed as finished SQL, either quoted or NULL. The user
        // name and permissions are passed bare and quoted by addUser.
        addUser(QStringLiteral("boss"), QStringLiteral("'Boss'"), QStringLiteral("'Big'"), QStringLiteral("NULL"), 1, 0, false, QStringLiteral("YNNNN"));
        addUser(QStringLiteral("teach"), QStringLiteral("'Teacher'"), QStringLiteral("'Tom'"), QStringLiteral("'I-9'"), 2,
                folder[QStringLiteral("Staff")], false, QStringLiteral("NNYNN"));
        addUser(QStringLiteral("loner"), QStringLiteral("'Loner'"), QStringLiteral("'Lee'"), QStringLiteral("NULL"), 2, 0, false, QStringLiteral("NNNNN"));
        addUser(QStringLiteral("jsmith"), QStringLiteral("'Smith'"), QStringLiteral("'John'"), QStringLiteral("'S1'"), 3,
                folder[QStringLiteral("Group A")], false, QString());
        // Covers users without a folder: ann has a Null folder, while boss, loner and onlyuser
        // have 0. Missing names are covered too, with onlyuser having neither a first nor a last
        // name.
        addUser(QStringLiteral("ann"), QStringLiteral("NULL"), QStringLiteral("'Ann'"), QStringLiteral("NULL"), 3, -1, false, QString());
        addUser(QStringLiteral("onlyuser"), QStringLiteral("NULL"), QStringLiteral("NULL"), QStringLiteral("'X7'"), 3, 0, false, QString());
        addUser(QStringLiteral("zz"), QStringLiteral("'Zed'"), QStringLiteral("'Zoe'"), QStringLiteral("NULL"), 3,
                folder[QStringLiteral("Sub A1")], true, QString());
        // No row is added for admin here, so the database must already hold that user.
        user[QStringLiteral("admin")] = idOf(QStringLiteral("ta_id"), QStringLiteral("takers"), QStringLiteral("ta_username = 'admin'"));
        // The one user that seed puts in a class. For teach the class query in login gives BIO101,
        // and ARCHIVE if it was seeded.
        exec(QStringLiteral("insert into takers_classes (ta_id, cl_id) values (%1, %2)").arg(user[QStringLiteral("teach")]).arg(cls[QStringLiteral("BIO101")]));
    }

    // hier -1 stores Null.
    void addUser(const QString& name, const QString& last, const QString& first, const QString& id1, int type, int hier,
                 bool disabled, const QString& perms)
    {
        // The four-text arg call fills %1 to %4 in one go, and each later call fills the lowest
        // marker left, so the calls must stay in the order of the columns from type to
        // permissions.
        exec(QStringLiteral("insert into takers (ta_username, ta_last, ta_first, ta_id1, ta_usertype, hier_id, ta_isdisabled, "
                            "ta_permissions) values ('%1', %2, %3, %4, %5, %6, %7, %8)")
                 .arg(name, last, first, id1)
                 .arg(type)
                 .arg(hier < 0 ? QStringLiteral("NULL") : QString::number(hier))
                 .arg(disabled ? yes() : no())
                 .arg(perms.isEmpty() ? QStringLiteral("NULL") : u'\'' + perms + u'\''));
        user[name] = idOf(QStringLiteral("ta_id"), QStringLiteral("takers"), QStringLiteral("ta_username = '%1'").arg(name));
    }

    // Logs the user in and builds the tree as the main window does.
    void login(const QString& userName)
    {
        // The current user is set first because the class query and the root's text below read it.
        // A name that is not in the hash is looked up as id 0.
        CurrentUser().InitFromDB(vldb(), user.value(userName));
        // A second login replaces the earlier tree, so node pointers taken from that one become
        // invalid. The recorded panels are kept.
        tree = std::make_unique<VTSVL_TREEVIEW>();
        tree->resize(900, 600);
        // Type 1 gets every class. Others get their own classes plus ARCHIVE, and union merges
        // equal rows, so a member of ARCHIVE sees it once. The final order by sorts the combined
        // result.
        tree->userClassesSQL = CurrentUser().UserType == 1
                                   ? QStringLiteral("select cl_id, cl_code from classes order by cl_code")
                                   : QStringLiteral("select classes.cl_id, classes.cl_code from classes, takers_classes where "
                                                    "classes.cl_id = takers_classes.cl_id and takers_classes.ta_id = %1 union "
                                                    "select cl_id, cl_code from classes where cl_code = 'ARCHIVE' order by cl_code")
                                         .arg(CurrentUser().ID);
        // Records which panel the tree asks for, in order, so that tests can compare the tags
        // without real panels.
        tree->showRightPanel = [this](const QString& tag) { panels << tag; };
        platform::ui::Node* root = nodes().Add(QVariant(), platform::ui::tvwLast, QString(), CurrentUser().FullName(),
                                               QStringLiteral("Top"));
        // The root is in place with its tag before LoadNodes runs.
        root->setTag(QStringLiteral("Top"));
        tree->LoadNodes();
    }

    // Needs a login first, as tree is null until then.
    platform::ui::NodeCollection& nodes() { return tree->tvwDB()->Nodes(); }
    platform::ui::Node* node(const QString& key) { return nodes().Find(key); }
    // Direct children only, in tree order, with the text of the first column.
    static QStringList childTexts(const platform::ui::Node* n)
    {
        QStringList out;
        for (int i = 0; i < n->childCount(); ++i)
            out << n->child(i)->text(0);
        return out;
    }
    static QStringList childTags(const platform::ui::Node* n)
    {
        QStringList out;
        // The cast relies on all items of this tree being Node objects, since child returns the
        // plain item type.
        for (int i = 0; i < n->childCount(); ++i)
            out << static_cast<const platform::ui::Node*>(n->child(i))->Tag().toString();
        return out;
    }
    // The first direct child with exactly this text, or null when there is none. The node belongs
    // to the tree, so do not delete it.
    static platform::ui::Node* childNamed(const platform::ui::Node* n, const QString& text)
    {
        for (int i = 0; i < n->childCount(); ++i)
            if (n->child(i)->text(0) == text)
                return static_cast<platform::ui::Node*>(n->child(i));
        return nullptr;
    }
    // Joins the test's and the class's ids: test 4 in class 2 gives "t4k2". A test in two classes
    // therefore has two keys, one for each place in the tree.
    QString testKey(const QString& t, const QString& c) { return QStringLiteral("t%1k%2").arg(tst[t]).arg(cls[c]); }

    CDAC_ADO_Params params;
    std::unique_ptr<VTSVL_TREEVIEW> tree;
    // Ids by name for classes, tests, subjects, user folders and users, filled by seed and
    // addUser.
    QHash<QString, int32_t> cls, tst, topic, folder, user;
    QStringList panels;
};

} // namespace vts::test
