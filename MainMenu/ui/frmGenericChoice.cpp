/*
 * Lets the user pick or name a target in a tree: a class or test, or a subject. The string Action
 * selects the mode, and the load, click, OK and Cancel code all branch on it, so it has to be set
 * before a load method fills the tree. A click on a node puts its id, parsed from the node's key,
 * into the chosen fields, which OK then uses. Results go back through shared state, namely
 * CurrentTest(), CurrentClass() and QuestionBuffer(). The tool buttons add classes or subjects and
 * then reload the tree.
 */
#include "MainMenu/ui/frmGenericChoice.h"

#include "MainMenu/CSession.h"
#include "MainMenu/EditorState.h"
#include "MainMenu/Module1.h"
#include "MainMenu/VTSVL_VLModel.h"
#include "MainMenu/ui/FixedDialog.h"
#include "MainMenu/ui/Module1Ui.h"
#include "MainMenu/ui/VTSVL_QBANK.h"
#include "MainMenu/ui/VTSVL_TREEVIEW.h"
#include "MainMenu/ui/frmTreeview.h"
#include "common/CDAC_ADO.h"
#include "common/VLClass.h"
#include "common/VLDatabase.h"
#include "platform/Prompt.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/TreeView.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QSet>

using namespace platform::ui;

namespace {
const QString kLf = QStringLiteral("\n");
constexpr int kClassNameLimit = 16;

bool isAction(const QString& action, const char* name) { return action == QLatin1String(name); }

// The number between the first letter and the next "k" of a test key "c<class>k<test>",
// or after the first letter of any other key.
int32_t keyNumber(const QString& key, int from = 1)
{
    // For c12k345 the search from index 1 finds the k at 3 and gives 12. For a class key such as
    // k12 the search starts past the leading k, finds none and gives 12 from the rest.
    const int k = key.indexOf(u'k', from);
    return (k < 0 ? key.mid(from) : key.mid(from, k - from)).toInt();
}

// A null node gives an empty tag, which matches none of the tags compared below, so callers can
// test the tag without a null check of their own.
QString nodeTag(Node* n) { return n ? n->Tag().toString() : QString(); }
} // namespace

frmGenericChoice::frmGenericChoice(VTSVL_VLModel& model, QWidget* owner)
    : QDialog(owner, kFixedDialogFlags), m_model(model), m_seams(model.seams())
{
    setObjectName(QStringLiteral("frmGenericChoice"));
    setWindowTitle(QStringLiteral("Choose..."));
    setModal(true);

    m_images = new ImageList(this, QStringLiteral("ImageList1"));
    AddTreeImages(*m_images, {QStringLiteral("Survey"), QStringLiteral("smlBook"), QStringLiteral("archive"),
                              QStringLiteral("class"), QStringLiteral("closedFolder"), QStringLiteral("openFolder")});

    m_bar = new Toolbar(this, QStringLiteral("Toolbar1"));
    m_bar->Buttons().Add(0, QStringLiteral("newClass"), QStringLiteral("New"));
    m_bar->Buttons().Add(0, QStringLiteral("newSubj"), QStringLiteral("New Subject"));
    m_bar->Buttons().Add(0, QStringLiteral("newSubjUnder"), QStringLiteral("New Subject under"));
    m_bar->Buttons().Add(0, QStringLiteral("delete"), QStringLiteral("No Subject"));
    connect(m_bar, &Toolbar::ButtonClick, this, [this](Button* b) { toolClick(b->Key()); });

    m_tree = new TreeView(this, QStringLiteral("tvwGeneric"));
    m_tree->setImageList(m_images);
    m_tree->setHideSelection(false);
    connect(m_tree, &TreeView::NodeClick, this, [this](Node*) { tvwGeneric_NodeClick(); });
    connect(m_tree, &TreeView::DblClick, this, [this] { tvwGeneric_DblClick(); });
    connect(m_tree, &TreeView::Expand, this, [this](Node* n) { setNodeFolderImage(n, true); });
    connect(m_tree, &TreeView::Collapse, this, [this](Node* n) { setNodeFolderImage(n, false); });

    m_label = new QLabel(QStringLiteral("Test Name:"), this);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("txtName"));
    m_label->setBuddy(m_name);
    m_label->hide();
    m_name->hide();

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cancel->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    // Window load.
    m_bar->Buttons().Item(QStringLiteral("newClass"))->setCaption(QStringLiteral("New") + m_model.vldb().ClassReferenceSingular());
    setFixedSize(420, 380);
    layoutControls();
}

frmGenericChoice::~frmGenericChoice() = default;

void frmGenericChoice::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    layoutControls();
}

// The tree fills the space above the name box (or down to the buttons when the name box is hidden).
void frmGenericChoice::layoutControls()
{
    // With the fixed 420 by 380 window the buttons start at y 346 and the name line at 314. OK
    // runs from x 238 to 322 and Cancel from 328 to 412, which leaves a 6 pixel gap and the 8
    // pixel margin.
    const int w = width(), margin = 8, buttonH = 26, buttonW = 84;
    const int barH = m_bar->sizeHint().height();
    m_bar->setGeometry(0, 0, w, barH);
    const int buttonsTop = height() - margin - buttonH;
    m_ok->setGeometry(w - margin - 2 * buttonW - 6, buttonsTop, buttonW, buttonH);
    m_cancel->setGeometry(w - margin - buttonW, buttonsTop, buttonW, buttonH);
    const int nameTop = buttonsTop - margin - 24;
    m_label->setGeometry(margin, nameTop, 130, 24);
    m_name->setGeometry(margin + 134, nameTop, w - 2 * margin - 134, 24);
    // The label's top minus the toolbar's height minus 120 twips.
    const int treeBottom = m_nameShown ? nameTop - TwipsToPixels(120) : buttonsTop - margin;
    m_tree->setGeometry(margin, barH + 2, w - 2 * margin, treeBottom - barH - 2);
}

void frmGenericChoice::setToolShown(const QString& tool, bool shown)
{
    m_bar->Buttons().Item(tool)->setVisible(shown);
}

// Fills the tree with classes and, if withTests is set, the tests of each. It runs at opening and
// again after the tool for a new class, so it sets up captions and chosen ids as well as nodes.
void frmGenericChoice::loadClassesTest(bool withTests)
{
    VLDatabase& vldb = m_model.vldb();
    CDAC_ADO& db = vldb.Database();
    const QString singular = vldb.ClassReferenceSingular();
    setToolShown(QStringLiteral("newSubj"), false);
    setToolShown(QStringLiteral("newSubjUnder"), false);
    setToolShown(QStringLiteral("delete"), false);
    setToolShown(QStringLiteral("newClass"), CurrentUser().canCreateNewClasses);
    m_bar->Buttons().Item(QStringLiteral("newClass"))->setCaption(QStringLiteral("Create a new ") + singular);
    m_nameShown = true;
    m_name->setMaxLength(40);

    const QString type = m_model.getTypeString();
    if (isAction(Action, "SaveTest") || isAction(Action, "SaveTestAs")) {
        setWindowTitle(QStringLiteral("Save ") + type + (isAction(Action, "SaveTestAs") ? QStringLiteral(" As") : QString()));
        m_label->setText(type + QStringLiteral(" Name:"));
    } else if (isAction(Action, "OpenTest")) {
        setWindowTitle(QStringLiteral("Open Test/Survey"));
        m_label->setText(QStringLiteral("Test/Survey:"));
        m_nameShown = false;
    }
    m_label->setVisible(m_nameShown);
    m_name->setVisible(m_nameShown);
    layoutControls();

    // The choice starts from the current test and class, so OK without a click on the tree keeps
    // them.
    chosenTestID = CurrentTest().ID;
    chosenClassID = CurrentClass().ID;

    NodeCollection& nodes = m_tree->Nodes();
    nodes.Clear();
    Node* root = nodes.Add(QVariant(), tvwNext, QStringLiteral("Classes"), vldb.ClassReferencePlural(), QStringLiteral("closedFolder"));
    root->setTag(QStringLiteral("Top"));
    // The main window's statement of the user's classes; without a main window the same rule.
    QString classesSql;
    if (frmTreeview* main = frmTreeview::current(); main && main->uctreeview)
        classesSql = main->uctreeview->userClassesSQL;
    // User type 1 gets every class; others get the classes linked to them plus ARCHIVE. The outer
    // join yields one row per linked user, so ARCHIVE with three users would come three times
    // without distinct.
    if (classesSql.isEmpty())
        classesSql = CurrentUser().UserType == 1
                         ? QStringLiteral("select * from classes order by cl_code")
                         : QStringLiteral("SELECT distinct classes.CL_ID, classes.CL_CODE, classes.CL_DESC, classes.Type from "
                                          "classes left outer join takers_classes ON takers_classes.cl_id = classes.cl_id where "
                                          "takers_classes.ta_id = %1 OR classes.cl_code = 'ARCHIVE' order by classes.cl_code")
                               .arg(CurrentUser().ID);
    auto rs = db.RunSQLReturnRS(classesSql, 0, 1, 1);
    // The class rows are copied out and the recordset closed before the loop below opens a further
    // recordset for each class.
    QList<QPair<int32_t, QString>> classes;
    for (; !rs->Eof(); rs->MoveNext())
        classes.append({rs->value(QStringLiteral("cl_id")).toInt(), rs->value(QStringLiteral("cl_code")).toString()});
    rs->Close();
    for (const auto& [id, code] : classes) {
        const QString key = QStringLiteral("k%1").arg(id);
        if (nodes.Exists(key))
            continue;
        Node* cls = nodes.Add(QVariant::fromValue(root), tvwChild, key, code, QStringLiteral("class"));
        cls->setTag(QStringLiteral("Class"));
        if (!withTests)
            continue;
        auto t = db.RunSQLReturnRS(QStringLiteral("Select tst_name, tests.tst_id, tests.tst_testtype from tests, tests_classes "
                                                  "WHERE tests_classes.cl_id = %1 AND tests.tst_id = tests_classes.tst_id order "
                                                  "by tst_name")
                                       .arg(id),
                                   0, 1, 1);
        for (; !t->Eof(); t->MoveNext()) {
            const bool survey = t->value(2).toInt() == 1;
            // The class id is part of the key because one test can belong to several classes: test
            // 12 in classes 3 and 5 becomes c3k12 and c5k12. The click handler reads both ids back
            // from it.
            const QString testKey = QStringLiteral("c%1k%2").arg(id).arg(t->value(1).toInt());
            if (nodes.Exists(testKey))
                continue;
            Node* n = nodes.Add(QVariant::fromValue(cls), tvwChild, testKey, t->value(0).toString(),
                                survey ? QStringLiteral("Survey") : QStringLiteral("smlBook"));
            n->setTag(survey ? QStringLiteral("Survey") : QStringLiteral("Test"));
        }
        t->Close();
    }
    Module1::PlaceArchiveClassNode(*m_tree);
    root->setExpanded(true);
    m_name->setText(CurrentTest().Name);
    // The current class may be absent from this user's list; Find then gives null and nothing is
    // expanded.
    if (CurrentClass().ID > 0)
        if (Node* n = nodes.Find(QStringLiteral("k%1").arg(CurrentClass().ID)))
            n->setExpanded(true);
}

void frmGenericChoice::loadTopics()
{
    setProperty("HelpContextID", 1540);
    chosenSubjectID = 0;
    chosenSubjectName.clear();
    const bool save = isAction(Action, "SaveQBank");
    const QString type = m_model.getTypeString();
    if (!save) {
        setWindowTitle(QStringLiteral("Choose a Subject..."));
        m_nameShown = false;
    } else {
        setWindowTitle(QStringLiteral("Save ") + type);
        m_label->setText(type + QStringLiteral(" Name:"));
        m_nameShown = true;
        m_name->setMaxLength(255);
    }
    m_label->setVisible(m_nameShown);
    m_name->setVisible(m_nameShown);
    for (const char* t : {"newSubj", "newSubjUnder", "delete"})
        setToolShown(QString::fromLatin1(t), !save);
    setToolShown(QStringLiteral("newClass"), false);
    layoutControls();
    loadSubjectTree();
}

void frmGenericChoice::loadSubjectTree()
{
    CDAC_ADO& db = m_model.vldb().Database();
    struct Row {
        QString name;
        int32_t id, parent;
    };
    QList<Row> rows;
    auto rs = db.RunSQLReturnRS(
        QStringLiteral("select topics.topic_name, topics.topic_id, topics.parent_topic  from topics ORDER by topics.topic_name"), 0, 1, 1);
    for (; !rs->Eof(); rs->MoveNext())
        rows.append({rs->value(0).toString(), rs->value(1).toInt(), rs->value(2).toInt()});
    rs->Close();

    NodeCollection& nodes = m_tree->Nodes();
    nodes.Clear();
    Node* root = nodes.Add(QVariant(), tvwNext, QStringLiteral("m0"), QStringLiteral("Subjects"), QStringLiteral("closedFolder"));
    root->setTag(QStringLiteral("Top"));
    // Returns false only when the parent node is not in the tree yet, which asks for another pass.
    // A row already placed counts as done, so repeated passes over all rows do not add it twice.
    auto add = [&](const Row& r) {
        const QString key = QStringLiteral("m%1").arg(r.id);
        if (nodes.Exists(key))
            return true;
        Node* parent = r.parent == 0 ? root : nodes.Find(QStringLiteral("m%1").arg(r.parent));
        if (!parent)
            return false;
        Node* n = nodes.Add(QVariant::fromValue(parent), tvwChild, key, r.name, QStringLiteral("closedFolder"));
        n->setTag(QStringLiteral("Subject"));
        return true;
    };
    // Rows come sorted by name, so a child can precede its parent. With Algebra (id 5, parent 9)
    // before Maths (id 9, parent 0), the first pass places only Maths and the second places
    // Algebra under it. The |= form still calls add for each row when deferred is already true.
    bool deferred = false;
    for (const Row& r : rows)
        deferred |= !add(r);
    int passes = 0;
    while (deferred) {
        // A row whose parent id has no row, or rows that name each other as parent, can never be
        // placed. The limit ends the loop after 1000 repeat passes, and the subjects placed so far
        // stay in the tree.
        if (++passes > 1000) {
            platform::MsgBox(QStringLiteral("An error has occurred while loading the Subjects."), vb::vbCritical);
            break;
        }
        deferred = false;
        for (const Row& r : rows)
            deferred |= !add(r);
    }
    root->setExpanded(true);
    m_tree->setSelectedItem(root);
    // The click handler is called directly so that, with ShowTopics, the tools fit the selected
    // root: New Subject under is disabled until a subject is selected.
    tvwGeneric_NodeClick();
}

void frmGenericChoice::setNodeFolderImage(Node* node, bool expanded)
{
    const QString tag = nodeTag(node);
    if (tag == QLatin1String("Top") || tag == QLatin1String("Subject"))
        node->setImage(expanded ? QStringLiteral("openFolder") : QStringLiteral("closedFolder"));
}

// Subject keys are an m and the id, so m17 gives 17. The root's key m0 and a null node both give
// 0, the parent value that loadSubjectTree treats as top level.
int32_t frmGenericChoice::nodeSubjectId(Node* node) const { return node ? node->Key().mid(1).toInt() : 0; }

// Turns the selected node into the chosen ids for the current Action. Other methods call it
// directly after they move the selection, so it reads SelectedItem and takes no node.
void frmGenericChoice::tvwGeneric_NodeClick()
{
    Node* n = m_tree->SelectedItem();
    const QString tag = nodeTag(n);
    const bool isTest = tag == QLatin1String("Test") || tag == QLatin1String("Survey");
    const bool isClass = tag == QLatin1String("Class") || tag == QLatin1String("ArchiveClass");
    if (isAction(Action, "OpenTest")) {
        if (isTest) {
            chosenClassID = keyNumber(n->Key());
            chosenTestID = n->Key().mid(n->Key().indexOf(u'k') + 1).toInt();
            m_name->setText(n->Text());
        } else if (isClass) {
            chosenClassID = keyNumber(n->Key());
            m_name->clear();
        }
    } else if (isAction(Action, "SaveTest") || isAction(Action, "SaveTestAs")) {
        // A click on a test counts as a click on its class: c5k12 gives class 5, and the typed
        // name is left as it is.
        if (isTest || isClass)
            chosenClassID = keyNumber(n->Key());
    } else if (isAction(Action, "ShowTopics")) {
        if (tag == QLatin1String("Subject")) {
            chosenSubjectID = nodeSubjectId(n);
            chosenSubjectName = n->Text();
        }
        Button* under = m_bar->Buttons().Item(QStringLiteral("newSubjUnder"));
        under->setEnabled(n && tag != QLatin1String("Top"));
        if (n)
            under->setCaption(QStringLiteral("New Subject under ") + n->Text());
    }
}

void frmGenericChoice::tvwGeneric_DblClick()
{
    // The click handler runs first so that the chosen ids belong to the selected node before OK
    // uses them.
    tvwGeneric_NodeClick();
    const QString tag = nodeTag(m_tree->SelectedItem());
    if (isAction(Action, "OpenTest") && (tag == QLatin1String("Test") || tag == QLatin1String("Survey")))
        cmdOK_Click();
}

// Carries out the choice for the current Action. accept is reached only after the mode's own
// checks and storage steps succeed; apart from a failed creation, an early return leaves the
// dialog open for a correction.
void frmGenericChoice::cmdOK_Click()
{
    platform::Hourglass busy;
    const QString type = m_model.getTypeString();
    const QString name = m_name->text();
    auto askName = [&] {
        platform::MsgBox(QStringLiteral("Enter a name for the ") + type, vb::vbInformation);
        m_name->setFocus();
    };
    if (isAction(Action, "OpenTest")) {
        CurrentTest().ID = chosenTestID;
        CurrentClass().ID = chosenClassID;
        accept();
    } else if (isAction(Action, "SaveTest") || isAction(Action, "SaveTestAs")) {
        if (name.isEmpty()) {
            askName();
            return;
        }
        const bool saveAs = isAction(Action, "SaveTestAs");
        if (!saveAs && chosenClassID <= 0) {
            platform::MsgBox(QStringLiteral("Choose a class where you want the ") + type + QStringLiteral(" saved."), vb::vbInformation);
            m_tree->setFocus();
            return;
        }
        // SaveTestAs makes a new record each time; SaveTest does so only while the current test
        // has no id above 0, and otherwise renames and links the stored one.
        if (saveAs || CurrentTest().ID <= 0) {
            const int32_t id = m_model.createTestRecord(name, chosenClassID);
            // An id of 0 without the failed flag keeps the dialog open, so the user can change the
            // name or class.
            if (id == 0) {
                // A failed creation has told the user and leaves no test: the save is cancelled.
                if (m_model.createTestRecordFailed())
                    QDialog::reject();
                return;
            }
            CurrentTest().ID = id;
            CurrentClass().ID = chosenClassID;
            accept();
        } else if (m_model.renameAndLinkStoredTest(name, chosenClassID)) {
            accept();
        }
    } else if (isAction(Action, "SaveQBank")) {
        if (name.isEmpty()) {
            askName();
            return;
        }
        // The selected subject becomes the parent of the new one, and the root stands for parent
        // 0. On an empty result the dialog stays open and the current test is left unchanged.
        Node* n = m_tree->SelectedItem();
        if (!n)
            return;
        VTSVL_QBANK bank;
        if (bank.addNewTopicNamed(nodeSubjectId(n), name).isEmpty())
            return;
        m_seams.bRefreshTree = true;
        CurrentTest().ID = bank.uc_topic_id();
        CurrentTest().Name = name;
        accept();
    } else if (isAction(Action, "ShowTopics")) {
        if (chosenSubjectID > 0) {
            // QuestionBuffer().subjectId tells the caller the outcome: above 0 a chosen subject, 0
            // from the No Subject button, -1 after Cancel.
            QuestionBuffer().subjectId = chosenSubjectID;
            QuestionBuffer().subjectName = chosenSubjectName;
            accept();
        } else {
            platform::MsgBox(QStringLiteral("Choose a Subject, or click Cancel."), vb::vbInformation);
        }
    } else {
        accept();
    }
}

void frmGenericChoice::reject()
{
    // Esc and the window's close button are Cancel.
    if (result() == QDialog::Accepted || !isVisible()) {
        // An accepted or hidden dialog is only closed here; the cancel values would overwrite
        // results that OK has just stored.
        QDialog::reject();
        return;
    }
    cmdCancel_Click();
}

void frmGenericChoice::cmdCancel_Click()
{
    chosenSubjectID = 0;
    chosenSubjectName.clear();
    if (isAction(Action, "OpenTest") || isAction(Action, "SaveTest") || isAction(Action, "SaveTestAs"))
        CurrentTest().ID = 0;
    else if (isAction(Action, "ShowTopics"))
        QuestionBuffer().subjectId = -1;
    // The qualified call skips this class's own reject, which calls this method and would
    // otherwise recurse without end.
    QDialog::reject();
}

void frmGenericChoice::toolClick(const QString& tool)
{
    if (tool == QLatin1String("newClass")) {
        if (isAction(Action, "SaveTest") || isAction(Action, "SaveTestAs")) {
            createNewClass();
            loadClassesTest(true);
        } else if (isAction(Action, "ShowTopics")) {
            VTSVL_QBANK bank;
            bank.addNewTopic(0);
            loadSubjectTree();
        }
    } else if (tool == QLatin1String("newSubj")) {
        VTSVL_QBANK bank;
        bank.addNewTopic(0);
        loadSubjectTree();
        m_seams.bRefreshTree = true;
    } else if (tool == QLatin1String("newSubjUnder")) {
        Node* n = m_tree->SelectedItem();
        if (!n)
            return;
        // loadSubjectTree empties the tree and builds new nodes, so n must not be used after it.
        // The key is kept as text and finds the same subject again, which is then opened to show
        // its new child.
        const QString key = n->Key();
        VTSVL_QBANK bank;
        bank.addNewTopic(nodeSubjectId(n));
        loadSubjectTree();
        if (Node* again = m_tree->Nodes().Find(key)) {
            again->EnsureVisible();
            again->setExpanded(true);
            m_tree->setSelectedItem(again);
            tvwGeneric_NodeClick();
        }
        m_seams.bRefreshTree = true;
    } else if (tool == QLatin1String("delete")) {
        QuestionBuffer().subjectId = 0;
        QuestionBuffer().subjectName.clear();
        accept();
    }
}

bool frmGenericChoice::TestAlreadyExists(const QString& name, int32_t classId) { return m_model.TestAlreadyExists(name, classId); }

void frmGenericChoice::createNewClass()
{
    VLDatabase& vldb = m_model.vldb();
    const QString des = vldb.ClassReferenceSingular();
    const QString limit = des + QStringLiteral(" names are limited to ") + QString::number(kClassNameLimit) + QStringLiteral(" characters.");
    const QString name = platform::InputBox(QStringLiteral("Enter the name of the new ") + des + QStringLiteral(":") + kLf + kLf + limit,
                                            QStringLiteral("New") + des);
    if (name.isEmpty())
        return;
    if (name.size() > kClassNameLimit) {
        platform::MsgBox(limit + kLf + kLf + QStringLiteral("Use a shorter name."), vb::vbInformation);
        return;
    }
    CDAC_ADO& db = vldb.Database();
    // The name is escaped because it goes into quoted SQL text, where an apostrophe as in O'Level
    // would end the string early.
    if (vldb.Count(QStringLiteral("classes"), QStringLiteral("cl_code = '") + db.EscapeSQL(name) + u'\'') > 0) {
        platform::MsgBox(QStringLiteral("That ") + des + QStringLiteral(" already exists. Use another name."), vb::vbExclamation);
        return;
    }
    VLClass cls;
    cls.code = name;
    // The commit has to come before the INSERT below, which uses cls.ID to link the class to the
    // current user. Without that link, a user of a type other than 1 would not get the class from
    // the fallback query in loadClassesTest.
    cls.CommitToDB(vldb);
    const int32_t uid = CurrentUser().ID;
    Session().Log(name, 30, uid);
    vldb.ExecuteSQL(QStringLiteral("INSERT INTO takers_classes (ta_id, cl_id) VALUES (%1 , %2)").arg(uid).arg(cls.ID));
    m_seams.bRefreshTree = true;
}

void ShowChooseDialog(VTSVL_VLModel& model, const QString& action, QWidget* owner)
{
    frmGenericChoice dlg(model, owner);
    // Action is set between construction and loading because the load methods read it to choose
    // captions, boxes and tools. The dialog is modal and its result code is dropped; callers read
    // the outcome from the shared state.
    dlg.Action = action;
    if (action == QLatin1String("SaveQBank") || action == QLatin1String("ShowTopics"))
        dlg.loadTopics();
    else
        dlg.loadClassesTest(true);
    dlg.exec();
}
