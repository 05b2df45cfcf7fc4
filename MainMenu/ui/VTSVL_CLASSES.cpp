/*
 * Shows one row of classes for editing and manages who belongs to it through takers_classes.
 * loadClass fills the boxes and both member lists, and saveRecord writes the boxes back; the other
 * methods that save go through it and differ in how they report its result. m_clid names the shown
 * row and m_loaded says whether the boxes belong to it, so both must be right before anything
 * triggers a save, including hiding the panel. m_code holds the last known code, against which a
 * changed code box is detected. The two member trees are filled lazily from the navigation tree,
 * while member changes go straight to the database and the list is then read again.
 */
#include "MainMenu/ui/VTSVL_CLASSES.h"

#include "MainMenu/ClassesModel.h"
#include "MainMenu/CSession.h"
#include "MainMenu/TreeModel.h"
#include "MainMenu/ui/Module1Ui.h"
#include "MainMenu/ui/VTSVL_TREEVIEW.h"
#include "MainMenu/ui/ucRTFEditor.h"
#include "common/modErrors.h"
#include "common/modFindUser.h"
#include "platform/Prompt.h"
#include "platform/VB.h"
#include "platform/VLError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Tabs.h"
#include "platform/ui/TreeView.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using platform::ui::ListItem;
using platform::ui::ListView;
using platform::ui::Node;
using platform::ui::TreeView;

namespace {

// Tags the dummy child that makes an unfilled folder expandable; expandMirror recognises it and
// swaps it for the real children.
const QString kPlaceholder = TreeModel::PlaceholderTag();

// Null columns show as empty boxes, and nullIfEmpty turns an empty box back into null, so loading
// and saving an untouched empty field leaves it null.
QString textOf(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }
QVariant nullIfEmpty(const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); }
// Null and values that TryCBool cannot convert both count as false.
bool flagOf(const QVariant& v)
{
    bool b = false;
    return !v.isNull() && vb::TryCBool(v, &b) && b;
}

// Can be null. Code that may run without a database tests for that first; the load, save and
// member methods dereference the result directly and so need an open one.
VLDatabase* vldb() { return Session().vldb(); }

// Takes the wording as a pointer to a VLDatabase getter, so one null test serves all the terms.
// Without a database the fallback is used: TakerReferencePlural then yields "Students".
QString designation(QString (VLDatabase::*member)(), const char* fallback)
{
    VLDatabase* d = vldb();
    return d ? (d->*member)() : QString::fromLatin1(fallback);
}

QString classWord() { return designation(&VLDatabase::ClassReferenceSingular, "Class"); }

QLineEdit* lineEdit(QWidget* parent, const QString& name, int maxLength)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    return e;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

// saveRecord reports a duplicate just by its result, so its callers show this message themselves;
// addNewRecord shares it.
void duplicateMessage()
{
    platform::MsgBox(QStringLiteral("A ") + classWord() + QStringLiteral(" with that name already exists. Use another name."),
                     vb::vbExclamation);
}

} // namespace

VTSVL_CLASSES::VTSVL_CLASSES(VTSVL_TREEVIEW* tree, QWidget* parent) : QWidget(parent), m_tree(tree)
{
    setObjectName(QStringLiteral("ucClasses"));
    buildControls();
    // Read once here; showEvent and the member methods rely on the stored answer. Type 1 is also
    // the type addMembers queries for the "Admins" root.
    m_administrator = CurrentUser().UserType == 1;
    AddI->setEnabled(m_administrator);
    RemoveI->setEnabled(m_administrator);
    QString caption = QStringLiteral("[STUDENTS] enrolled in this [CLASS] are automatically enrolled in all tests / surveys for "
                                     "this [CLASS]");
    // Replaces the markers with the institution's terms; replace changes both occurrences of
    // [CLASS] in one call.
    caption.replace(QStringLiteral("[STUDENTS]"), designation(&VLDatabase::TakerReferencePlural, "Students"));
    caption.replace(QStringLiteral("[CLASS]"), classWord());
    cbEnrollment->setText(caption);
    CLNOTE->ShowCustomVars(false);
}

VTSVL_CLASSES::~VTSVL_CLASSES() = default;

void VTSVL_CLASSES::buildControls()
{
    auto* all = new QVBoxLayout(this);
    panelTitle = new QLabel(QStringLiteral("Classes"), this);
    panelTitle->setObjectName(QStringLiteral("panelTitle"));
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(24);
    panelTitle->setFont(f);
    all->addWidget(panelTitle);

    auto* grid = new QGridLayout;
    // The limit of 16 agrees with the one addNewRecord states in its prompt; change them together.
    CLCODE = lineEdit(this, QStringLiteral("CLCODE"), 16);
    CLSESSION = lineEdit(this, QStringLiteral("CLSESSION"), 6);
    CLDays = lineEdit(this, QStringLiteral("CLDays"), 20);
    CLTIME = lineEdit(this, QStringLiteral("CLTIME"), 16);
    CLDESC = lineEdit(this, QStringLiteral("CLDESC"), 50);
    lblInternalID = new QLabel(this);
    lblInternalID->setObjectName(QStringLiteral("lblInternalID"));
    grid->addWidget(new QLabel(QStringLiteral("Code:"), this), 0, 0);
    grid->addWidget(CLCODE, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Session:"), this), 0, 2);
    grid->addWidget(CLSESSION, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Internal ID:"), this), 0, 4);
    grid->addWidget(lblInternalID, 0, 5);
    grid->addWidget(new QLabel(QStringLiteral("Days:"), this), 1, 0);
    grid->addWidget(CLDays, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Time:"), this), 1, 2);
    grid->addWidget(CLTIME, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Description:"), this), 2, 0);
    grid->addWidget(CLDESC, 2, 1, 1, 5);
    cbEnrollment = new QCheckBox(this);
    cbEnrollment->setObjectName(QStringLiteral("cbEnrollment"));
    grid->addWidget(cbEnrollment, 3, 0, 1, 6);
    all->addLayout(grid);

    SSTab1 = new platform::ui::SSTab(this, QStringLiteral("SSTab1"));
    all->addWidget(SSTab1, 1);
    // Builds one member tab. The control parameters are references to the member pointers, so the
    // same code fills tvStudents or tvInstructors and their companions. The slots below capture
    // mirror and list by value, which copies the pointer itself, so the controls must be created
    // before the connections are made and the slots stay valid after this lambda returns.
    auto page = [&](TreeView*& mirror, const QString& treeName, QLabel*& treeLabel, QPushButton*& add, const QString& addName,
                    QPushButton*& remove, const QString& removeName, ListView*& list, const QString& listName,
                    QLabel*& listLabel, bool takers) {
        auto* w = new QWidget;
        auto* g = new QGridLayout(w);
        treeLabel = new QLabel(w);
        mirror = new TreeView(w, treeName);
        // Shares the navigation tree's pictures, because expandMirror copies node images from
        // there by reference to the same list.
        mirror->setImageList(m_tree ? m_tree->ImageList2() : nullptr);
        mirror->setHideSelection(false);
        add = button(w, addName, QStringLiteral("Add >>"));
        remove = button(w, removeName, QStringLiteral("<< Remove"));
        listLabel = new QLabel(w);
        list = new ListView(w, listName);
        list->setMultiSelect(true);
        list->setFullRowSelect(true);
        // The column order must match the subitems set by fillList. The third column has width 0
        // and carries the user's id, which removeMembers reads back as SubItems(2); "ID" exists
        // just for takers.
        const QList<QPair<const char*, int>> columns = takers
            ? QList<QPair<const char*, int>>{{"Last", 1400}, {"First", 1400}, {"takerid", 0}, {"Username", 1400}, {"ID", 1000}}
            : QList<QPair<const char*, int>>{{"Last", 1400}, {"First", 1400}, {"takerid", 0}, {"Username", 1400}};
        for (const auto& [text, width] : columns)
            list->Columns().Add(0, QString(), QString::fromLatin1(text), width);
        auto* buttons = new QVBoxLayout;
        buttons->addStretch(1);
        buttons->addWidget(add);
        buttons->addWidget(remove);
        buttons->addStretch(1);
        g->addWidget(treeLabel, 0, 0);
        g->addWidget(listLabel, 0, 2);
        g->addWidget(mirror, 1, 0);
        g->addLayout(buttons, 1, 1);
        g->addWidget(list, 1, 2);
        g->setColumnStretch(0, 1);
        g->setColumnStretch(2, 1);
        connect(mirror, &TreeView::Expand, this, [this](Node* n) { expandMirror(n); });
        // Users keep their own picture; other nodes return to the closed folder that expandMirror
        // had opened.
        connect(mirror, &TreeView::Collapse, this, [](Node* n) {
            if (n->Tag().toString() != QLatin1String("User"))
                n->setImage(QStringLiteral("closedFolder"));
        });
        connect(mirror, &TreeView::DblClick, this, [this, mirror] { addMembers(mirror); });
        connect(add, &QPushButton::clicked, this, [this, mirror] { addMembers(mirror); });
        connect(list, &ListView::DblClick, this, [this, list] { removeMembers(list); });
        connect(remove, &QPushButton::clicked, this, [this, list] { removeMembers(list); });
        connect(list, &ListView::ColumnClick, this, [this, list](platform::ui::ColumnHeader* h) { sortByColumn(list, h->Index); });
        return w;
    };
    SSTab1->addTab(page(tvStudents, QStringLiteral("tvStudents"), lblAllStudents, Add, QStringLiteral("Add"), Remove,
                        QStringLiteral("Remove"), SelectTakers, QStringLiteral("SelectTakers"), lblEnrolled, true),
                   QStringLiteral("Enrollment"));
    SSTab1->addTab(page(tvInstructors, QStringLiteral("tvInstructors"), lblAllInstructors, AddI, QStringLiteral("AddI"), RemoveI,
                        QStringLiteral("RemoveI"), selectInstructors, QStringLiteral("selectInstructors"), lblManaging, false),
                   QStringLiteral("Instructors"));
    auto* notes = new QWidget;
    auto* nv = new QVBoxLayout(notes);
    CLNOTE = new ucRTFEditor(notes, QStringLiteral("CLNOTE"));
    nv->addWidget(CLNOTE);
    SSTab1->addTab(notes, QStringLiteral("Notes"));
    // Needs the labels and the tabs to exist already, since it also captions the tab at index 1.
    setDesignations();
    // Lets eventFilter see the code box gain and lose focus, which is what drives the check for a
    // changed code.
    CLCODE->installEventFilter(this);
}

// Runs at construction and again on showing, so changed terms appear the next time the panel is
// shown. Without a database the heading stays the plural "Classes" and the labels use their
// fallbacks.
void VTSVL_CLASSES::setDesignations()
{
    const bool session = vldb() != nullptr;
    const QString cls = classWord();
    panelTitle->setText(session ? cls : QStringLiteral("Classes"));
    lblAllStudents->setText(QStringLiteral("All ") + designation(&VLDatabase::TakerReferencePlural, "Students"));
    lblEnrolled->setText(QStringLiteral("Enrolled in this ") + cls);
    const QString instructors = designation(&VLDatabase::InstructorReferencePlural, "Instructors");
    lblAllInstructors->setText(QStringLiteral("All ") + instructors);
    lblManaging->setText(QStringLiteral("Managing this ") + cls);
    SSTab1->setTabCaption(1, instructors);
}

// ---- show, hide, terminate -------------------------------------------------------------

void VTSVL_CLASSES::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    setDesignations();
    AddI->setEnabled(m_administrator);
    RemoveI->setEnabled(m_administrator);
}

void VTSVL_CLASSES::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    // The three conditions keep a hidden panel from writing when nothing is shown, after the tree
    // has called setBLoaded(false), or once the database is gone.
    if (m_loaded && m_clid != 0 && vldb())
        saveReporting();
}

void VTSVL_CLASSES::Terminate()
{
    // Applies the same conditions as hideEvent; if both run, the same row is simply stored again
    // from the same boxes.
    if (m_loaded && m_clid != 0 && vldb())
        saveReporting();
}

// ---- load and save ---------------------------------------------------------------------

void VTSVL_CLASSES::loadClass(int32_t id)
{
    // The boxes still hold the previous class here, so it must be stored before m_clid changes.
    // Callers that don't want this clear m_loaded first, as addNewRecord does.
    if (m_clid != 0 && m_loaded)
        saveReporting();
    auto rs = vldb()->Database().RunSQLReturnRS(
        QStringLiteral("select cl_code, cl_session, cl_days, cl_time, cl_desc, cl_note, cl_enrollment from classes where cl_id = %1")
            .arg(id));
    if (rs->Eof()) {
        // With no such row the id becomes 0, and that value makes hideEvent, addMembers and
        // removeMembers do nothing, although m_loaded is still set below.
        m_clid = 0;
        lblInternalID->clear();
        for (QLineEdit* e : {CLCODE, CLSESSION, CLDays, CLTIME, CLDESC})
            e->clear();
        CLNOTE->SetTextRTF(QString());
        cbEnrollment->setChecked(true);
        SelectTakers->Items().Clear();
        selectInstructors->Items().Clear();
    } else {
        // Must be set before fillMembers, whose queries select by m_clid.
        m_clid = id;
        // The values are copied out and the recordset closed before the member lists and trees run
        // their own queries.
        const QString code = textOf(rs->value(0));
        const QString session = textOf(rs->value(1)), days = textOf(rs->value(2)), time = textOf(rs->value(3)),
                      desc = textOf(rs->value(4)), note = textOf(rs->value(5));
        const bool enrol = flagOf(rs->value(6));
        rs->Close();
        fillMembers();
        // A failure to rebuild the trees is swallowed so that the class's own fields still get
        // filled in below.
        try {
            loadAllTakers();
        } catch (const vb::VLError&) {
        }
        // The ARCHIVE class can't be renamed through this box; deleteCurrentRecord refuses to
        // delete it by the same code.
        CLCODE->setEnabled(code != QLatin1String("ARCHIVE"));
        lblInternalID->setText(QString::number(id));
        CLCODE->setText(code);
        CLSESSION->setText(session);
        CLDays->setText(days);
        CLTIME->setText(time);
        CLDESC->setText(desc);
        CLNOTE->SetTextRTF(note);
        cbEnrollment->setChecked(enrol);
    }
    rs->Close();
    // Becomes the baseline for saveRecord: as long as the code equals it, no duplicate check is
    // made.
    m_code = CLCODE->text();
    m_loaded = true;
}

// Checks in the order blank, duplicate, missing row, and writes nothing unless all three pass. A
// blank code is reported and put back to m_code here; for a duplicate the caller must show the
// message and restore the box.
VTSVL_CLASSES::SaveResult VTSVL_CLASSES::saveRecord()
{
    CDAC_ADO& db = vldb()->Database();
    if (CLCODE->text().trimmed().isEmpty()) {
        platform::MsgBox(QStringLiteral("Sorry, but ") + classWord() + QStringLiteral(" cannot be blank."), vb::vbInformation);
        CLCODE->setText(m_code);
        return SaveResult::Blank;
    }
    const QString code = CLCODE->text();
    // An unchanged code skips the lookup. Passing m_clid identifies the row being edited, where
    // addNewRecord passes 0 because its row does not exist yet.
    if (code != m_code && ClassesModel::CheckCode(db, code, m_clid).problem == ClassesModel::CodeProblem::Taken)
        return SaveResult::Duplicate;
    // This recordset is written through Fields and Update, so it is opened with the same extra
    // arguments as the one in addMember; the queries that just read omit them.
    auto rs = db.RunSQLReturnRS(QStringLiteral("SELECT * FROM classes WHERE cl_id = %1").arg(m_clid), 1, 3, 1);
    if (rs->Eof()) {
        rs->Close();
        return SaveResult::Nothing;
    }
    rs->Fields(QStringLiteral("cl_code")) = code;
    rs->Fields(QStringLiteral("cl_session")) = nullIfEmpty(CLSESSION->text());
    rs->Fields(QStringLiteral("cl_days")) = nullIfEmpty(CLDays->text());
    rs->Fields(QStringLiteral("cl_time")) = nullIfEmpty(CLTIME->text());
    rs->Fields(QStringLiteral("cl_desc")) = nullIfEmpty(CLDESC->text());
    // The plain text decides whether there is a note, because rich text carries markup even when
    // nothing is typed. A note made up of blanks is stored as null.
    rs->Fields(QStringLiteral("cl_note")) = CLNOTE->GetText().trimmed().isEmpty() ? QVariant() : QVariant(CLNOTE->GetTextRTF());
    rs->Fields(QStringLiteral("cl_enrollment")) = db.EscapeBoolDB(cbEnrollment->isChecked());
    rs->Update();
    rs->Close();
    // Moves on after Update has succeeded, so if the store throws, m_code still names the last
    // stored code and callers can go back to it.
    m_code = code;
    return SaveResult::Stored;
}

// For callers that can't act on a result, such as hideEvent: duplicates and database errors end
// here as messages. saveRecord leaves m_code alone on a duplicate, so it still holds the code to
// put back.
void VTSVL_CLASSES::saveReporting()
{
    try {
        if (saveRecord() == SaveResult::Duplicate) {
            CLCODE->setText(m_code);
            duplicateMessage();
        }
    } catch (const vb::VLError& e) {
        modErrors::ShowAppError(e);
    }
}

// On gaining focus the current text becomes the baseline; on losing it, CLCODE_LostFocus compares
// against that. Events are passed on to the base class, so the box still handles them itself.
bool VTSVL_CLASSES::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == CLCODE) {
        if (e->type() == QEvent::FocusIn)
            m_code = CLCODE->text();
        else if (e->type() == QEvent::FocusOut && m_loaded)
            CLCODE_LostFocus();
    }
    return QWidget::eventFilter(watched, e);
}

void VTSVL_CLASSES::CLCODE_LostFocus()
{
    if (CLCODE->text() == m_code)
        return;
    // Kept separately because a successful saveRecord overwrites m_code. If "BIO1" is changed to
    // "BIO2" and that code is taken, the box returns to "BIO1".
    const QString before = m_code;
    try {
        const SaveResult r = saveRecord();
        if (r == SaveResult::Duplicate) {
            CLCODE->setText(before);
            duplicateMessage();
            return;
        }
        // Keeps the navigation tree in step after a rename. Class nodes are keyed by "k" and the
        // id, so class 12 is looked up as "k12"; a node that isn't there is skipped.
        if (r == SaveResult::Stored && m_tree)
            if (Node* n = m_tree->tvwDB()->Nodes().Find(QStringLiteral("k%1").arg(m_clid)))
                n->setText(CLCODE->text());
    } catch (const vb::VLError& e) {
        CLCODE->setText(before);
        modErrors::ShowAppError(e);
    }
}

// ---- members ---------------------------------------------------------------------------

void VTSVL_CLASSES::fillMembers()
{
    fillList(SelectTakers, true);
    fillList(selectInstructors, false);
}

// Both lists come from takers_classes and differ by user type: 3 for the enrolled, 1 and 2 for
// those managing. The extra column ta_id1 is appended last, so indexes 0 to 3 mean the same in
// both queries.
void VTSVL_CLASSES::fillList(ListView* list, bool takers)
{
    list->Items().Clear();
    auto rs = vldb()->Database().RunSQLReturnRS(
        QStringLiteral("select t.ta_username, t.ta_last, t.ta_first, t.ta_id%1 from takers t, takers_classes tc where t.ta_id = "
                       "tc.ta_id and tc.cl_id = %2 and %3 order by t.ta_last, t.ta_first")
            .arg(takers ? QStringLiteral(", t.ta_id1") : QString())
            .arg(m_clid)
            .arg(takers ? QStringLiteral("t.ta_usertype = 3") : QStringLiteral("t.ta_usertype in (1, 2)")));
    for (; !rs->Eof(); rs->MoveNext()) {
        // Besides catching repeats, this key is how deleteCurrentRecord finds the current user
        // among the managers.
        const QString key = QStringLiteral("k") + rs->value(3).toString();
        if (list->Items().Find(key))
            continue;   // a membership stored twice shows once
        ListItem* item = list->Items().Add(0, key, textOf(rs->value(1)));
        item->setSubItems(1, textOf(rs->value(2)));
        item->setSubItems(2, rs->value(3).toString());
        item->setSubItems(3, textOf(rs->value(0)));
        if (takers)
            item->setSubItems(4, textOf(rs->value(4)));
    }
    rs->Close();
}

// Header numbers start at 1 and sort keys at 0: clicking "First", column 2, sorts by key 1. The
// order is ascending on repeated clicks too.
void VTSVL_CLASSES::sortByColumn(ListView* list, int column)
{
    list->setSortKey(column - 1);
    list->setSortOrder(ListView::lvwAscending);
    list->setSorted(true);
}

// Copies the key as well as the text and tag, since expandMirror uses the key to find the source
// branch again. The placeholder child makes the root expandable before its children are copied. A
// branch absent from the navigation tree is left out.
void VTSVL_CLASSES::addMirrorRoot(TreeView* mirror, const QString& key)
{
    Node* from = m_tree ? m_tree->tvwDB()->Nodes().Find(key) : nullptr;
    if (!from)
        return;
    Node* root = mirror->Nodes().Add(QVariant(), platform::ui::tvwLast, from->Key(), from->Text(), QStringLiteral("closedFolder"));
    root->setTag(from->Tag());
    mirror->Nodes().Add(QVariant::fromValue(root), platform::ui::tvwChild, QString(), QString())->setTag(kPlaceholder);
}

void VTSVL_CLASSES::loadAllTakers()
{
    tvStudents->Nodes().Clear();
    addMirrorRoot(tvStudents, QStringLiteral("Takers"));
    tvInstructors->Nodes().Clear();
    // Caught separately so that a failure in the instructor tree leaves the student tree usable
    // and still reaches the expansion below.
    try {
        addMirrorRoot(tvInstructors, QStringLiteral("Instructors"));
        addMirrorRoot(tvInstructors, QStringLiteral("Admins"));
    } catch (const vb::VLError&) {
    }
    // The Expand connection made in buildControls leads to expandMirror, which copies a root's
    // first level. Find skips roots that addMirrorRoot left out.
    for (const auto& [mirror, key] : {std::pair{tvStudents, "Takers"}, std::pair{tvInstructors, "Instructors"},
                                      std::pair{tvInstructors, "Admins"}})
        if (Node* n = mirror->Nodes().Find(QLatin1String(key)))
            n->setExpanded(true);
}

// Fills a folder the first time it opens by copying one level from the navigation tree. Errors are
// swallowed, leaving the mirror as far as it got.
void VTSVL_CLASSES::expandMirror(Node* node)
{
    try {
        if (!m_tree || node->Tag().toString() == QLatin1String("User"))
            return;
        TreeView* mirror = node->treeWidget() == tvStudents ? tvStudents : tvInstructors;
        Node* first = node->Child();
        // A placeholder as first child means the folder has not been filled yet; on later
        // expansions this test fails and the existing copies stay.
        if (first && first->Tag().toString() == kPlaceholder) {
            mirror->Nodes().Remove(QVariant::fromValue(first));
            // The navigation tree loads its branches on demand too, so the source children must be
            // brought in before they are walked.
            m_tree->ensureLoaded(node->Key());
            if (Node* from = m_tree->tvwDB()->Nodes().Find(node->Key())) {
                QList<Node*> made;
                for (Node* c = from->Child(); c; c = c->Next()) {
                    // The source's own placeholder is no real child, and a key the mirror already
                    // holds must not be added twice.
                    if (c->Tag().toString() == kPlaceholder || mirror->Nodes().Exists(c->Key()))
                        continue;
                    // Folders start closed here even if the navigation tree currently shows them
                    // open; other nodes keep their picture.
                    const bool folder = c->Tag().toString() == QLatin1String("UserTopic");
                    Node* copy = mirror->Nodes().Make(c->Key(), c->Text(), folder ? QVariant(QStringLiteral("closedFolder")) : c->Image());
                    copy->setTag(c->Tag());
                    if (folder) {
                        // Gives the copied folder a dummy child so that it can be expanded in turn
                        // and filled the same way.
                        Node* placeholder = mirror->Nodes().Make(QString(), QString(), QVariant());
                        placeholder->setTag(kPlaceholder);
                        copy->addChild(placeholder);
                    }
                    made << copy;
                }
                mirror->Nodes().AddChildren(node, made);
            }
        }
        // A folder that turned out to be empty keeps its closed picture.
        if (node->Children())
            node->setImage(QStringLiteral("openFolder"));
    } catch (const vb::VLError&) {
        // The mirror keeps what it has.
    }
}

// Safe to repeat: the membership row is added just when it is missing. Enrollment into the class's
// tests depends on the check box as it stands now, stored or not, and runs for existing members
// too.
void VTSVL_CLASSES::addMember(int32_t userId)
{
    CDAC_ADO& db = vldb()->Database();
    auto rs = db.RunSQLReturnRS(QStringLiteral("select * from takers_classes where cl_id = %1 and ta_id = %2").arg(m_clid).arg(userId),
                                1, 3, 1);
    if (rs->Eof()) {
        rs->AddNew();
        rs->Fields(QStringLiteral("cl_id")) = m_clid;
        rs->Fields(QStringLiteral("ta_id")) = userId;
        rs->Update();
    }
    rs->Close();
    if (cbEnrollment->isChecked())
        vldb()->EnrollIntoTest(m_clid, userId);
}

void VTSVL_CLASSES::addMembers(TreeView* from)
{
    // Double-clicking the tree reaches this method without the button, so disabling AddI is not
    // enough to keep non-administrators out.
    if (m_clid == 0 || (from == tvInstructors && !m_administrator))
        return;
    Node* n = from->SelectedItem();
    if (!n)
        return;
    platform::Hourglass busy;
    try {
        const QString tag = n->Tag().toString();
        if (tag == QLatin1String("User")) {
            // The key is one leading character followed by the id, so dropping the first character
            // leaves the number: "k57" gives 57.
            addMember(int32_t(vb::Val(n->Key().mid(1))));
        } else if (tag != kPlaceholder) {
            const QString key = n->Key();
            // Roots have word keys and map to user types 3, 2 and 1; 0 stands for a folder, whose
            // id is then taken from its key.
            const int type = key == QLatin1String("Takers") ? 3 : key == QLatin1String("Instructors") ? 2 : key == QLatin1String("Admins") ? 1 : 0;
            // Only the users directly at that level; a root holds those without a folder too.
            QString sql = type ? QStringLiteral("select ta_id from takers where (hier_id = 0 or hier_id is null) and ta_usertype = %1").arg(type)
                               : QStringLiteral("select ta_id from takers where hier_id = %1").arg(int32_t(vb::Val(key.mid(1))));
            auto rs = vldb()->Database().RunSQLReturnRS(sql);
            // The ids are collected and the recordset closed first, because addMember opens
            // recordsets of its own.
            QList<int32_t> ids;
            for (; !rs->Eof(); rs->MoveNext())
                ids << rs->value(0).toInt();
            rs->Close();
            for (int32_t id : ids)
                addMember(id);
        }
        // Moves the selection on to a following user, so that pressing Add repeatedly walks down
        // the list; a folder or placeholder next in line is not selected.
        if (Node* next = n->Next(); next && next->Tag().toString() == QLatin1String("User"))
            from->setSelectedItem(next);
        fillList(from == tvStudents ? SelectTakers : selectInstructors, from == tvStudents);
    } catch (const vb::VLError& e) {
        modErrors::ShowAppError(e);
    }
}

void VTSVL_CLASSES::removeMembers(ListView* from)
{
    if (m_clid == 0 || (from == selectInstructors && !m_administrator))
        return;
    const QString initial = modFindUser::InitialAdministratorUserID();
    // Gathers the items before deleting anything. They stay valid through the loop because the
    // list is not refilled until the end; refilling inside the loop would leave these pointers
    // dangling.
    QList<ListItem*> selected;
    for (int i = 1; i <= from->Items().Count(); ++i)
        if (ListItem* it = from->Items().Item(i); it->Selected())
            selected << it;
    try {
        for (ListItem* it : selected) {
            // Compares the user name column. The initial administrator is skipped with a message
            // and the rest of the selection is still processed.
            if (it->SubItems(3) == initial) {
                platform::MsgBox(QStringLiteral("The user ") + initial
                                     + (from == SelectTakers ? QStringLiteral(" cannot be deleted.") : QStringLiteral(" cannot be removed.")),
                                 vb::vbInformation);
                continue;
            }
            const int32_t user = it->SubItems(2).toInt();
            vldb()->ExecuteSQL(QStringLiteral("delete from takers_classes where cl_id = %1 and ta_id = %2").arg(m_clid).arg(user));
            // Leaving the class also removes the user's test rows for it; rows under other classes
            // keep their own cl_id and are untouched.
            vldb()->ExecuteSQL(QStringLiteral("delete from takers_tests where cl_id = %1 and ta_id = %2").arg(m_clid).arg(user));
        }
    } catch (const vb::VLError& e) {
        modErrors::ShowAppError(e);
    }
    // Runs after an error as well, so the list shows which removals had already taken effect.
    fillList(from, from == SelectTakers);
}

void VTSVL_CLASSES::keyPress(const QVariant& key)
{
    // Acts on a focused single-line box inside this panel; with focus elsewhere, or in the note
    // editor itself, the key is ignored. A key that isn't a string becomes empty and matches none
    // of the commands.
    auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (!box || !isAncestorOf(box))
        return;
    const QString k = key.typeId() == QMetaType::QString ? key.toString() : QString();
    if (k == QLatin1String("A"))
        box->selectAll();
    else if (k == QLatin1String("Z"))
        box->undo();
    else if (k == QLatin1String("Del"))
        box->del();
}

// ---- classes created, renamed, deleted ---------------------------------------------------

QString VTSVL_CLASSES::addNewRecord()
{
    try {
        // Stores the class on show first, since its boxes are about to be replaced by the new one.
        if (m_clid != 0 && m_loaded)
            saveReporting();
        const QString cls = classWord();
        const QString typed = platform::InputBox(QStringLiteral("Enter the name of the new ") + cls + QStringLiteral(":\n\n") + cls
                                                     + QStringLiteral(" names are limited to 16 characters."),
                                                 QStringLiteral("New ") + cls);
        CDAC_ADO& db = vldb()->Database();
        // Returns both the verdict and the code to use; check.code, not the raw input, is inserted
        // and handed back. An empty entry ends quietly with an empty string, the same result the
        // failures give.
        const ClassesModel::CodeCheck check = ClassesModel::CheckCode(db, typed, 0);
        switch (check.problem) {
        case ClassesModel::CodeProblem::Empty: return QString();
        case ClassesModel::CodeProblem::TooLong:
            platform::MsgBox(cls + QStringLiteral(" names are limited to 16 characters.\n\nUse a shorter name."), vb::vbInformation);
            return QString();
        case ClassesModel::CodeProblem::Taken: duplicateMessage(); return QString();
        case ClassesModel::CodeProblem::None: break;
        }
        m_clid = ClassesModel::InsertClass(db, check.code, CurrentUser().ID);
        // m_clid already names the new row while the boxes still hold the previous class. Without
        // clearing this flag, loadClass would first save the old texts into the new row.
        m_loaded = false;
        loadClass(m_clid);
        CLSESSION->setFocus();
        return check.code;
    } catch (const vb::VLError& e) {
        // Duplicates were found above; any other failure is reported as it is.
        modErrors::ShowAppError(e);
        return QString();
    }
}

// Renames by putting the text into the code box and saving, so a rename from the tree passes the
// same blank and duplicate checks. This stores the other boxes too.
QVariant VTSVL_CLASSES::editCurrentTreeField(const QString& newText)
{
    const QString before = CLCODE->text();
    CLCODE->setText(newText);
    try {
        const SaveResult r = saveRecord();
        if (r == SaveResult::Stored)
            return true;
        if (r == SaveResult::Duplicate)
            duplicateMessage();
    } catch (const vb::VLError& e) {
        modErrors::ShowAppError(e);
    }
    // Reached for each outcome but Stored, so the box returns to what it showed before the
    // attempt, and false tells the caller that the rename was refused.
    CLCODE->setText(before);
    return false;
}

bool VTSVL_CLASSES::deleteCurrentRecord()
{
    const QString cls = classWord();
    if (CLCODE->text() == QLatin1String("ARCHIVE")) {
        platform::MsgBox(QStringLiteral("You cannot delete this class. It is used to keep old tests."), vb::vbExclamation);
        return false;
    }
    VLTaker& me = CurrentUser();
    // Whether the current user manages this class is read from the filled list, not from the
    // database, so the list must belong to the shown class.
    const bool enrolled = selectInstructors->Items().Find(QStringLiteral("k%1").arg(me.ID)) != nullptr;
    if (!ClassesModel::MayDelete(me.UserType, me.canDeleteOtherClasses, enrolled)) {
        platform::MsgBox(QStringLiteral("You do not have sufficient permissions to delete this ") + cls, vb::vbExclamation);
        return false;
    }
    if (platform::MsgBox(QStringLiteral("Are you sure you want to delete ") + cls + u' ' + CLCODE->text()
                             + QStringLiteral("?\n(tests will be transfered to the ARCHIVE ") + cls
                             + QStringLiteral(" for tests that are not shared.)"),
                         vb::vbYesNo | vb::vbQuestion)
        != vb::vbYes)
        return false;
    // DeleteClass returns the ids of the tests concerned, which the loop below uses to drop this
    // class's entries from the user's MRU list before the menu is refreshed.
    QList<int32_t> tests;
    try {
        tests = ClassesModel::DeleteClass(vldb()->Database(), m_clid, Session().ArchiveID);
    } catch (const vb::VLError& e) {
        platform::MsgBox(QStringLiteral("An error has occurred while deleting the current record. The text of the error is:  \n")
                             + e.Description(),
                         vb::vbCritical);
        return false;
    }
    for (int32_t t : tests)
        me.RemoveMRUTest(t, m_clid);
    Module1::RefreshMRUMenu();
    // The boxes still show the deleted class. Clearing both fields keeps the next hide or
    // loadClass from trying to save it.
    m_loaded = false;
    m_clid = 0;
    // The class is already gone, so a failure to rebuild the trees does not change the result.
    try {
        loadAllTakers();
    } catch (const vb::VLError&) {
    }
    return true;
}
