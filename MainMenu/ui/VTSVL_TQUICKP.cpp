/*
 * Shows one test or survey, as it stands in one class, on a panel of four tabs, and carries out
 * the user's actions on it: sharing it with classes, working on its scores and certificates, and
 * enrolling takers. loadData runs first: it sets the test id and the test or survey mode, fills
 * the shared CurrentTest and CurrentClass records, and then fills the lists that the button
 * handlers read. The surrounding tree view is found by walking up the parents, and its node keys,
 * such as t12k5 for test 12 in class 5, tie a node to a test and a class. Handlers change the
 * database, adjust the tree nodes where needed and then reload the affected list. Windows for
 * properties, essay grading, adding scores and exporting are reached through the hooks in
 * windows().
 */
#include "MainMenu/ui/VTSVL_TQUICKP.h"

#include "MainMenu/CSession.h"
#include "MainMenu/EditorState.h"
#include "MainMenu/Module1.h"
#include "MainMenu/TestPanelModel.h"
#include "MainMenu/ui/Module1Ui.h"
#include "MainMenu/ui/VTSVL_TREEVIEW.h"
#include "MainMenu/ui/clsGradeEssay.h"
#include "MainMenu/ui/frmTreeview.h"
#include "common/VLClass.h"
#include "common/VLDatabase.h"
#include "common/VLRecordRow.h"
#include "common/VLTaker.h"
#include "common/VLTest.h"
#include "common/clsCertificate.h"
#include "common/modErrors.h"
#include "platform/Prompt.h"
#include "platform/VB.h"
#include "platform/VLError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/ListView.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/Tabs.h"
#include "platform/ui/TreeView.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QProcess>
#include <QPushButton>

using namespace platform::ui;
namespace M = TestPanelModel;
using VLRecordRow::flag;
using VLRecordRow::real;
using VLRecordRow::text;

namespace {

// These indexes must match the order in which the constructor adds the pages, and the order of the
// table in helpTopic.
constexpr int kTabActivation = 0, kTabScores = 1, kTabSharing = 2, kTabTakers = 3;

// Positions and sizes are in twips and are converted by MoveInTwips. The parent widget owns the
// label, so nothing here deletes it.
QLabel* label(QWidget* parent, const QString& name, const QString& caption, double left, double top, double width, double height, bool bold = false)
{
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    MoveInTwips(l, left, top, width, height);
    return l;
}

// The height is fixed at 375 twips for all buttons. An empty tip leaves the button without a
// tooltip.
QPushButton* button(QWidget* parent, const QString& name, const QString& caption, double left, double top, double width, const QString& tip = QString())
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    if (!tip.isEmpty())
        b->setToolTip(tip);
    MoveInTwips(b, left, top, width, 375);
    return b;
}

// Multiple selection is switched on because the handlers work on all the rows that selectedRows
// returns.
ListView* list(QWidget* parent, const QString& name, double left, double top, double width, double height)
{
    auto* l = new ListView(parent, name);
    l->setMultiSelect(true);
    l->setFullRowSelect(true);
    MoveInTwips(l, left, top, width, height);
    return l;
}

// Items are numbered from 1, and the result keeps the order of the list. The pointers still refer
// to the list's own rows, so they must not be used after those rows are removed or the list is
// cleared.
QList<ListItem*> selectedRows(ListView* l)
{
    QList<ListItem*> out;
    for (int i = 1; i <= l->Items().Count(); ++i)
        if (l->Items().Item(i)->Selected())
            out << l->Items().Item(i);
    return out;
}

// Drops the one-letter prefix of a row key and reads the number behind it: k42 gives 42.
int32_t idOfKey(const QString& key) { return int32_t(vb::Val(key.mid(1))); }

} // namespace

// One set of hooks serves all panels, created at the first call. A hook that is set after a panel
// was built enables its button at the next load, when updateAvailability runs again.
VTSVL_TQUICKP::Windows& VTSVL_TQUICKP::windows()
{
    static Windows w;
    return w;
}

// Builds all controls in code, connects the signals and ends with captions that also work before a
// session exists. No test is loaded here; that waits for loadData.
VTSVL_TQUICKP::VTSVL_TQUICKP(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ucTest"));
    resize(TwipsToPixels(10800), TwipsToPixels(7065));

    panelTitle = label(this, QStringLiteral("panelTitle"), QStringLiteral("Test"), 120, 60, 6000, 600);
    QFont big(QStringLiteral("Arial"));
    big.setPointSize(24);
    panelTitle->setFont(big);
    label(this, QStringLiteral("lblName"), QStringLiteral("Name:"), 120, 720, 1200, 255);
    lblTestName = label(this, QStringLiteral("lblTestName"), QString(), 1380, 720, 8000, 255, true);
    label(this, QStringLiteral("lblDescription"), QStringLiteral("Description:"), 120, 1020, 1200, 255);
    lblTestDescription = label(this, QStringLiteral("lblTestDescription"), QString(), 1380, 1020, 8000, 510, true);
    lblTestDescription->setWordWrap(true);
    lblTestDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label(this, QStringLiteral("lblInternalID"), QStringLiteral("Internal ID:"), 120, 1560, 1200, 255);
    lbl_internal_id = label(this, QStringLiteral("lbl_internal_id"), QString(), 1380, 1560, 3000, 255);
    // A hidden working document: printCertificates puts the certificate text into it, fills it in
    // and prints it.
    rtbCertificate = new RichTextBox(this);
    rtbCertificate->setObjectName(QStringLiteral("rtbCertificate"));
    rtbCertificate->setVisible(false);

    SSTab1 = new SSTab(this, QStringLiteral("SSTab1"));
    MoveInTwips(SSTab1, 120, 1920, 10560, 5040);
    // The pages are later fetched by the kTab constants, so the order of these captions decides
    // which controls land on which tab.
    for (const char* caption : {"Activation", "Scores", "Sharing", "Students"}) {
        auto* page = new QWidget;
        SSTab1->addTab(page, QString::fromLatin1(caption));
    }
    QWidget* p0 = SSTab1->page(kTabActivation);
    // The three arrays run in parallel: index i joins a caption, the member that receives the
    // value label, and its object name. An entry added to one must be added to the others and to
    // the loop's limit.
    const char* captions[] = {"Status:", "From:", "To:", "Created on:", "Modified On:", "# Questions:", "# Sections:"};
    QLabel** values[] = {&lblActivated, &lblTestFrom, &lblTestTo, &lblCreatedOn, &lblModifiedOn, &lblNoQ, &lblNoS};
    const char* names[] = {"lblActivated", "lblTestFrom", "lblTestTo", "lblCreatedOn", "lblModifiedOn", "lblNoQ", "lblNoS"};
    // Rows lie 420 twips apart, so row 2 sits at 240 + 2 * 420 = 1080. Rows 1 and 2, the
    // activation times, are bold.
    for (int i = 0; i < 7; ++i) {
        label(p0, QStringLiteral("lblCap%1").arg(i), QString::fromLatin1(captions[i]), 240, 240 + i * 420, 1500, 255);
        *values[i] = label(p0, QString::fromLatin1(names[i]), QString(), 1800, 240 + i * 420, 8400, 255, i == 1 || i == 2);
    }

    QWidget* p1 = SSTab1->page(kTabScores);
    lblListCaption = label(p1, QStringLiteral("lblListCaption"), QStringLiteral("Students Scores"), 120, 120, 6000, 255);
    lstScores = list(p1, QStringLiteral("lstScores"), 120, 420, 10200, 3360);
    struct Col {
        const char* text;
        int width, align;
    };
    // Zero-width columns carry data the handlers need. Column n holds sub-item n - 1, so SU_ID,
    // the eighth, is sub-item 7. Sub-items 8 to 11 are the sort keys for columns 3 to 6, sub-item
    // 12 is the taker id and sub-item 13 the result. Moving a column breaks those indexes in the
    // other methods.
    const Col cols[] = {{"Last", 1764, 0}, {"First", 1323, 0}, {"Date Taken", 2646, 1}, {"Obj. Score", 1323, 1}, {"Essay Score", 800, 1},
                        {"Score", 800, 1},  {"Attempt", 794, 1}, {"SU_ID", 0, 0},        {"", 0, 0},              {"", 0, 0},
                        {"", 0, 0},         {"", 0, 0},        {"", 0, 0},             {"Result", 1235, 0}};
    for (const Col& c : cols)
        lstScores->Columns().Add(0, QString(), QString::fromLatin1(c.text), c.width, c.align);
    btnScoreEssay = button(p1, QStringLiteral("btnScoreEssay"), QStringLiteral("Score Essay"), 120, 3960, 1300);
    btnRescore = button(p1, QStringLiteral("btnRescore"), QStringLiteral("Rescore Test"), 1500, 3960, 1300,
                        QStringLiteral("Reevaluate Student scores based on changes to Test points"));
    btnPrintCertificate = button(p1, QStringLiteral("btnPrintCertificate"), QStringLiteral("Certificate "), 2880, 3960, 1300,
                                 QStringLiteral("Print certificates for the highlighted users"));
    cmdScanResponses = button(p1, QStringLiteral("cmdScanResponses"), QStringLiteral("Scan Results"), 4260, 3960, 1300);
    cmdDeleteScore = button(p1, QStringLiteral("cmdDeleteScore"), QStringLiteral("Delete"), 6540, 3960, 1100);
    cmdAddScore = button(p1, QStringLiteral("cmdAddScore"), QStringLiteral("Add"), 7740, 3960, 1100);
    cmdExportScores = button(p1, QStringLiteral("cmdExportScores"), QStringLiteral("Export All"), 8940, 3960, 1300, QStringLiteral("Export All Scores"));

    QWidget* p2 = SSTab1->page(kTabSharing);
    lblAllClasses = label(p2, QStringLiteral("lblAllClasses"), QStringLiteral("All Classes"), 120, 120, 4300, 255);
    lblSelectClasses = label(p2, QStringLiteral("lblSelectClasses"), QStringLiteral("Classes this Test belongs to"), 6000, 120, 4300, 255);
    AllClasses = list(p2, QStringLiteral("AllClasses"), 120, 420, 4300, 3900);
    SelectClasses = list(p2, QStringLiteral("SelectClasses"), 6000, 420, 4300, 3900);
    // The third column has no caption and no width; it holds the class id that addClasses,
    // removeClasses and setTestIcons read as sub-item 2.
    for (ListView* l : {AllClasses, SelectClasses}) {
        l->Columns().Add(0, QString(), QStringLiteral("Name"), 1800);
        l->Columns().Add(0, QString(), QStringLiteral("Description"), 2400);
        l->Columns().Add(0, QString(), QString(), 0);
    }
    Add = button(p2, QStringLiteral("Add"), QStringLiteral("Add >>"), 4560, 1500, 1300);
    Remove = button(p2, QStringLiteral("Remove"), QStringLiteral("<< Remove"), 4560, 2040, 1300);

    QWidget* p3 = SSTab1->page(kTabTakers);
    frameTakers = new QFrame(p3);
    frameTakers->setObjectName(QStringLiteral("frameTakers"));
    MoveInTwips(frameTakers, 0, 0, 10500, 4600);
    lblAllTakers = label(frameTakers, QStringLiteral("lblAllTakers"), QStringLiteral("All Students enrolled in this class"), 120, 120, 4000, 255);
    lblAllowedToTakeTest = label(frameTakers, QStringLiteral("lblAllowedToTakeTest"), QStringLiteral("Students eligibile to take this Test"), 5400, 120, 5000, 255);
    AllTakers = list(frameTakers, QStringLiteral("AllTakers"), 120, 420, 3900, 3300);
    SelectTakers = list(frameTakers, QStringLiteral("SelectTakers"), 5400, 420, 5000, 3300);
    for (const char* c : {"Last", "First", "takerid", "Username"})
        AllTakers->Columns().Add(0, QString(), QString::fromLatin1(c), QLatin1String(c) == QLatin1String("takerid") ? 0 : 1764);
    // The Deadline column starts at width 0, and load widens it when the test has a deadline. The
    // takerid column stays hidden.
    for (const char* c : {"Last", "First", "takerid", "Username", "Eligible", "Deadline"})
        SelectTakers->Columns().Add(0, QString(), QString::fromLatin1(c),
                                    QLatin1String(c) == QLatin1String("takerid") || QLatin1String(c) == QLatin1String("Deadline") ? 0
                                    : QLatin1String(c) == QLatin1String("Eligible")                                               ? 3175
                                                                                                                                  : 1764);
    btnAddTaker = button(frameTakers, QStringLiteral("btnAddTaker"), QStringLiteral("Add >>"), 4100, 1500, 1200);
    btnRemoveTaker = button(frameTakers, QStringLiteral("btnRemoveTaker"), QStringLiteral("<< Remove"), 4100, 2040, 1200);
    // Left empty here, because the choices depend on the test; load fills them.
    cmbEnrollType = new QComboBox(frameTakers);
    cmbEnrollType->setObjectName(QStringLiteral("cmbEnrollType"));
    MoveInTwips(cmbEnrollType, 120, 3900, 1500, 330);
    DTEnrollment1 = new DTPicker(frameTakers, QStringLiteral("DTEnrollment1"), DTPicker::dtpShortDate);
    MoveInTwips(DTEnrollment1, 1740, 3900, 1700, 330);
    DTEnrollment3 = new DTPicker(frameTakers, QStringLiteral("DTEnrollment3"), DTPicker::dtpTime);
    MoveInTwips(DTEnrollment3, 3540, 3900, 1500, 330);
    lblScheduleInfo = label(frameTakers, QStringLiteral("lblScheduleInfo"), QString(), 5400, 3900, 5000, 330);

    // Passing false keeps the list of assigned classes as it is unless the Sharing tab is the one
    // shown.
    connect(SSTab1, &SSTab::Click, this, [this](int) { tabClick(false); });
    connect(Add, &QPushButton::clicked, this, [this] { addClasses(); });
    connect(AllClasses, &ListView::DblClick, this, [this] { addClasses(); });
    connect(Remove, &QPushButton::clicked, this, [this] { removeClasses(); });
    connect(lstScores, &ListView::ColumnClick, this, [this](ColumnHeader* h) { sortScores(h->Index); });
    // Attempts are dragged onto a test of another class in the tree.
    lstScores->setOLEDragMode(1);
    connect(lstScores, &ListView::OLEStartDrag, this, &VTSVL_TQUICKP::lstScores_OLEStartDrag);
    // Key 46 deletes the selected attempts, after the question in deleteScores. Key 116 reloads
    // the panel with the ids of the shared records, as keyPress does for F5.
    connect(lstScores, &ListView::KeyUp, this, [this](int& key, int) {
        if (key == 46)
            deleteScores();
        else if (key == 116)
            loadData(CurrentTest().ID, CurrentClass().ID);
    });
    connect(cmdDeleteScore, &QPushButton::clicked, this, [this] { deleteScores(); });
    connect(btnRescore, &QPushButton::clicked, this, [this] {
        testRescore(CurrentTest().ID, lblTestName->text());
    });
    connect(btnScoreEssay, &QPushButton::clicked, this, [this] { ScoreEssay(); });
    connect(btnPrintCertificate, &QPushButton::clicked, this, [this] { printCertificates(); });
    connect(cmdScanResponses, &QPushButton::clicked, this, [this] { scanResults(); });
    // The scores are read again as soon as the hook returns.
    connect(cmdAddScore, &QPushButton::clicked, this, [this] {
        if (windows().addScore)
            windows().addScore(CurrentTest().ID, CurrentClass().ID, this);
        loadScores();
    });
    connect(cmdExportScores, &QPushButton::clicked, this, [] {
        if (windows().exportScores)
            windows().exportScores();
    });
    // Without a current row the button does nothing. A double click goes straight to
    // enrollSelected.
    connect(btnAddTaker, &QPushButton::clicked, this, [this] {
        if (AllTakers->SelectedItem())
            enrollSelected();
    });
    connect(AllTakers, &ListView::DblClick, this, [this] { enrollSelected(); });
    connect(btnRemoveTaker, &QPushButton::clicked, this, [this] { removeTakers(); });
    // The list is captured by value, because the loop variable is gone by the time a header is
    // clicked. Header indexes start at 1 and sort keys at 0, hence the subtraction. These two
    // lists sort ascending at each click, unlike the scores.
    for (ListView* l : {AllTakers, SelectTakers})
        connect(l, &ListView::ColumnClick, this, [l](ColumnHeader* h) {
            l->setSortKey(h->Index - 1);
            l->setSortOrder(ListView::lvwAscending);
            l->setSorted(true);
        });
    applyCaptions();
    updateAvailability();
}

VTSVL_TQUICKP::~VTSVL_TQUICKP() = default;

// Returns null when no ancestor is a tree view. Callers must test for that, as the panel's own
// lists also work without the tree.
VTSVL_TREEVIEW* VTSVL_TQUICKP::tree() const
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* t = qobject_cast<VTSVL_TREEVIEW*>(w))
            return t;
    return nullptr;
}

// Null when there is no tree around the panel, so the result has to be tested before use.
Node* VTSVL_TQUICKP::selectedNode() const
{
    VTSVL_TREEVIEW* t = tree();
    return t ? t->tvwDB()->SelectedItem() : nullptr;
}

// Splits a key of the form t, test id, k, class id. For t12k5 the k is at position 3, so the two
// characters after the t give test 12 and the rest gives class 5. With no selected node or another
// kind of key it returns false and leaves both arguments untouched.
bool VTSVL_TQUICKP::idsFromKey(int32_t& testId, int32_t& classId) const
{
    Node* n = selectedNode();
    if (!n)
        return false;
    const QString key = n->Key();
    const int k = int(key.indexOf(u'k'));
    if (!key.startsWith(u't') || k < 0)
        return false;
    testId = int32_t(vb::Val(key.mid(1, k - 1)));
    classId = int32_t(vb::Val(key.mid(k + 1)));
    return true;
}

// The word used in captions and messages. It follows the mode that load took from the selected
// node, so it is right only once load has run for the present node.
QString VTSVL_TQUICKP::kindWord() const { return m_testMode ? QStringLiteral("Test") : QStringLiteral("Survey"); }

// Adds the current user's id to each entry, so it needs a session.
void VTSVL_TQUICKP::log(const QString& message, int32_t code) { Session().Log(message, code, CurrentUser().ID); }

// The words for takers and classes come from the database, which may not have been there when the
// constructor set the captions, so they are set again whenever the panel is shown.
void VTSVL_TQUICKP::showEvent(QShowEvent* e)
{
    applyCaptions();
    QWidget::showEvent(e);
}

// Without a session or database, fixed wording is used and the method returns early, leaving the
// panel title and the wording of the Scores tab as they are. With a database, its own words for
// takers and classes are built into the captions.
void VTSVL_TQUICKP::applyCaptions()
{
    VLDatabase* db = HasSession() ? Session().vldb() : nullptr;
    if (!db) {
        lblListCaption->setText(QStringLiteral("Students Scores"));
        lblSelectClasses->setText(QStringLiteral("Classes this Test belongs to"));
        lblAllClasses->setText(QStringLiteral("All Classes"));
        lblAllTakers->setText(QStringLiteral("All Students enrolled in this class"));
        lblAllowedToTakeTest->setText(QStringLiteral("Students eligibile to take this Test"));
        SSTab1->setTabCaption(kTabTakers, QStringLiteral("Students"));
        return;
    }
    // C is the plural word for classes and c the singular; they differ only in case, so take care
    // when editing the lines below.
    const QString P = db->TakerReferencePlural(), C = db->ClassReferencePlural(), c = db->ClassReferenceSingular(), K = kindWord();
    lblListCaption->setText(P + QStringLiteral(" Scores"));
    lblSelectClasses->setText(C + QStringLiteral(" this ") + K + QStringLiteral(" belongs to"));
    lblAllClasses->setText(QStringLiteral("All ") + C);
    lblAllTakers->setText(QStringLiteral("All ") + P + QStringLiteral(" enrolled in this ") + c);
    lblAllowedToTakeTest->setText(P + QStringLiteral(" eligibile to take this ") + K);
    SSTab1->setTabCaption(kTabTakers, P);
    // The same tab and button serve both kinds: a test has its essays scored, a survey has them
    // viewed.
    if (m_testMode) {
        SSTab1->setTabCaption(kTabScores, QStringLiteral("Scores"));
        btnScoreEssay->setText(QStringLiteral("Score Essay"));
        btnScoreEssay->setToolTip(QStringLiteral("Score Essay questions for this Test"));
    } else {
        SSTab1->setTabCaption(kTabScores, QStringLiteral("Results"));
        btnScoreEssay->setText(QStringLiteral("View Essay"));
        btnScoreEssay->setToolTip(QStringLiteral("Review Essay questions for this Survey"));
    }
    panelTitle->setText(K);
}

// Buttons whose window is not there stay unavailable.
void VTSVL_TQUICKP::updateAvailability()
{
    // A hook that is not set converts to false, which greys the button out.
    cmdAddScore->setEnabled(bool(windows().addScore));
    btnScoreEssay->setEnabled(bool(windows().essayGrading));
    cmdExportScores->setEnabled(bool(windows().exportScores));
}

// The table follows the tab order. A tab index outside 0 to 3 falls back to 1910, the topic of the
// first tab.
int VTSVL_TQUICKP::helpTopic() const
{
    static const int topics[] = {1910, 1920, 2110, 1275};
    const int t = SSTab1->Tab();
    return t >= 0 && t < 4 ? topics[t] : 1910;
}

// ---- loading ------------------------------------------------------------------------------

void VTSVL_TQUICKP::loadData(int test_id, int class_id)
{
    try {
        load(test_id, class_id);
    } catch (const vb::VLError& e) {
        modErrors::ShowAppError(e);
    }
}

// The order matters. The id and the mode are set first, because the captions and list queries use
// them; then come the shared records, the rows for the labels, the lists, and at the end the tab
// state.
void VTSVL_TQUICKP::load(int32_t test_id, int32_t class_id)
{
    m_testId = test_id;
    Node* n = selectedNode();
    // A survey is recognised by the tag of the selected tree node, not by its database row. With
    // no node selected, the panel treats the record as a test.
    m_testMode = !(n && n->Tag().toString() == QLatin1String("Surveys"));
    btnRescore->setVisible(m_testMode);
    applyCaptions();
    updateAvailability();
    VLDatabase& vldb = *Session().vldb();
    CDAC_ADO& db = vldb.Database();
    try {
        CurrentTest().InitFromDB(vldb, test_id);
    } catch (const vb::VLError&) {
        // A row the record cannot take (no end of activation, say): the panel still shows it.
        CurrentTest().Reset();
        // Reset comes first and the id is put back after it, because the buttons pass
        // CurrentTest().ID on and must still mean this test.
        CurrentTest().ID = test_id;
    }
    // Unlike the test record above, an error here is not caught on the spot; it ends the load and
    // is shown by loadData.
    CurrentClass().InitFromDB(vldb, class_id);

    // The class code and description are kept for the certificates. If the class has no row, both
    // become empty.
    RecordsetPtr rs = db.RunSQLReturnRS(QStringLiteral("SELECT cl_code, cl_desc FROM classes WHERE cl_id = %1").arg(class_id), 3, 1, 1);
    m_classCode = rs->Eof() ? QString() : text(*rs, "cl_code");
    m_classDesc = rs->Eof() ? QString() : text(*rs, "cl_desc");
    rs->Close();

    rs = db.RunSQLReturnRS(QStringLiteral("SELECT tst_name, tst_total, tst_desc, tst_active_from, tst_active_to, tst_active, tst_created, tst_modified, "
                                          "tst_certificate, tst_certificatetext, tst_schedule_opts, tst_passfailpercent, tst_showpassfail, tst_showscore "
                                          "FROM tests WHERE tst_id = %1")
                               .arg(test_id),
                           3, 1, 1);
    if (rs->Eof()) {
        rs->Close();
        platform::MsgBox(QStringLiteral("A critical error has occurred. This test might have been deleted."), vb::vbCritical);
    } else {
        lblTestName->setText(text(*rs, "tst_name"));
        lbl_internal_id->setText(QString::number(test_id));
        lblTestDescription->setText(text(*rs, "tst_desc"));
        lblTestFrom->setText(M::DateText(rs->value(QStringLiteral("tst_active_from"))));
        lblTestTo->setText(M::DateText(rs->value(QStringLiteral("tst_active_to"))));
        lblCreatedOn->setText(M::DateText(rs->value(QStringLiteral("tst_created"))));
        lblModifiedOn->setText(M::DateText(rs->value(QStringLiteral("tst_modified"))));
        // The end of activation decides first. It must be a valid date in the future: with one
        // minute left secsTo gives 60 and the active flag is looked at, while at the exact end it
        // gives 0 and the test counts as expired. A missing end date also counts as expired. The
        // start takes no part.
        const QDateTime to = rs->value(QStringLiteral("tst_active_to")).toDateTime();
        QString sentence;
        // Red is assumed, and just the one case of an active test that has not ended turns the
        // line black.
        bool red = true;
        if (to.isValid() && vb::Now().secsTo(to) > 0) {
            if (flag(*rs, "tst_active")) {
                sentence = QStringLiteral(" is Active and can be taken within the activation times.");
                red = false;
            } else {
                sentence = QStringLiteral(" is Inactive and cannot be taken.");
            }
        } else {
            sentence = QStringLiteral(" has expired.");
        }
        lblActivated->setText(QStringLiteral("The ") + kindWord() + sentence);
        lblActivated->setStyleSheet(red ? QStringLiteral("color: #ff0000;") : QStringLiteral("color: #000000;"));
        m_certificateName = text(*rs, "tst_certificate");
        m_certificateText = text(*rs, "tst_certificatetext");
        // Kept as the raw string; printCertificates parses it again for each certificate.
        m_scheduleOptions = text(*rs, "tst_schedule_opts");
        // A blank percentage is stored as 0.
        const QString percent = vb::Trim(text(*rs, "tst_passfailpercent"));
        m_passPercent = percent.isEmpty() ? 0.0f : float(vb::Val(percent));
        m_showPassFail = flag(*rs, "tst_showpassfail");
        m_showScore = flag(*rs, "tst_showscore");
        m_total = float(real(*rs, "tst_total"));
        rs->Close();
        // Runs a query and returns the first field of its first row as text, or 0 when there is no
        // row. It opens and closes its own recordset.
        auto scalar = [&](const QString& sql) {
            RecordsetPtr c = db.RunSQLReturnRS(sql, 0, 1, 1);
            const QString v = c->Eof() ? QStringLiteral("0") : c->value(0).toString();
            c->Close();
            return v;
        };
        lblNoQ->setText(scalar(QStringLiteral("select count(q_id)  from vl_questions where tst_id = %1").arg(test_id)));
        lblNoS->setText(scalar(QStringLiteral("select count(section_id) from sections where tst_id = %1").arg(test_id)));
    }

    // These three read m_testId, m_testMode, CurrentClass and the deadline settings of
    // CurrentTest, so they must come after all of those are set.
    loadScores();
    loadAllClassTakers();
    loadAllTestTakers();

    // Both pickers start at the present moment, so enrolling without touching them makes takers
    // eligible from now.
    const QDateTime now = vb::Now();
    DTEnrollment1->setValue(now);
    DTEnrollment3->setValue(now);
    cmbEnrollType->clear();
    cmbEnrollType->addItem(QStringLiteral("Eligible"));
    cmbEnrollType->setCurrentIndex(0);
    // Hidden first and widened below if there is a deadline; otherwise the width from a test
    // loaded earlier would remain.
    SelectTakers->Columns().setWidth(6, 0);
    const VLTest& t = CurrentTest();
    QString schedule;
    if (t.hasDeadline)
        schedule = QStringLiteral("Deadline: ") + QString::number(t.deadlineDays) + u' ' + M::ScheduleUnitWord(t.deadlineType);
    // Frequency is joined to a deadline by a comma. A deadline of 3 and a frequency of 10 give the
    // text Deadline: 3, its unit, a comma, then Frequency: 10 and its unit. With neither, the
    // label is cleared.
    if (t.hasReEligibility) {
        if (!schedule.isEmpty())
            schedule += QStringLiteral(", ");
        schedule += QStringLiteral("Frequency: ") + QString::number(t.reEligibilityDays) + u' ' + M::ScheduleUnitWord(t.reEligibilityType);
    }
    lblScheduleInfo->setText(schedule);
    // The second entry lets the user enter the deadline itself; enrollSelected compares the text
    // of this entry and counts back from the deadline to the start.
    if (t.hasDeadline) {
        SelectTakers->Columns().setWidth(6, 1800);
        cmbEnrollType->addItem(QStringLiteral("Deadline"));
    }
    // True forces the assigned classes to be read again whichever tab is showing, since the test
    // may have changed.
    tabClick(true);
}

// Runs at a tab change and at the end of each load. It sets the focus policy of the controls on
// every page, refills the class lists and updates the help topic. Labels never take the focus,
// even on the page shown.
void VTSVL_TQUICKP::tabClick(bool refill)
{
    // Only the controls of the tab shown are reached with Tab.
    for (int i = 0; i < SSTab1->Tabs(); ++i)
        for (QWidget* w : SSTab1->page(i)->findChildren<QWidget*>())
            w->setFocusPolicy(i == SSTab1->Tab() ? (qobject_cast<QLabel*>(w) ? Qt::NoFocus : Qt::StrongFocus) : Qt::NoFocus);
    // AllClasses is rebuilt on each call, which drops its selection. SelectClasses is rebuilt on
    // request or when the Sharing tab is shown.
    fillClassLists(refill || SSTab1->Tab() == kTabSharing);
    // The main window's help follows the tab shown.
    if (auto* main = qobject_cast<frmTreeview*>(window()))
        main->setHelpContextID(helpTopic());
}

// First collects the ids of the classes this test belongs to, then walks the classes from the
// tree's own query and sorts them into the two lists. A class which that query does not return
// appears in neither list, and without a tree there are no rows to add.
void VTSVL_TQUICKP::fillClassLists(bool refill)
{
    CDAC_ADO& db = Session().vldb()->Database();
    // Ids are fenced by commas on both sides so that whole numbers are compared: in the string
    // ,3,12, a search for ,12, succeeds, while ,2, is not found.
    QString assigned = QStringLiteral(",");
    RecordsetPtr rs = db.RunSQLReturnRS(QStringLiteral("SELECT tst_id, cl_id FROM  tests_classes WHERE tests_classes.tst_id = %1").arg(m_testId), 0, 1, 1);
    for (; !rs->Eof(); rs->MoveNext())
        assigned += QString::number(rs->value(QStringLiteral("cl_id")).toInt()) + u',';
    rs->Close();
    if (refill)
        SelectClasses->Items().Clear();
    AllClasses->Items().Clear();
    VTSVL_TREEVIEW* t = tree();
    if (t && !t->userClassesSQL.isEmpty()) {
        rs = db.RunSQLReturnRS(t->userClassesSQL, 1, 1, 1);
        // The description column may be absent from the query, in which case the index is negative
        // and the description stays empty. A null value is treated the same way.
        const int descColumn = rs->indexOf(QStringLiteral("cl_desc"));
        for (; !rs->Eof(); rs->MoveNext()) {
            const int32_t id = rs->value(QStringLiteral("cl_id")).toInt();
            const QString code = text(*rs, "cl_code");
            const QString desc = descColumn >= 0 && !rs->value(descColumn).isNull() ? rs->value(descColumn).toString() : QString();
            auto add = [&](ListView* l) {
                // The key k plus the class id is what addClasses searches for to see whether a
                // class is already assigned.
                ListItem* item = l->Items().Add(0, QStringLiteral("k%1").arg(id), code);
                item->setSubItems(1, desc);
                item->setSubItems(2, QString::number(id));
            };
            // The archive class is not offered for adding, though it can still show among the
            // assigned classes.
            if (id != Session().ArchiveID)
                add(AllClasses);
            if (refill && assigned.contains(u',' + QString::number(id) + u','))
                add(SelectClasses);
        }
        rs->Close();
    }
    // A test must keep at least one class, so removing is off while a single class is listed.
    Remove->setEnabled(SelectClasses->Items().Count() != 1);
}

// ---- sharing -------------------------------------------------------------------------------

void VTSVL_TQUICKP::addClasses()
{
    CDAC_ADO& db = Session().vldb()->Database();
    VTSVL_TREEVIEW* t = tree();
    Node* selected = selectedNode();
    QString codes;
    for (ListItem* item : selectedRows(AllClasses)) {
        const int32_t cl = item->SubItems(2).toInt();
        // Skipping classes already in the list avoids a second link row for the same test and
        // class.
        if (SelectClasses->Items().Find(QStringLiteral("k%1").arg(cl)))
            continue;
        try {
            db.RunSQL(QStringLiteral("INSERT INTO tests_classes (tst_id, cl_id) VALUES (%1,%2)").arg(m_testId).arg(cl), 1);
            codes += item->Text() + u',';
            if (t) {
                // For test 12 and class 5 the new node is t12k5 under k5. It is added only if the
                // class node is in the tree and the key is not taken yet.
                const QString key = QStringLiteral("t%1k%2").arg(m_testId).arg(cl);
                if (t->tvwDB()->Nodes().Find(QStringLiteral("k%1").arg(cl)) && !t->tvwDB()->Nodes().Find(key)) {
                    Node* n = t->tvwDB()->Nodes().Add(QStringLiteral("k%1").arg(cl), tvwChild, key, lblTestName->text(), QStringLiteral("closedTest"));
                    // The tag must be carried over, because load reads it to tell a survey from a
                    // test.
                    n->setTag(selected ? selected->Tag() : QVariant(QStringLiteral("Tests")));
                }
            }
        } catch (const vb::VLError&) {
            // the walk goes on with the next class
        }
    }
    log((selected ? selected->Text() : QString()) + u':' + codes.left(250), 134);
    // The refill has to come before setTestIcons, which counts the rows of SelectClasses.
    tabClick(true);
    setTestIcons();
}

// Gives the test's nodes in all listed classes the same picture: one class means closedTest, more
// mean openTestSh. EditProps later reads this picture to decide whether other nodes need renaming,
// so it must be kept current.
void VTSVL_TQUICKP::setTestIcons()
{
    VTSVL_TREEVIEW* t = tree();
    if (!t)
        return;
    const int n = SelectClasses->Items().Count();
    for (int i = 1; i <= n; ++i) {
        Node* node = t->tvwDB()->Nodes().Find(QStringLiteral("t%1k%2").arg(m_testId).arg(SelectClasses->Items().Item(i)->SubItems(2)));
        if (node)
            node->setImage(n == 1 ? QStringLiteral("closedTest") : QStringLiteral("openTestSh"));
    }
}

// Takes the test out of the selected classes but leaves at least one. With three rows all
// selected, rows 3 and 2 go, then the count is 1 and the walk stops, so row 1 stays.
void VTSVL_TQUICKP::removeClasses()
{
    CDAC_ADO& db = Session().vldb()->Database();
    VTSVL_TREEVIEW* t = tree();
    Node* selected = selectedNode();
    const QString selectedText = selected ? selected->Text() : QString();
    QString codes;
    // The walk runs backwards so that removing a row does not shift the ones still to be visited.
    for (int i = SelectClasses->Items().Count(); i >= 1; --i) {
        if (SelectClasses->Items().Count() == 1) {
            Remove->setEnabled(false);
            break;
        }
        ListItem* item = SelectClasses->Items().Item(i);
        if (!item->Selected())
            continue;
        const QString cl = item->SubItems(2);
        try {
            db.RunSQL(QStringLiteral("DELETE FROM tests_classes WHERE tst_id = %1 AND cl_id = %2").arg(m_testId).arg(cl.toInt()), 1);
        } catch (const vb::VLError&) {
        }
        const QString key = QStringLiteral("t%1k%2").arg(m_testId).arg(cl.toInt());
        // The selected node is kept even when it belongs to the class being removed, because
        // selectedNode and idsFromKey go on reading it.
        if (t && t->tvwDB()->Nodes().Find(key) && t->tvwDB()->Nodes().Find(key) != selected)
            t->tvwDB()->Nodes().Remove(key);
        // The text is read before the row is removed, since the item must not be touched
        // afterwards.
        codes += item->Text() + u',';
        SelectClasses->Items().Remove(i);
    }
    if (SelectClasses->Items().Count() == 1)
        Remove->setEnabled(false);
    log(selectedText + u':' + codes.left(250), 133);
    // The rows are already gone from the list, so the count is right here without waiting for the
    // refill, unlike in addClasses.
    setTestIcons();
    tabClick(true);
}

// ---- rename, properties, keys ----------------------------------------------------------------

QVariant VTSVL_TQUICKP::editCurrentTreeField(const QString& newTestName)
{
    try {
        int32_t T = 0, C = 0;
        if (!idsFromKey(T, C))
            return false;
        CDAC_ADO& db = Session().vldb()->Database();
        // Looks for another test of that name in the same class; the test's own id is excluded, so
        // saving an unchanged name is allowed. The arg calls bind to the last literal alone, so a
        // name containing %1 is not altered by them. The name stands inside quotes, hence
        // EscapeSQL.
        RecordsetPtr rs = db.RunSQLReturnRS(QStringLiteral("SELECT 1 from tests, tests_classes where tests.tst_name = '") + db.EscapeSQL(newTestName)
                                                + QStringLiteral("' and tests.tst_id <> %1 and tests_classes.tst_id = tests.tst_id and tests_classes.cl_id = %2")
                                                      .arg(T)
                                                      .arg(C),
                                            0, 1, 1);
        const bool taken = !rs->Eof();
        rs->Close();
        if (taken) {
            platform::MsgBox(QStringLiteral("A test with that name already exists in this ") + Session().vldb()->ClassReferenceSingular()
                                 + QStringLiteral(". Use a different name."),
                             vb::vbInformation);
            return false;
        }
        rs = db.RunSQLReturnRS(QStringLiteral("select tst_id, tst_name from tests where tst_id = %1").arg(T), 1, 2, 1);
        if (rs->Eof()) {
            rs->Close();
            return false;
        }
        // The name is written through the field and not as SQL text, so it is passed without
        // escaping.
        rs->Fields(QStringLiteral("tst_name")) = newTestName;
        rs->Update();
        rs->Close();
        return true;
    } catch (const vb::VLError& e) {
        M::ShowPanelError(e.Description());
        return false;
    }
}

// Opens the properties window and then brings the tree in line. If attempts exist for the test, in
// whichever class, the user must first agree.
void VTSVL_TQUICKP::EditProps()
{
    if (!windows().testProperties)
        return;
    CDAC_ADO& db = Session().vldb()->Database();
    RecordsetPtr rs = db.RunSQLReturnRS(QStringLiteral("Select su_id FROM summary WHERE tst_id = %1").arg(m_testId), 0, 1, 1);
    const bool taken = !rs->Eof();
    rs->Close();
    if (taken) {
        QString q = QStringLiteral("This %1 has already been taken, and there are answers associated with it.\nEditing %1 properties may result in "
                                   "incorrect reporting.\n\nDo you want to continue?");
        // Both markers are replaced, so a survey reads Survey in both sentences.
        q.replace(QStringLiteral("%1"), kindWord());
        if (platform::MsgBox(q, vb::vbExclamation | vb::vbYesNo) != vb::vbYes)
            return;
    }
    windows().testProperties(CurrentTest().ID, frmTreeview::current());
    VTSVL_TREEVIEW* t = tree();
    Node* n = selectedNode();
    if (!t || !n)
        return;
    // The click is replayed before lblTestName is read, so the node texts are taken from the label
    // as it stands afterwards.
    t->tvwDB_NodeClick(n);
    // A test in one class has just this node to rename. A shared one has a node under each of its
    // classes, so the classes are read from the database, and those without a node in the tree are
    // passed over.
    if (n->Image().toString() != QLatin1String("openTestSh")) {
        n->setText(lblTestName->text());
        return;
    }
    rs = db.RunSQLReturnRS(QStringLiteral("select cl_id from tests_classes where tst_id = %1").arg(m_testId), 0, 1, 1);
    for (; !rs->Eof(); rs->MoveNext())
        if (Node* other = t->tvwDB()->Nodes().Find(QStringLiteral("t%1k%2").arg(m_testId).arg(rs->value(0).toInt())))
            other->setText(lblTestName->text());
    rs->Close();
}

// Keys arrive as text; anything other than F5 is ignored.
void VTSVL_TQUICKP::keyPress(const QVariant& key)
{
    if (key.toString() == QLatin1String("F5"))
        loadData(CurrentTest().ID, CurrentClass().ID);
}

// ---- removing from the class -------------------------------------------------------------------

bool VTSVL_TQUICKP::deleteCurrentRecord()
{
    int32_t T = 0, C = 0;
    if (!idsFromKey(T, C)) {
        M::ShowPanelError(QStringLiteral("The selected node does not name a test."));
        return false;
    }
    VLDatabase& vldb = *Session().vldb();
    const int32_t archive = Session().ArchiveID;
    const M::Removal r = M::RemoveFromClass(vldb, T, C, archive, kindWord(), lblTestName->text(), CurrentUser());
    if (r == M::Removal::Declined || r == M::Removal::Failed)
        return false;
    Module1::RefreshMRUMenu();
    if (r == M::Removal::Deleted)
        return true;

    // Refilled now because the count of remaining classes is needed for the icon further down.
    fillClassLists(true);
    VTSVL_TREEVIEW* t = tree();
    if (!t)
        return false;
    NodeCollection& nodes = t->tvwDB()->Nodes();
    Node* selected = selectedNode();
    const QString shared = QStringLiteral("The ") + kindWord() + QStringLiteral(" is shared with other ") + vldb.ClassReferencePlural()
                           + QStringLiteral(", and it is still available in those ") + vldb.ClassReferencePlural() + u'.';
    // With archive class 1, the node t12k5 is moved under k1 and its key becomes t12k1, so that
    // idsFromKey afterwards yields the archive as its class.
    if (r == M::Removal::MovedToArchive) {
        const QString archiveKey = QStringLiteral("t%1k%2").arg(T).arg(archive);
        Node* archiveNode = nodes.Find(QStringLiteral("k%1").arg(archive));
        if (nodes.Find(archiveKey) || !archiveNode) {
            // The archive already shows this test: the moved node goes.
            if (selected)
                nodes.Remove(selected->Key());
        } else if (selected) {
            selected->setParent(archiveNode);
            selected->setKey(archiveKey);
        }
    } else {
        // What remains is a test that has left this class but is still in others, so the user is
        // told and just this node goes.
        platform::MsgBox(shared, vb::vbInformation);
        if (selected)
            nodes.Remove(selected->Key());
    }
    // With one class left the test is no longer shared, so its last node gets the closed picture.
    if (SelectClasses->Items().Count() == 1)
        if (Node* last = nodes.Find(QStringLiteral("t%1k%2").arg(T).arg(SelectClasses->Items().Item(1)->SubItems(2))))
            last->setImage(QStringLiteral("closedTest"));
    // The selection is asked for again, because the node selected before may have been removed and
    // must not be used any more.
    Node* now = selectedNode();
    log((now ? now->Text() : QString()) + u':' + (now && now->Parent() ? now->Parent()->Text() : QString()), 133);
    if (now)
        t->tvwDB_NodeClick(now);
    return false;
}

// ---- scores ---------------------------------------------------------------------------------

void VTSVL_TQUICKP::loadScores()
{
    platform::Hourglass busy;
    lstScores->Items().Clear();
    if (m_testMode) {
        lstScores->Columns().setText(4, QStringLiteral("Obj. Score"));
        lstScores->Columns().setText(5, QStringLiteral("Essay Score"));
        lstScores->Columns().setWidth(5, 800);
        lstScores->Columns().setWidth(6, 800);
    } else {
        lstScores->Columns().setText(4, QStringLiteral("Test"));
        lstScores->Columns().setText(5, Session().vldb()->ClassReferenceSingular());
        lstScores->Columns().setWidth(5, 0);
        lstScores->Columns().setWidth(6, 0);
    }
    // Each row must bring at least kScoreColumns texts: the first becomes the item text and text c
    // becomes sub-item c.
    const QList<QStringList> rows = M::ScoreRows(Session().vldb()->Database(), m_testId, CurrentClass().ID, m_testMode);
    for (const QStringList& r : rows) {
        ListItem* item = lstScores->Items().Add(0, QString(), r[0]);
        for (int c = 1; c < M::kScoreColumns; ++c)
            item->setSubItems(c, r[c]);
    }
    // The user's sort order survives a reload. The stored column is already the hidden key column,
    // so it is not shifted again here.
    if (m_scoreSortColumn > 0) {
        lstScores->setSortKey(m_scoreSortColumn - 1);
        lstScores->setSortOrder(m_scoreDescending ? ListView::lvwDescending : ListView::lvwAscending);
        lstScores->setSorted(true);
    }
}

// A click on column 6, Score, becomes column 12 and so sort key 11, the hidden value behind the
// score shown. Columns outside 3 to 6 sort by their own text.
void VTSVL_TQUICKP::sortScores(int column)
{
    // The shown scores and dates sort by their hidden keys.
    if (column >= 3 && column <= 6)
        column += 6;
    // Compared after the shift, since the shifted number is what is stored. A second click on a
    // column reverses the order, and a different column starts ascending.
    if (column == m_scoreSortColumn)
        m_scoreDescending = !m_scoreDescending;
    else
        m_scoreSortColumn = column, m_scoreDescending = false;
    lstScores->setSortKey(column - 1);
    lstScores->setSortOrder(m_scoreDescending ? ListView::lvwDescending : ListView::lvwAscending);
    lstScores->setSorted(true);
}

// Deletes the selected attempts after a question whose default answer is No. With no row selected,
// nothing is asked.
void VTSVL_TQUICKP::deleteScores()
{
    const QList<ListItem*> rows = selectedRows(lstScores);
    if (rows.isEmpty())
        return;
    if (platform::MsgBox(QStringLiteral("Are you sure you want to delete the selected score(s)?"), vb::vbQuestion | vb::vbYesNo | vb::vbDefaultButton2)
        != vb::vbYes)
        return;
    // Both lists are filled in the same reversed order, so the index that DeleteAttempts hands to
    // the callback fits the id and the row alike.
    QList<int32_t> ids;
    QList<ListItem*> order;
    for (int i = rows.size() - 1; i >= 0; --i) {
        ids << rows[i]->SubItems(7).toInt();
        order << rows[i];
    }
    M::DeleteAttempts(*Session().vldb(), ids, [&](int i) {
        // Logged before the row is removed, because the name is taken from the row. The row's
        // index is asked for at that moment, as earlier removals may have shifted it.
        log(order[i]->Text() + QStringLiteral(", ") + order[i]->SubItems(1), 153);
        lstScores->Items().Remove(order[i]->Index());
    });
}

// Puts a marker and the taker ids of the selected rows on the drag, each id followed by a comma:
// takers 17 and 23 give USCOR17,23, as the text.
void VTSVL_TQUICKP::lstScores_OLEStartDrag(DataObject& Data, int& AllowedEffects)
{
    // This local variable hides the text helper used elsewhere, so the helper cannot be called
    // inside this method.
    QString text = QStringLiteral("USCOR");
    for (ListItem* r : selectedRows(lstScores))
        text += QString::number(r->SubItems(12).toInt()) + u',';
    Data.Clear();
    Data.SetData(text);
    AllowedEffects = vbDropEffectMove;
}

// Moves the selected attempts to another class of the same test by changing their class id. The
// rows come from the list's present selection, not from the dragged text, so the selection must
// still stand when this is called.
void VTSVL_TQUICKP::moveUserScoreToOtherTest(int32_t testId, int32_t classId)
{
    // An attempt belongs to its test, so a target with another test id is refused and the list is
    // just read again.
    if (testId != m_testId) {
        platform::MsgBox(QStringLiteral("You can only move the score to a shared ") + kindWord() + QStringLiteral(" in a different class."));
        loadScores();
        return;
    }
    CDAC_ADO& db = Session().vldb()->Database();
    const QList<ListItem*> rows = selectedRows(lstScores);
    // An error ends the loop: rows already updated stay moved and the rest stay put. The reload
    // below then shows what the database holds.
    try {
        for (int i = rows.size() - 1; i >= 0; --i) {
            db.RunSQL(QStringLiteral("UPDATE summary SET cl_id = %1 WHERE su_id = %2").arg(classId).arg(rows[i]->SubItems(7).toInt()), 1);
            log(rows[i]->Text() + QStringLiteral(", ") + rows[i]->SubItems(1), 165);
        }
    } catch (const vb::VLError& e) {
        modErrors::ShowAppError(e);
    }
    loadScores();
}

// The lambda is handed over for Rescore to call and writes the log entry. The scores are read
// again once Rescore returns.
void VTSVL_TQUICKP::testRescore(int testId, const QString& name)
{
    M::Rescore(*Session().vldb(), testId, name, [] { Session().Log(CurrentTest().Name, 26, CurrentUser().ID); });
    loadScores();
}

// The hook creates the grading window, and null means there is nothing to open. If loadEssays
// returns false, the window is deleted here; otherwise it is left to live on.
void VTSVL_TQUICKP::ScoreEssay()
{
    if (!windows().essayGrading)
        return;
    try {
        EssayGradingWindow* w = windows().essayGrading();
        if (!w)
            return;
        clsGradeEssay grade;
        QWidget* main = frmTreeview::current();
        grade.of = main;
        if (!grade.loadEssays(CurrentTest().ID, CurrentClass().ID, main, *w))
            delete w;
    } catch (const vb::VLError& e) {
        M::ShowPanelError(e.Description());
    }
}

// Prints one certificate for each selected attempt, from the last row to the first. A row is
// skipped if its taker or enrolment is missing or an error occurs, and the others still print.
void VTSVL_TQUICKP::printCertificates()
{
    // The text goes through the hidden control so that the test is made on its plain text:
    // formatting codes with no words count as no certificate.
    rtbCertificate->setTextRTF(m_certificateText);
    if (vb::Trim(rtbCertificate->Text()).isEmpty()) {
        platform::MsgBox(QStringLiteral("This test does not have a Certificate specified in the Rizode Options folder of Test Properties."));
        return;
    }
    VLDatabase& vldb = *Session().vldb();
    if (!lstScores->SelectedItem()) {
        platform::MsgBox(QStringLiteral("Highlight a ") + vldb.TakerReferenceSingular() + QStringLiteral(" or ") + vldb.TakerReferencePlural()
                             + QStringLiteral(" from the list above."),
                         vb::vbInformation);
        return;
    }
    if (platform::MsgBox(QStringLiteral("Print certificates for the selected users?"), vb::vbQuestion | vb::vbYesNo) != vb::vbYes)
        return;
    CDAC_ADO& db = vldb.Database();
    const QList<ListItem*> rows = selectedRows(lstScores);
    for (int i = rows.size() - 1; i >= 0; --i) {
        ListItem* r = rows[i];
        try {
            const int32_t ta = r->SubItems(12).toInt();
            RecordsetPtr rs = db.RunSQLReturnRS(QStringLiteral("SELECT * from takers WHERE ta_id = %1").arg(ta), 3, 1, 1);
            if (rs->Eof()) {
                rs->Close();
                continue;
            }
            // The template is loaded afresh for each row, because prepareCertificate works on this
            // same document and the previous taker's values must not remain in it.
            rtbCertificate->setTextRTF(m_certificateText);
            clsCertificate cert(&vldb);
            cert.Class = m_classCode;
            cert.ClassDesc = m_classDesc;
            cert.fn = text(*rs, "ta_first");
            cert.LN = text(*rs, "ta_last");
            cert.MN = text(*rs, "ta_mi");
            cert.ID1 = text(*rs, "ta_id1");
            cert.ID2 = text(*rs, "ta_id2");
            cert.UserID = text(*rs, "ta_username");
            rs->Close();
            cert.Name = lblTestName->text();
            cert.PassFailPercent = m_passPercent;
            cert.total = m_total;
            cert.score = float(vb::Val(r->SubItems(5)));
            cert.testDate = r->SubItems(2);
            // Sub-item 11 holds the score as a fraction: 0.85 becomes 85 percent.
            cert.testPercent = float(100.0 * vb::Val(r->SubItems(11)));
            cert.ShowPassFail = m_showPassFail;
            cert.ShowScore = m_showScore;
            // Depends on the exact text Pass in the Result column.
            cert.isPassed = r->SubItems(13) == QLatin1String("Pass");
            cert.Attempt = r->SubItems(6);
            VLTest schedule;
            schedule.ParseScheduleOptions(m_scheduleOptions);
            // The eligible time belongs to the taker, the test and the class together. Without
            // such a row there is no date to print and the attempt is skipped.
            rs = db.RunSQLReturnRS(QStringLiteral("select enrolled from takers_tests where ta_id = %1 and tst_id = %2 and cl_id = %3")
                                       .arg(ta)
                                       .arg(m_testId)
                                       .arg(CurrentClass().ID),
                                   0, 1, 1);
            if (rs->Eof()) {
                rs->Close();
                continue;
            }
            const QDateTime enrolled = rs->value(0).toDateTime();
            rs->Close();
            cert.eligibleDate = vb::Format(enrolled, QStringLiteral("d-mmmm-yy"));
            cert.eligibleTime = vb::Format(enrolled, QStringLiteral("hh:mm"));
            // The deadline is the enrolment time plus the test's span, the reverse of the step in
            // enrollSelected. A test without a deadline type leaves both fields unset.
            if (!schedule.deadlineType.isEmpty()) {
                const QDateTime deadline = M::AddSpan(enrolled, schedule.deadlineDays, schedule.deadlineType);
                cert.deadlineDate = vb::Format(deadline, QStringLiteral("d-mmmm-yy"));
                cert.deadlineTime = vb::Format(deadline, QStringLiteral("hh:mm"));
            }
            cert.prepareCertificate(*rtbCertificate->model());
            Module1::PrintCertificate(*rtbCertificate->model(), 1440, 1440, 1440, 1440, 1);
        } catch (const vb::VLError&) {
            // this row's certificate is skipped
        }
    }
}

// Runs the scanning add-on for the selected test and class, waits until it ends and reloads the
// scores.
void VTSVL_TQUICKP::scanResults()
{
    int32_t T = 0, C = 0;
    // The result is not used: when the selected node is not a test, both ids keep their 0 and are
    // passed on like that.
    idsFromKey(T, C);
    const QString program = frmTreeview::programPath(QStringLiteral("VLScan.exe"));
    if (program.isEmpty() || !QFileInfo(program).isFile()) {
        platform::MsgBox(QStringLiteral("VLScan add-on not found.  Please install the VLScan package and try again."), vb::vbInformation);
        return;
    }
    const QString answer = platform::InputBox(QStringLiteral("Please enter the Test Number corresponding to this batch of response sheets.  If more than "
                                                             "one test number is used, enter each one with a comma without any spaces."),
                                              QString(), QStringLiteral("0"));
    // Spaces are tested first so that this common slip gets its own message instead of the general
    // one below.
    if (answer.contains(u' ')) {
        platform::MsgBox(QStringLiteral("Please do not enter any spaces in the test number."));
        return;
    }
    // Only test numbers reach the add-on's command line.
    if (!M::IsScanAnswer(answer)) {
        platform::MsgBox(QStringLiteral("Please enter test numbers separated by commas."));
        return;
    }
    QWidget* main = window();
    // The call blocks until the program ends, so the main window is disabled meanwhile and enabled
    // again afterwards, also when the program did not start.
    main->setEnabled(false);
    QProcess scan;
    scan.setProcessChannelMode(QProcess::ForwardedChannels);
    // The values go as separate arguments without a shell, so they need no quoting.
    scan.start(program, {QString::number(T), QString::number(C), answer});
    // The value -1 means no time limit, and the second wait makes sense only if the start
    // succeeded.
    if (scan.waitForStarted(-1))
        scan.waitForFinished(-1);
    main->setEnabled(true);
    loadScores();
}

// ---- takers ---------------------------------------------------------------------------------

void VTSVL_TQUICKP::loadAllClassTakers()
{
    AllTakers->Items().Clear();
    for (const M::TakerRow& r : M::ClassTakers(Session().vldb()->Database(), CurrentClass().ID)) {
        ListItem* item = AllTakers->Items().Add(0, QStringLiteral("k%1").arg(r.id), r.last);
        item->setSubItems(1, r.first);
        item->setSubItems(2, QString::number(r.id));
        item->setSubItems(3, r.username);
    }
}

// Lists those who may take this test in this class. The deadline settings come from CurrentTest,
// so that record must be loaded before. The deadline text is always stored, but seen only when
// load has widened its column.
void VTSVL_TQUICKP::loadAllTestTakers()
{
    SelectTakers->Items().Clear();
    const VLTest& t = CurrentTest();
    for (const M::TakerRow& r :
         M::TestTakers(Session().vldb()->Database(), CurrentClass().ID, m_testId, t.hasDeadline, t.deadlineDays, t.deadlineType)) {
        ListItem* item = SelectTakers->Items().Add(0, QStringLiteral("k%1").arg(r.id), r.last);
        item->setSubItems(1, r.first);
        item->setSubItems(2, QString::number(r.id));
        item->setSubItems(3, r.username);
        item->setSubItems(4, r.enrolled);
        item->setSubItems(5, r.deadline);
    }
}

// Makes the selected takers of the class eligible from the chosen moment, using the date of one
// picker and the time of the other.
void VTSVL_TQUICKP::enrollSelected()
{
    QDateTime moment(DTEnrollment1->Value().date(), DTEnrollment3->Value().time());
    // Cuts the milliseconds, so 14:05:30.250 is stored as 14:05:30.
    moment = moment.addMSecs(-moment.time().msec());
    const VLTest& t = CurrentTest();
    // The entered moment is then the deadline, and the start is found by going back over the
    // test's span. If that span were 3 days, a deadline of 10 May 12:00 would give a start of 7
    // May 12:00.
    if (cmbEnrollType->currentText() == QLatin1String("Deadline"))
        moment = M::AddSpan(moment, -t.deadlineDays, t.deadlineType);
    QList<int32_t> takers;
    for (ListItem* r : selectedRows(AllTakers))
        takers << idOfKey(r->Key());
    M::Enroll(Session().vldb()->Database(), CurrentClass().ID, m_testId, takers, moment);
    // Clearing the selection keeps the next click from enrolling the same takers again.
    for (int i = 1; i <= AllTakers->Items().Count(); ++i)
        AllTakers->Items().Item(i)->setSelected(false);
    loadAllTestTakers();
}

// Ends the eligibility of the selected takers for this test in this class. The list is then read
// again instead of removing the rows one by one.
void VTSVL_TQUICKP::removeTakers()
{
    QList<int32_t> takers;
    for (ListItem* r : selectedRows(SelectTakers))
        takers << idOfKey(r->Key());
    M::Unenroll(Session().vldb()->Database(), CurrentClass().ID, m_testId, takers);
    loadAllTestTakers();
}
