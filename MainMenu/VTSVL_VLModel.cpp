/*
 * Loads a test, survey or question bank into text grids, lets one question at a time be edited,
 * and writes the result back to the database. Each section tab joins two things: its tag is the
 * index of its grid in MSFlexGrid1, and its key ("s3") gives the index of its VLSection in
 * CurrentSections. A grid row is one question, with shown text, stored text and database keys in
 * numbered columns. goQ copies the current row into the editing controls and the shared buffers,
 * storeQuestionRow brings the edits back, and saveTestEx stores the rows. Column 24 steers the
 * save: a positive key updates a stored row, zero or less inserts one. EditorPosition,
 * QuestionBuffer, CurrentTest and CurrentClass are shared with the rest of the program, so set the
 * position before calling methods that work on the current row.
 */
#include "MainMenu/VTSVL_VLModel.h"
#include "MainMenu/EditorRowText.h"
#include "MainMenu/CSession.h"
#include "MainMenu/Module1.h"
#include "common/CDAC_ADO.h"
#include "common/ProgressSink.h"
#include "common/VLDatabase.h"
#include "common/VLLock.h"
#include "common/modRTF.h"
#include "common/modVLCommon.h"
#include "common/modVLTests.h"
#include "platform/Prompt.h"
#include "platform/VB.h"
#include "platform/VLError.h"
#include "platform/db/Recordset.h"
#include "platform/rtf/RtfReader.h"

#include <cmath>

using platform::GridModel;
using platform::db::Recordset;
using editorrows::isType;
using editorrows::wholeNumber;

// ---- seams ----------------------------------------------------------------------------------------------

const EditorSeams::Tool& EditorSeams::tool(const QString& name) const
{
    // An unknown name yields this one shared blank Tool and adds nothing to the map, so reading a
    // tool's state cannot create it.
    static const Tool none;
    auto it = m_tools.constFind(name);
    return it == m_tools.constEnd() ? none : *it;
}

// Generates one setter per property. The record comes into being on first use through operator[],
// and toolChanged is called even when the new value equals the old one.
#define EDITOR_SEAM_SETTER(fn, member, type)                                                                   \
    void EditorSeams::fn(const QString& name, type v)                                                           \
    {                                                                                                          \
        m_tools[name].member = v;                                                                              \
        toolChanged(name);                                                                                     \
    }
EDITOR_SEAM_SETTER(setToolEnabled, enabled, bool)
EDITOR_SEAM_SETTER(setToolVisible, visible, bool)
EDITOR_SEAM_SETTER(setToolChecked, checked, bool)
EDITOR_SEAM_SETTER(setToolCaption, caption, const QString&)
EDITOR_SEAM_SETTER(setToolText, text, const QString&)
EDITOR_SEAM_SETTER(setToolTooltip, tooltip, const QString&)
#undef EDITOR_SEAM_SETTER

void EditorSeams::chooseDialog(const QString& action)
{
    // This implementation leaves the state of a dialog closed without a choice. A test ID of 0
    // makes SaveTest put back its remembered ID and makes saveTestAs run its restore step.
    // SaveQBank leaves CurrentTest as it is.
    if (action == QLatin1String("ShowTopics"))
        QuestionBuffer().subjectId = -1;
    else if (action != QLatin1String("SaveQBank"))
        CurrentTest().ID = 0;
}

void SectionTabStrip::select(int position)
{
    // The position is stored before Click runs, so the handler already sees the new tab. The range
    // is not checked here.
    selected = position;
    if (Click)
        Click();
}

// ---- helpers --------------------------------------------------------------------------------------------

namespace {



// A flag value as the database returned it, "False" for Null.
QString flagText(const QVariant& v)
{
    if (v.isNull())
        return QStringLiteral("False");
    // Booleans get the words True and False; another column type keeps its own text, so an integer
    // 1 becomes "1" and not "True".
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return v.toString();
}

// A number as text, "0" for Null.
QString numberText(const QVariant& v)
{
    // Null must become a digit because later steps parse these cells: findMissingInfo, for one,
    // raises an error when the answer count in column 16 is not a whole number.
    if (v.isNull())
        return QStringLiteral("0");
    // Floating values go through vb::CStr, the same conversion adjustQuestionValueToTotal uses
    // when it writes points back to the grid.
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return vb::CStr(v.toDouble());
    default:
        return v.toString();
    }
}

QString textOrEmpty(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }


// Names the kind of test for captions and messages. Types 0 and 2 share one name, and a value
// outside 0 to 2 reads as a question bank, including the 3 that loadExistingTest sets for a topic.
QString typeString(int32_t type)
{
    switch (type) {
    case 0:
    case 2: return QStringLiteral("Test");
    case 1: return QStringLiteral("Survey");
    default: return QStringLiteral("Question Bank");
    }
}

// Fills every %1 in the text, since the messages name the kind of test several times.
QString replaceP1(QString text, const QString& with) { return text.replace(QStringLiteral("%1"), with, Qt::CaseInsensitive); }

const QString kLf = QStringLiteral("\n");
const QString kCrLf = QStringLiteral("\r\n");

} // namespace

// Reads a flag cell without raising an error: blank text and text that TryCBool cannot convert
// both count as false.
bool VTSVL_VLModel::readsTrue(const QString& cell)
{
    if (cell.trimmed().isEmpty())
        return false;
    bool b = false;
    if (vb::TryCBool(cell, &b))
        return b;
    return false;
}

// Rounds in double and returns float, the type in which totals are added up and compared.
float VTSVL_VLModel::round2(float value) { return float(vb::Round(double(value), 2)); }

QString VTSVL_VLModel::singleText(float value)
{
    return vb::CStrSingle(value);
}

// Gives the readable form of a stored answer for columns 5 to 14. RTF is stripped by the reader;
// other text passes through rtbTemp, a shared member, so whatever that box held before is
// overwritten.
QString VTSVL_VLModel::plainOf(const QString& stored)
{
    if (stored.isEmpty())
        return QString();
    if (modRTF::IsRTF(stored))
        return rtf::plainTextOf(stored);
    rtbTemp.setText(stored);
    return rtbTemp.Text();
}

// ---- construction, grids and tabs --------------------------------------------------------------------------

namespace {
// Registry of the living models, filled by the constructor, emptied by the destructor and searched
// by ownerOf. It holds plain pointers and owns nothing; as a function-local static it exists from
// its first use. Nothing locks it, so use it from one thread.
QList<VTSVL_VLModel*>& liveModels()
{
    static QList<VTSVL_VLModel*> models;
    return models;
}
} // namespace

// msfgChange has a single row: goQ copies the current question into it, and markRowChanged
// compares the grid with that copy to detect an edit.
VTSVL_VLModel::VTSVL_VLModel(VLDatabase& vldb, EditorSeams& seams)
    : bufferMSFlexGrid(0, kCols), msfgChange(1, kCols), m_vldb(vldb), m_seams(seams)
{
    bufferMSFlexGrid.setFixedRows(0);
    bufferMSFlexGrid.setFixedCols(0);
    msfgChange.setFixedRows(0);
    msfgChange.setFixedCols(0);
    for (auto& box : rtbAnswer)
        box = std::make_unique<rtf::RichTextModel>();
    auto tmpl = std::make_unique<GridModel>(2, kCols);
    tmpl->setVisible(false);
    MSFlexGrid1.push_back(std::move(tmpl));
    // The ten answers are lettered from the index, so 0 gives A and 9 gives J.
    for (int i = 0; i < 10; ++i) {
        const QString letter(QChar(u'A' + i));
        oAnswer[i].caption = letter;
        Check1[i].caption = letter;
        txtAnsPoints[i] = QStringLiteral("0");
    }
    writeGridHeader(0);
    setSave(false);
    // The hint of an empty section; the window puts the New Question tool's picture between the two parts.
    rtfNewQuestionText.setTextRTF(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 MS Sans Serif;}}\\pard\\f0\\fs24 To start adding "
                                                 "questions, click on the  icon in the toolbar.\\par}"));
    liveModels().append(this);
}

// Without this, ownerOf would walk through a pointer to a destroyed model.
VTSVL_VLModel::~VTSVL_VLModel() { liveModels().removeAll(this); }

// Finds the model that holds the given grid by comparing addresses. Grid 0 of each model takes
// part too, and a grid held by no living model gives null.
VTSVL_VLModel* VTSVL_VLModel::ownerOf(const platform::GridModel& grid)
{
    for (VTSVL_VLModel* m : liveModels())
        for (const auto& g : m->MSFlexGrid1)
            if (g.get() == &grid)
                return m;
    return nullptr;
}

QString VTSVL_VLModel::getTypeString() const { return typeString(CurrentTest().TestType); }

// Switches the save tool with the changed state. Save As is only ever switched on here, and only
// when both class and test are valid; turning save off leaves Save As as it was.
void VTSVL_VLModel::setSave(bool on)
{
    m_seams.setToolEnabled(QStringLiteral("saveTest"), on);
    if (on && CurrentClass().IsValid() && CurrentTest().IsValid())
        m_seams.setToolEnabled(QStringLiteral("saveTestAs"), true);
}

// Never returns null: an index out of range or an empty slot leads to grid 0. Callers that must
// tell the difference compare with MSFlexGrid1[0], as sectionHasQuestions does.
GridModel* VTSVL_VLModel::grid(int gridIndex) const
{
    if (gridIndex < 0 || gridIndex >= int(MSFlexGrid1.size()))
        return MSFlexGrid1[0].get();
    GridModel* g = MSFlexGrid1[gridIndex].get();
    return g ? g : MSFlexGrid1[0].get();
}

int VTSVL_VLModel::gridIndexOfSection(int position) const
{
    if (position == -1)
        position = EditorPosition().currentSection;
    if (position <= 0 || position > sectionTab.count())
        return 0;
    return sectionTab.tabs[position - 1].tag;
}

// Finds the section through the tab's key and not its position, so a tab can change place without
// losing its VLSection. The result is null for a position without a tab and for a key whose number
// does not fit the list.
std::shared_ptr<VLSection> VTSVL_VLModel::sectionAt(int position) const
{
    if (position == -1)
        position = EditorPosition().currentSection;
    if (position <= 0 || position > sectionTab.count())
        return nullptr;
    // The letter before the number is cut off: "s3" gives 3. A key that does not parse gives 0,
    // the index of the null placeholder, and is rejected below.
    const int n = sectionTab.tabs[position - 1].key.mid(1).toInt();
    const SectionList& list = CurrentSections();
    return n > 0 && n < list.size() ? list[n] : nullptr;
}

// A new section grid has two rows, the header and a blank one, so the row count alone does not
// show a question. Column 0 of row 1 is filled once a question stands there, and an empty cell
// means an empty section.
bool VTSVL_VLModel::sectionHasQuestions(int position) const
{
    GridModel* g = sectionGrid(position);
    return g != MSFlexGrid1[0].get() && g->Rows() > 1 && !g->TextMatrix(1, 0).isEmpty();
}

// Writes the headings and column widths. The old suppression value is kept and put back, so the
// method can run inside a caller that has already suppressed grid events.
void VTSVL_VLModel::writeGridHeader(int gridIndex)
{
    GridModel* g = grid(gridIndex);
    const int16_t before = suppressGridEvents;
    suppressGridEvents = 1;
    static const char* const heads[] = {"*", "Type", "Question Text", "Points", "Subject", "Answers..."};
    static const int widths[] = {600, 1500, 3880, 750, 1000};
    for (int c = 0; c < 6; ++c) {
        g->setTextMatrix(0, c, QString::fromLatin1(heads[c]));
        g->setCellFontBold(0, c, true);
    }
    for (int c = 0; c < 5; ++c)
        g->setColWidth(c, widths[c]);
    // The answer columns start at 5, and as many are shown as the fullest question needs: with
    // m_mostAnswers at 4, columns 5 to 8 get a width. The rest, including the data columns from 15
    // on, have width 0 and stay out of sight.
    for (int c = 5; c < kCols; ++c)
        g->setColWidth(c, c < 5 + m_mostAnswers ? 1000 : 0);
    suppressGridEvents = before;
}

// Applies just the answer column widths of writeGridHeader, for a caller that has changed
// m_mostAnswers while the headings already stand.
void VTSVL_VLModel::showAnswerColumns(int gridIndex)
{
    GridModel* g = grid(gridIndex);
    for (int c = 5; c < kCols; ++c)
        g->setColWidth(c, c < 5 + m_mostAnswers ? 1000 : 0);
}

// Creates the section object, its grid and its tab together, with the tab's key and tag tying them
// to each other. name works both ways: an empty one is replaced by "Section " and the position,
// and the caller gets that text back.
void VTSVL_VLModel::addSectionTab(int position, int32_t sectionId, QString& name)
{
    SectionList& list = CurrentSections();
    // Entry 0 is a null placeholder, so real sections start at index 1 and a key number of 0 can
    // mean "not found".
    if (list.isEmpty())
        list.append(nullptr);
    // Taken before the append, so n is the index the new section is about to get and the number in
    // its key.
    const int n = int(list.size());
    auto section = std::make_shared<VLSection>();
    list.append(section);
    section->ID = sectionId;
    if (name.isEmpty())
        name = QStringLiteral("Section ") + QString::number(position);
    section->Name = name;
    // An ID of 0 or less means that the section is not stored yet, so there is nothing to read;
    // saveTestEx inserts it later.
    if (sectionId > 0)
        section->InitFromDB(m_vldb, sectionId);
    SectionTabItem tab;
    tab.key = QStringLiteral("s") + QString::number(n);
    tab.caption = name;
    auto g = std::make_unique<GridModel>(2, kCols);
    g->setVisible(false);
    // Read before push_back, when the size equals the index that the new grid will have.
    tab.tag = int(MSFlexGrid1.size());
    MSFlexGrid1.push_back(std::move(g));
    // The 1-based position becomes a list index. qBound turns a position past the end into an
    // append and one below 1 into an insert at the front.
    sectionTab.tabs.insert(qBound(0, position - 1, sectionTab.count()), tab);
    enableSectionTools();
    // Must follow push_back: until the grid is in the list, the tag would lead to grid 0 and the
    // headings would go there.
    writeGridHeader(tab.tag);
}

// Returns to the starting state: the null placeholder in the section list and grid 0 alone. The
// section grids are destroyed, so a GridModel pointer taken earlier from sectionGrid may not be
// used afterwards.
void VTSVL_VLModel::removeAllSections(bool refreshTools)
{
    CurrentSections() = SectionList{nullptr};
    MSFlexGrid1.resize(1);
    sectionTab.tabs.clear();
    sectionTab.selected = 0;
    if (refreshTools)
        enableSectionTools();
}

// Removing and moving need at least two sections, so a test with one section cannot lose it
// through these tools.
void VTSVL_VLModel::enableSectionTools()
{
    const bool many = sectionTab.count() > 1;
    for (const char* name : {"mnuRemoveSection", "mnuMoveSection", "mnuMoveNewSection"})
        m_seams.setToolEnabled(QString::fromLatin1(name), many);
}

// Changes the tab's caption and nothing else; the VLSection's own Name is not touched here.
void VTSVL_VLModel::RenameCurrentSection(const QString& name)
{
    const int p = EditorPosition().currentSection;
    if (p > 0 && p <= sectionTab.count())
        sectionTab.tabs[p - 1].caption = name;
}

// Even rows are grey and odd ones have the default colour, so the shading follows from the row
// number alone.
void VTSVL_VLModel::colourRow(GridModel& g, int row)
{
    const uint32_t back = row % 2 == 0 ? kGrey : GridModel::DefaultColor;
    for (int c = 0; c < g.Cols(); ++c)
        g.setCellBackColor(row, c, back);
}

// Needed after rows are added or shifted, because a row's colour depends on its number. A start of
// 0 is raised to 1 to spare the header.
void VTSVL_VLModel::recolourRows(GridModel& g, int fromRow)
{
    for (int r = qMax(1, fromRow); r < g.Rows(); ++r)
        colourRow(g, r);
}

// Shows the correct answers of one row in bold green, as read from the code in column 15. Types
// without such a code return early, as do the header and rows outside the grid.
void VTSVL_VLModel::highlightCorrectCells(int gridIndex, int row)
{
    GridModel* g = grid(gridIndex);
    if (row <= 0 || row >= g->Rows())
        return;
    const QString type = g->TextMatrix(row, 1);
    const bool cb = isType(type, "CheckBoxes");
    if (!cb && !isType(type, "True / False") && !isType(type, "Multiple Choice"))
        return;
    const int16_t before = suppressGridEvents;
    suppressGridEvents = 1;
    for (int c = 5; c <= 14; ++c) {
        // Bold is the sign of an earlier mark, so only cells that carry it are reset before the
        // new marks are set.
        if (g->cellFontBold(row, c)) {
            g->setCellFontBold(row, c, false);
            g->setCellForeColor(row, c, GridModel::DefaultColor);
        }
    }
    // For CheckBoxes the code has one character per answer: "0100000000" marks the second answer
    // in column 6. For the other two types it is the zero-based number of one answer: "2" marks
    // column 7.
    const QString code = g->TextMatrix(row, 15);
    auto mark = [&](int c) {
        g->setCellFontBold(row, c, true);
        g->setCellForeColor(row, c, kGreen);
    };
    if (cb) {
        for (int n = 1; n <= qMin(10, int(code.size())); ++n)
            if (code[n - 1] == u'1')
                mark(4 + n);
    } else {
        // An empty or non-numeric code marks nothing, which is the normal state of a question
        // without a chosen answer.
        bool ok = false;
        const int d = code.trimmed().toInt(&ok);
        if (ok && d >= 0 && d <= 9)
            mark(5 + d);
    }
    suppressGridEvents = before;
}

// ---- loading --------------------------------------------------------------------------------------------

namespace {

// Ties the progress display to a scope, so that leaving by return or by exception also ends it. A
// null sink turns the calls into no-ops.
struct ProgressScope {
    explicit ProgressScope(ProgressSink* s) : sink(s)
    {
        if (sink)
            sink->startPercent();
    }
    void show(double percent)
    {
        if (sink)
            sink->showPercent(float(percent));
    }
    void end()
    {
        if (sink && !ended)
            sink->endPercent();
        // Remembers that the end was reported, so the destructor does not send it again after an
        // early end().
        ended = true;
    }
    ~ProgressScope() { end(); }
    ProgressSink* sink;
    bool ended = false;
};

} // namespace

// Looks up the description shown for a media id. Null and 0 mean that no media is attached and
// cost no query; an id without a row in media gives an empty text.
QString VTSVL_VLModel::mediaDesc(const QVariant& id)
{
    if (id.isNull() || id.toLongLong() == 0)
        return QString();
    RecordsetPtr rs = m_vldb.Database().RunSQLReturnRS(
        QStringLiteral("select media_desc from media where media_id = %1").arg(id.toLongLong()), 0, 1, 2);
    const QString desc = rs->Eof() ? QString() : textOrEmpty(rs->value(0));
    rs->Close();
    return desc;
}

// Lays one question record out over the grid columns; saveTestEx reads the same layout back, so a
// column must change in both places. Column 0 is left to the caller. In bank mode the subject
// comes from subjectName, because the import selects plain bank rows that carry no topic_name.
void VTSVL_VLModel::fillRowFromRecord(GridModel& g, int row, Recordset& rs, bool bank, const QString& subjectName)
{
    auto v = [&](const char* col) { return rs.value(QString::fromLatin1(col)); };
    auto set = [&](int c, const QString& text) { g.setTextMatrix(row, c, text); };
    const QString type = textOrEmpty(v("q_type"));
    const QString text = textOrEmpty(v("q_text"));
    set(1, type);
    set(2, text);
    set(3, numberText(v("q_points")));
    set(4, bank ? subjectName : textOrEmpty(v("topic_name")));
    // Answers are kept twice: columns 29 to 38 hold the stored text, possibly RTF, which is what
    // gets saved, and columns 5 to 14 hold its plain form for display and for the completeness
    // check.
    for (int i = 0; i < 10; ++i) {
        const QString stored = textOrEmpty(rs.value(QStringLiteral("q_answer%1").arg(i + 1)));
        set(29 + i, stored);
        set(5 + i, plainOf(stored));
    }
    set(15, textOrEmpty(v("q_correct")));
    set(16, numberText(v("q_numberofanswers")));
    set(17, type);
    set(18, flagText(v("q_random")));
    set(19, flagText(v("q_partial")));
    set(20, numberText(v("pic_id")));
    set(21, numberText(v("q_number")));
    set(22, flagText(v("q_random")));
    set(23, textOrEmpty(v("q_referencetext")));
    set(24, numberText(v("q_id")));
    set(25, numberText(v("topic_id")));
    // A question without rich text uses its plain text in column 26; goQ tests the cell for RTF
    // before it loads the text box.
    const QString rich = textOrEmpty(v("q_textrtf"));
    set(26, rich.isEmpty() ? text : rich);
    set(27, QString());
    set(39, mediaDesc(v("pic_id")));
    set(40, textOrEmpty(v("q_feedback")));
    set(41, flagText(v("q_spec_ans_score")));
    // Columns 42 to 51 hold the points of the single answers, which count when the flag in column
    // 41 is set.
    for (int i = 0; i < 10; ++i)
        set(42 + i, numberText(rs.value(QStringLiteral("q_ans%1_points").arg(i + 1))));
    set(52, numberText(v("q_inc_points")));
    set(53, v("q_count_omit_inc").isNull() ? QStringLiteral("0") : flagText(v("q_count_omit_inc")));
    set(54, textOrEmpty(v("fb_label")));
    set(55, numberText(v("fb_media_id")));
    set(56, textOrEmpty(v("fb_url")));
    set(57, mediaDesc(v("fb_media_id")));
    set(58, textOrEmpty(v("q_notes")));
    set(59, textOrEmpty(v("media_opts")));
}

// Tells whether the summary table has a row for the current test. It goes by CurrentTest().ID, so
// the test must be loaded first.
bool VTSVL_VLModel::hasAttempts()
{
    RecordsetPtr rs = m_vldb.Database().RunSQLReturnRS(
        QStringLiteral("Select su_id FROM summary WHERE tst_id = %1").arg(CurrentTest().ID), 0, 1, 1);
    const bool any = !rs->Eof();
    rs->Close();
    return any;
}

// Deletes a stored test that was never given to a class, before another test replaces it. The
// condition tst_ta_id = -1 protects records with an owner; renameAndLinkStoredTest sets that
// column to the user's ID, after which the delete no longer matches.
void VTSVL_VLModel::removeTestIfNotAssignedToClass()
{
    if (isBank() || !CurrentTest().IsValid() || CurrentClass().IsValid())
        return;
    const int32_t id = CurrentTest().ID;
    CDAC_ADO& db = m_vldb.Database();
    db.RunSQL(QStringLiteral("DELETE FROM tests WHERE tst_ta_id = -1 AND tst_id = %1").arg(id), 1);
    db.RunSQL(QStringLiteral("DELETE FROM sections WHERE ta_id = -1 AND tst_id = %1").arg(id), 1);
}

namespace {
// The menu is refreshed after the entry is added, so that it can show it.
void addToRecentTests(VLDatabase& vldb, EditorSeams& seams, int32_t testId, int32_t classId)
{
    CurrentUser().AddMRUTest(testId, classId, vldb);
    seams.refreshMRUMenu();
}
} // namespace

// Replaces the editor's contents by a stored test, or by a bank topic when topicId is not 0. It
// returns false when the test no longer exists, cannot be locked, or the user declines to edit a
// test that has been taken. It does not ask about unsaved changes, so a caller that wants this
// question runs promptToSaveTest first.
bool VTSVL_VLModel::loadExistingTest(int32_t testId, int32_t classId, int32_t topicId)
{
    // Must come before CurrentTest is overwritten, because it works on the test being left.
    removeTestIfNotAssignedToClass();
    structureChanged = 0;
    isLoading = 1;
    platform::Hourglass busy;
    for (auto& g : MSFlexGrid1)
        if (g)
            g->setVisible(false);
    sectionTab.visible = false;
    m_mostAnswers = 0;
    EditorPosition().currentQuestion = 0;
    CDAC_ADO& db = m_vldb.Database();
    VLTest& test = CurrentTest();
    const int32_t uid = CurrentUser().ID;

    // A bank has no test record: the topic's ID and name stand in for the test's, with type 3.
    // This branch takes no lock and leaves the class alone.
    if (topicId != 0) {
        test.TestType = 3;
        test.ID = topicId;
        test.Name = textOrEmpty(m_vldb.SelectSingletonField(QStringLiteral("topic_name"), QStringLiteral("topics"),
                                                            QStringLiteral("topic_id = %1").arg(topicId)));
    } else {
        VLLock* lock = Session().curLock();
        // What a declined load gives back.
        VLTest previousTest = test;
        // Copied by value, because InitFromDB below fills the shared objects in place.
        VLClass previousClass = CurrentClass();
        // Read before LockTest changes what the session's lock stands for, so that a declined load
        // can take the same lock again.
        const int32_t prevKind = lock ? lock->LockType() : 0;
        const int32_t prevTest = lock ? lock->TestID() : 0;
        // A test removed meanwhile (a recent-test entry, another client) cannot be loaded.
        if (m_vldb.Count(QStringLiteral("tests"), QStringLiteral("tst_id = %1").arg(testId)) == 0) {
            isLoading = 0;
            return false;
        }
        if (!lock || !lock->LockTest(uid, 3, testId)) {
            platform::MsgBox(QStringLiteral("This test is currently being taken or edited on another VL client and cannot be "
                                            "edited at this time. ") +
                                 kCrLf + kCrLf +
                                 QStringLiteral("Check the System Locks in the tree.  If you do not have permission to view "
                                                "or delete the lock, ask a VL administrator for assistance.") +
                                 kCrLf,
                             vb::vbOKOnly, QStringLiteral("This test is in use"));
            isLoading = 0;
            return false;
        }
        test.InitFromDB(m_vldb, testId);
        CurrentClass().InitFromDB(m_vldb, classId);
        // Runs after InitFromDB because hasAttempts asks about CurrentTest().ID.
        if (hasAttempts()) {
            const QString t = getTypeString();
            const QString q = replaceP1(
                QStringLiteral("This %1 has already been taken, and there are answers associated with it.") + kLf +
                    QStringLiteral("Editing this %1 may result in incorrect reporting.") + kLf + kLf +
                    QStringLiteral("Do you want to edit this %1?") + kLf + kLf +
                    QStringLiteral("(If you change the Points Value of one or more questions, you should use the ") + kLf +
                    QStringLiteral("Rescore command to ensure the tests are scored correctly.)"),
                t);
            if (platform::MsgBox(q, vb::vbExclamation | vb::vbYesNo) == vb::vbNo) {
                // Declined: the previous test, class, sections and lock come back.
                test = previousTest;
                CurrentClass() = previousClass;
                // The lock cannot be null here, since that case has already returned. An earlier
                // test lock is taken again on the earlier test; otherwise the session goes back to
                // a plain user lock.
                if (prevKind == 3 && prevTest > 0)
                    lock->LockTest(uid, 3, prevTest);
                else
                    lock->LockUser(uid);
                for (int p = 1; p <= sectionTab.count(); ++p)
                    if (p == EditorPosition().currentSection)
                        grid(sectionTab.tabs[p - 1].tag)->setVisible(true);
                sectionTab.visible = true;
                isLoading = 0;
                return false;
            }
        }
        const QDateTime now = vb::Now();
        // Warns about a test that is switched off although its period has not ended and has begun
        // or is about to. With the start 10 hours ahead, 10 + 1 is below 24 and the warning shows;
        // with 23 hours it reaches 24 and stays away.
        const bool warn = !test.TestingPermitted && vb::DateDiff(QStringLiteral("h"), test.ActiveTo, now) < 0 &&
                          vb::DateDiff(QStringLiteral("h"), now, test.ActiveFrom) + 1 < 24;
        m_seams.setToolChecked(QStringLiteral("activeTest"), test.TestingPermitted);
        m_seams.setToolCaption(QStringLiteral("activationDates"),
                               QStringLiteral("From ") + vb::Format(test.ActiveFrom.date()) + QStringLiteral(" to ") +
                                   vb::Format(test.ActiveTo.date()));
        m_seams.layoutBars();
        addToRecentTests(m_vldb, m_seams, testId, classId);
        if (warn) {
            platform::MsgBox(replaceP1(QStringLiteral("This %1 is inactive. ") + kLf + kLf +
                                           QStringLiteral("To active the %1 select %1 Settings > %1 Properties > Activation "
                                                          "Tab and click the Permit Testing checkbox.") +
                                           kLf + kLf + QStringLiteral("Click OK to continue."),
                                       getTypeString()),
                             vb::vbExclamation);
        }
        Session().Log(test.Name, 24, uid);
    }
    adaptToolsToTestType(test.TestType);
    m_seams.layoutBars();
    m_seams.setCaption(getTypeString() + QStringLiteral(" : ") + test.Name);

    EditorPositionRecord& pos = EditorPosition();
    // questionsInAll grows section by section below, so it has to start from zero.
    pos.questionsInSection = pos.questionsInAll = pos.currentSection = 0;
    removeAllSections();

    QList<QPair<int32_t, QString>> sections;
    // A bank is treated as one section with ID 0 and no name, so the loop below serves both kinds;
    // ID 0 keeps addSectionTab from reading a section record.
    if (isBank()) {
        sections.append({0, QString()});
    } else {
        RecordsetPtr rs = db.RunSQLReturnRS(
            QStringLiteral("select section_id, section_name from sections where tst_id = %1 order by section_num").arg(test.ID),
            0, 1, 1);
        for (; !rs->Eof(); rs->MoveNext())
            sections.append({rs->value(0).toInt(), textOrEmpty(rs->value(1))});
        rs->Close();
    }
    ProgressScope progress(m_seams.progress());
    const int nSections = int(sections.size());
    for (int j = 1; j <= nSections; ++j) {
        // A separate copy, because addSectionTab writes a default into an empty name.
        QString name = sections[j - 1].second;
        addSectionTab(j, sections[j - 1].first, name);
        GridModel& g = *grid(sectionTab.tabs[j - 1].tag);
        RecordsetPtr rs;
        if (isBank())
            rs = db.RunSQLReturnRS(QStringLiteral("SELECT qb_questions.*, '%1' as topic_name FROM qb_questions WHERE topic_id = "
                                                  "%2 ORDER BY q_number")
                                       .arg(db.EscapeSQL(test.Name))
                                       .arg(test.ID),
                                   0, 1, 3);
        else
            rs = db.RunSQLReturnRS(QStringLiteral("SELECT vl_questions.*, topics.topic_name FROM vl_questions LEFT JOIN topics "
                                                  "ON vl_questions.topic_id = topics.topic_id WHERE section_id = %1 ORDER BY "
                                                  "q_number")
                                       .arg(sections[j - 1].first),
                                   0, 1, 1);
        // Used for the progress figure alone; the loop itself runs until Eof. qMax below keeps the
        // division defined should the count be 0 or negative.
        const long records = rs->RecordCount();
        int k = 1;
        for (; !rs->Eof(); rs->MoveNext(), ++k) {
            // Each section gets an equal share of the bar: with two sections, question 3 of 6 in
            // the second gives 50 + 0.5 * 50 = 75.
            progress.show(100.0 / nSections * (j - 1) + double(k) / qMax(1L, records) * 100.0 / nSections);
            // The grid has one blank row below the filled ones at this point, so Rows() - 1 equals
            // k, the number of the row being filled.
            g.setTextMatrix(k, 0, QString::number(g.Rows() - 1));
            fillRowFromRecord(g, k, *rs, isBank(), test.Name);
            highlightCorrectCells(sectionTab.tabs[j - 1].tag, k);
            // Adds the blank row for the next record. One too many exists after the last record
            // and is removed below.
            g.AddItem(QString());
            colourRow(g, k);
            // Keeps the highest answer count over all sections for the column widths, limited to
            // the ten answer columns.
            const int n = wholeNumber(g.TextMatrix(k, 16));
            if (n > m_mostAnswers)
                m_mostAnswers = int16_t(qMin(n, 10));
        }
        rs->Close();
        // k is 1 when no record was read. The blank row then stays, and its empty column 0 is what
        // sectionHasQuestions recognises as an empty section. Otherwise the spare row k goes and k
        // - 1 questions remain.
        if (k > 1) {
            g.RemoveItem(k);
            if (j == 1)
                pos.questionsInSection = k - 1;
            pos.questionsInAll += k - 1;
        }
    }
    // Pending deletions belong to the test that was open before and must not reach the next save.
    deleteList.clear();
    sectionDeleteList.clear();
    // Set before the totals and the completeness check, which both work out the current section
    // from it.
    pos.currentSection = 1;
    sectionTab.visible = true;
    sectionTab.selected = 1;
    GridModel* g1 = sectionGrid(1);
    g1->setVisible(true);
    progress.end();

    computeTestTotal();
    // The headings were written when the tabs were made, but m_mostAnswers is known only now, so
    // the widths are set again.
    for (int p = 1; p <= sectionTab.count(); ++p)
        writeGridHeader(sectionTab.tabs[p - 1].tag);
    for (AnswerBox& b : answerBoxes)
        b.visible = false;

    // An empty first section shows the hint text instead of a question. Other sections may still
    // have questions, hence the total in the caption.
    if (!sectionHasQuestions(1)) {
        if (pos.questionsInAll > 0)
            m_seams.setToolCaption(QStringLiteral("QNumber"),
                                   QStringLiteral("No Questions (") + QString::number(pos.questionsInAll) + QStringLiteral(" total)"));
        pos.currentQuestion = 0;
        rtbQuestion.setTextRTF(rtfNewQuestionText.TextRTF());
        m_seams.setToolEnabled(QStringLiteral("previous"), false);
        m_seams.setToolEnabled(QStringLiteral("next"), false);
    } else {
        pos.currentQuestion = 1;
        g1->setRow(1);
        questionBoxEnabled = true;
        for (const char* t : {"previous", "next", "spelling", "find", "findNext", "replace"})
            m_seams.setToolEnabled(QString::fromLatin1(t), true);
        g1->setTextMatrix(1, 0, QStringLiteral(">1"));
        // Comes before goQ because it writes the missing-information text into column 27, which
        // goQ then displays.
        findMissingInfo(true);
        if (!isBank()) {
            m_seams.setToolEnabled(QStringLiteral("saveTestAs"), true);
            m_seams.setToolEnabled(QStringLiteral("editSubject"), true);
        }
        m_seams.setToolEnabled(QStringLiteral("editFeedback"), true);
        m_seams.setToolEnabled(QStringLiteral("editNotes"), true);
        goQ();
    }
    m_seams.setHelpContextID(1259);
    for (const char* t : {"addA", "addFITBA", "mnuAA"})
        m_seams.setToolEnabled(QString::fromLatin1(t), false);
    // A freshly loaded test counts as unchanged, so the save tool is switched off once the first
    // question is shown.
    setSave(false);
    isLoading = 0;
    m_seams.requestFocus(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1_GotFocus();
    return true;
}

// Starts an unsaved test of the given type after offering to save the old one. False means that
// the user cancelled, or that the save failed, and the old test stays open.
bool VTSVL_VLModel::newBlankTest(int32_t testType)
{
    isLoading = 1;
    structureChanged = 0;
    if (!promptToSaveTest()) {
        isLoading = 0;
        return false;
    }
    CurrentClass().Reset();
    CurrentTest().Reset();
    // The type has to be set after Reset and before getTypeString is used below for the name and
    // the caption.
    CurrentTest().TestType = testType;
    adaptToolsToTestType(testType);
    // The new test has no record to lock yet, so the session goes down to a plain user lock and
    // gives up the test lock it held; SaveTest takes a new one after the record is made.
    VLLock* lock = Session().curLock();
    if (!lock || !lock->LockUser(CurrentUser().ID))
        vb::Raise(vb::AppError(20), modVLCommon::GetErrorSource(),
                  QStringLiteral("We should have been able to drop down to a simple user lock here.  This failure should "
                                 "never have happened."));
    setSave(false);
    removeAllSections();
    EditorPositionRecord& pos = EditorPosition();
    pos.currentSection = 1;
    pos.questionsInAll = 0;
    pos.questionsInSection = 0;
    pos.currentQuestion = 0;
    m_mostAnswers = 0;
    QString name;
    // ID 0 marks the section as not stored, and the empty name becomes "Section 1".
    addSectionTab(1, 0, name);
    sectionTab.selected = 1;
    sectionTab.visible = true;
    grid(sectionTab.tabs[0].tag)->setVisible(true);
    showAnswerColumns(sectionTab.tabs[0].tag);
    CurrentTest().Name = QStringLiteral("New ") + getTypeString();
    deleteList.clear();
    sectionDeleteList.clear();
    m_seams.setCaption(getTypeString() + QStringLiteral(": New ") + getTypeString());
    resetEditingSurface();
    m_seams.setToolEnabled(QStringLiteral("saveTestAs"), false);
    m_seams.setToolText(QStringLiteral("txtQPoints"), QStringLiteral("0"));
    m_seams.setToolText(QStringLiteral("txtWrongPoints"), QStringLiteral("0"));
    setTotalTestScore(0);
    m_seams.setToolChecked(QStringLiteral("activeTest"), false);
    m_seams.refreshMRUMenu();
    m_seams.setHelpContextID(1259);
    isLoading = 0;
    m_seams.layoutBars();
    return true;
}

// ---- saving ---------------------------------------------------------------------------------------------

bool VTSVL_VLModel::TestAlreadyExists(const QString& name, int32_t classId)
{
    // Names need to be unique within one class, not over the whole database. The user is told
    // here, so callers just return on true.
    CDAC_ADO& db = m_vldb.Database();
    RecordsetPtr rs = db.RunSQLReturnRS(QStringLiteral("SELECT tst_name FROM tests, tests_classes WHERE tests.tst_id = "
                                                       "tests_classes.tst_id AND tests_classes.cl_id = %1 and tst_name = '%2'")
                                            .arg(classId)
                                            .arg(db.EscapeSQL(name)),
                                        0, 1, 1);
    const bool exists = !rs->Eof();
    rs->Close();
    if (exists)
        platform::MsgBox(QStringLiteral("A test with that name already exists in this ") + m_vldb.ClassReferenceSingular() +
                             QStringLiteral(". Please choose a different name."),
                         vb::vbInformation);
    return exists;
}

// Stores the current test under a new name as a new record and returns its ID. It returns 0 for an
// empty or taken name and for a database error; m_createFailed is true in the last case alone,
// which lets a caller tell the two apart.
int32_t VTSVL_VLModel::createTestRecord(const QString& name, int32_t classId)
{
    m_createFailed = false;
    if (name.isEmpty() || TestAlreadyExists(name, classId))
        return 0;
    VLTest& test = CurrentTest();
    try {
        test.ID = 0;
        // When an existing test is copied, its messages still carry the ids of their stored rows.
        // Zeroing them makes them new messages of the new test. The list counts from 1.
        const VLMessageList messages = test.GetTestMessages();
        for (int i = 1; i <= messages.UBound(); ++i)
            if (VLMessagePtr m = messages.at(i)) {
                m->ID = 0;
                m->OwnerID = 0;
            }
        test.Name = name;
        test.CreatorID = CurrentUser().ID;
        test.Created = vb::Now();
        // A copy stays closed to takers until its questions are stored.
        const bool permitted = test.TestingPermitted;
        if (m_storingCopy)
            test.TestingPermitted = false;
        // The permission must return to its real value even when the commit fails, so it is put
        // back here and the error passed on to the outer handler.
        try {
            test.CommitToDB(m_vldb);
        } catch (...) {
            test.TestingPermitted = permitted;
            throw;
        }
        test.TestingPermitted = permitted;
        // These survey settings go into the object after the commit, so the stored row receives
        // them with the next CommitToDB, such as the one in saveTestEx.
        if (test.TestType == 1) {
            test.RetakeOptions = 1;
            test.MultipleScores = true;
            test.RetakeWhen = 2;
            test.RetakeBeginning = 2;
        }
        // A class ID of 0 or less stores the test without linking it; otherwise the class is
        // linked first and its members are then enrolled.
        if (classId > 0) {
            Session().Log(name, 20, CurrentUser().ID);
            m_vldb.ExecuteSQL(QStringLiteral("INSERT INTO tests_classes (tst_id, cl_id) VALUES (%1,%2)").arg(test.ID).arg(classId));
            modVLTests::EnrollClassInTest(m_vldb, test.ID, classId);
        }
        return test.ID;
    } catch (const vb::VLError& e) {
        // The ID goes back to 0, so that the rest of the program does not take the test for a
        // stored one.
        platform::MsgBox(QStringLiteral("An error has occurred. You will not be able to save this test.") + kLf + kLf + e.Description(),
                         vb::vbCritical);
        test.ID = 0;
        m_createFailed = true;
        return 0;
    }
}

// Turns a test that is already stored but belongs to no class into a regular one: new name, the
// user as owner, and a link to the class. Returns false, with nothing changed, if the class
// already has a test of that name.
bool VTSVL_VLModel::renameAndLinkStoredTest(const QString& name, int32_t classId)
{
    if (TestAlreadyExists(name, classId))
        return false;
    VLTest& test = CurrentTest();
    CDAC_ADO& db = m_vldb.Database();
    const int32_t uid = CurrentUser().ID;
    // Giving tst_ta_id the user's ID also takes the record out of reach of
    // removeTestIfNotAssignedToClass, which deletes rows with -1.
    m_vldb.ExecuteSQL(QStringLiteral("UPDATE tests SET tst_name = '%1', tst_ta_id = %2 WHERE tst_id = %3")
                          .arg(db.EscapeSQL(name))
                          .arg(uid)
                          .arg(test.ID));
    test.Name = name;
    test.CreatorID = uid;
    Session().Log(name, 20, uid);
    m_vldb.ExecuteSQL(QStringLiteral("INSERT INTO tests_classes (tst_id, cl_id) VALUES (%1,%2)").arg(test.ID).arg(classId));
    CurrentClass().ID = classId;
    return true;
}

// Saves in place, asking for a name first where one is needed. False covers both a dialog closed
// without a choice and a failed save, so the test must still be regarded as unsaved.
bool VTSVL_VLModel::SaveTest()
{
    m_seams.closeMediaChooser();
    VLTest& test = CurrentTest();
    // A bank needs a topic; a test needs both a record and a class, so a stored test without a
    // class goes through the dialog as well.
    const bool needsName = isBank() ? !test.IsValid() : (!test.IsValid() || !CurrentClass().IsValid());
    if (needsName) {
        const int32_t remembered = test.ID;
        m_seams.chooseDialog(isBank() ? QStringLiteral("SaveQBank") : QStringLiteral("SaveTest"));
        // The dialog reports its result through CurrentTest and CurrentClass. If it leaves no
        // usable ID, the remembered one is put back so that the open test keeps its identity.
        if (test.ID <= 0 || (!isBank() && CurrentClass().ID <= 0)) {
            test.ID = remembered;
            return false;
        }
        if (!isBank()) {
            // The dialog may have settled on a record this session has not locked yet, so the lock
            // is taken before any question is written. Failure here is treated as a program error
            // and raised.
            VLLock* lock = Session().curLock();
            if (!lock || !lock->LockTest(CurrentUser().ID, 3, test.ID))
                vb::Raise(vb::AppError(20), modVLCommon::GetErrorSource(),
                          QStringLiteral("This should never happen.  we should always be able to get the lock for this test "
                                         "successfully (especially since we probably already have it!)"));
        }
        m_seams.bRefreshTree = true;
    }
    // The 0 says that this is no copy, so pending deletions are carried out.
    return saveTestEx(0);
}

// Removes what createTestRecord stored for a copy that could not be finished. Sections and
// questions are not listed, because saveTestEx writes them inside its own transaction, which is
// rolled back on failure. The commit is reached only if all four deletes succeed.
void VTSVL_VLModel::dropCopy(int32_t newId)
{
    if (newId <= 0)
        return;
    CDAC_ADO& db = m_vldb.Database();
    CDAC_ADO::TransactionGuard txn(db, 1);
    db.RunSQL(QStringLiteral("delete from message where msg_owner_type = 1 and owner_id = %1").arg(newId), 1);
    db.RunSQL(QStringLiteral("delete from takers_tests where tst_id = %1").arg(newId), 1);
    db.RunSQL(QStringLiteral("delete from tests_classes where tst_id = %1").arg(newId), 1);
    db.RunSQL(QStringLiteral("delete from tests where tst_id = %1").arg(newId), 1);
    txn.commit();
}

// Stores the open test as a new one and goes on editing the copy. Ids are kept in memory first,
// because the copy overwrites them; unless the whole copy succeeds, they are put back and the
// editor stays on the original. Works only for a stored test with a class.
bool VTSVL_VLModel::saveTestAs()
{
    m_seams.closeMediaChooser();
    VLTest& test = CurrentTest();
    if (CurrentClass().ID <= 0 || test.ID <= 0)
        return false;
    const int32_t oldId = test.ID;
    const int32_t oldClass = CurrentClass().ID;
    const QString oldName = test.Name;
    // What a refused or failed copy gives back.
    struct Kept {
        std::shared_ptr<VLSection> section;
        int32_t id;
        QList<QPair<int32_t, int32_t>> messages;
    };
    // The section objects are shared and are changed during the copy, so their ids and those of
    // their messages are noted separately.
    QList<Kept> kept;
    // Column 24 of each grid, from row 1 down: entry 0 of the list belongs to row 1.
    QList<QPair<GridModel*, QStringList>> keys;
    for (int p = 1; p <= sectionTab.count(); ++p) {
        if (auto s = sectionAt(p)) {
            Kept k{s, s->ID, {}};
            const VLMessageList m = s->GetSectionMessages();
            for (int i = 1; i <= m.UBound(); ++i)
                k.messages.append({m.at(i)->ID, m.at(i)->OwnerID});
            kept.append(k);
        }
        GridModel* g = sectionGrid(p);
        QStringList col;
        for (int r = 1; r < g->Rows(); ++r)
            col << g->TextMatrix(r, 24);
        keys.append({g, col});
    }
    // createTestRecord sets the ids of these same message objects to 0, so their old values are
    // taken before the dialog opens.
    const VLMessageList testMessages = test.GetTestMessages();
    QList<QPair<int32_t, int32_t>> keptTestMessages;
    for (int i = 1; i <= testMessages.UBound(); ++i)
        keptTestMessages.append({testMessages.at(i)->ID, testMessages.at(i)->OwnerID});
    // Puts the ids, the name and the class back in memory; it does not touch the database. The
    // double loop limits guard against lists or grids whose size has changed since the values were
    // noted.
    auto restore = [&]() {
        test.ID = oldId;
        test.Name = oldName;
        CurrentClass().ID = oldClass;
        for (const Kept& k : kept) {
            k.section->ID = k.id;
            const VLMessageList m = k.section->GetSectionMessages();
            for (int i = 1; i <= m.UBound() && i <= k.messages.size(); ++i) {
                m.at(i)->ID = k.messages[i - 1].first;
                m.at(i)->OwnerID = k.messages[i - 1].second;
            }
        }
        for (int i = 1; i <= testMessages.UBound() && i <= keptTestMessages.size(); ++i) {
            testMessages.at(i)->ID = keptTestMessages[i - 1].first;
            testMessages.at(i)->OwnerID = keptTestMessages[i - 1].second;
        }
        for (const auto& [g, col] : keys)
            for (int r = 1; r < g->Rows() && r - 1 < col.size(); ++r)
                g->setTextMatrix(r, 24, col[r - 1]);
    };

    // Set just while the dialog runs: it makes createTestRecord store the new record closed to
    // takers.
    m_storingCopy = true;
    m_seams.chooseDialog(QStringLiteral("SaveTestAs"));
    m_storingCopy = false;
    // A new positive ID is the sign that a copy was made. The dialog's "no choice" result of 0
    // falls through to the restore at the end.
    if (test.ID > 0 && test.ID != oldId) {
        const int32_t newId = test.ID;
        VLLock* lock = Session().curLock();
        if (lock && lock->LockTest(CurrentUser().ID, 3, newId)) {
            for (int p = 1; p <= sectionTab.count(); ++p) {
                GridModel* g = sectionGrid(p);
                // Key 0 makes saveTestEx insert the questions instead of updating those of the
                // original; section ID 0 does the same for the sections.
                for (int r = 1; r < g->Rows(); ++r)
                    g->setTextMatrix(r, 24, QStringLiteral("0"));
                if (auto s = sectionAt(p))
                    s->ID = 0;
            }
            m_seams.bRefreshTree = true;
            // The old ID tells saveTestEx that a copy is being written, so it renews the section
            // messages' ids and skips the pending deletions, which concern the original.
            if (saveTestEx(oldId))
                return true;
            // The copy is not kept half-made.
            dropCopy(newId);
            restore();
            // The session's lock had moved to the copy, so the original is locked again now that
            // editing returns to it.
            lock->LockTest(CurrentUser().ID, 3, oldId);
            return false;
        }
        platform::MsgBox(QStringLiteral("Failed to get a lock on this new test.  It's possible that someone is editing or "
                                        "taking it right now.  Nothing was saved."));
        dropCopy(newId);
    }
    // Reached when no copy was made and when the copy could not be locked; in the second case its
    // record is already deleted.
    restore();
    return false;
}

namespace {

// Keys parsed from a hidden list: whole numbers only.
QList<qlonglong> keysOf(const QStringList& list)
{
    // Skips blanks, text and numbers below 1. A question that was added and deleted without being
    // saved has key 0 and no row to delete, so "12", "0", "x" gives just 12.
    QList<qlonglong> keys;
    for (const QString& entry : list) {
        bool ok = false;
        const qlonglong n = entry.trimmed().toLongLong(&ok);
        if (ok && n > 0)
            keys.append(n);
    }
    return keys;
}

// Collects changes to the media use counts while the questions are written. They are applied after
// the commit, so a rolled-back save leaves the counts alone. An id of 0 means no media and is
// ignored.
struct HitCounts {
    QList<QPair<qlonglong, int>> changes;
    void add(qlonglong id, int delta)
    {
        if (id > 0)
            changes.append({id, delta});
    }
    // The stored value against the cell, as text.
    void compare(const QVariant& stored, const QString& cell)
    {
        // With 5 stored and "7" in the cell, 5 loses one use and 7 gains one. With Null stored, 7
        // just gains one. If the cell says "0", only the old media loses its use.
        const qlonglong now = cell.trimmed().toLongLong();
        if (stored.isNull()) {
            add(now, +1);
        } else if (stored.toString() != cell) {
            add(stored.toLongLong(), -1);
            add(now, +1);
        }
    }
};

} // namespace

// Writes the test, its sections and its questions, and returns false after telling the user when
// something fails. oldId above 0 means that a copy is being written. Rows inserted here carry
// negative ids until the transaction is committed, so after a rollback the next save sees that
// they must be inserted again.
bool VTSVL_VLModel::saveTestEx(int32_t oldId)
{
    platform::Hourglass busy;
    VLTest& test = CurrentTest();
    CDAC_ADO& db = m_vldb.Database();
    const bool bank = isBank();
    // The same value must go to the query and to the begin, commit and rollback calls, so that
    // they act on the same database; banks use 3, tests and surveys 1.
    const int32_t dbType = bank ? 3 : 1;
    const int32_t uid = CurrentUser().ID;
    GridModel* current = sectionGrid(-1);
    ProgressScope progress(m_seams.progress());
    bool inTransaction = false;
    RecordsetPtr rs;
    // Messages the transaction stores as new rows, given back their ids on a rollback.
    QList<VLMessagePtr> newMessages;
    QList<std::shared_ptr<VLSection>> insertedSections;
    HitCounts hits;
    try {
        if (!bank)
            Session().Log(test.Name, 21, uid);
        m_seams.setCaption(getTypeString() + QStringLiteral(": ") + test.Name);
        // The question on screen may hold edits that are not in the grid yet. Everything below
        // reads the cells, so they are brought over first.
        storeQuestionRow();
        bool permitted = test.TestingPermitted;
        if (!bank) {
            // Only a result of 0 means complete: empty sections and errors give negative values.
            // An incomplete test loses its permission to be taken.
            test.TestComplete = findMissingInfo(true) == 0;
            if (!test.TestComplete)
                test.TestingPermitted = false;
            permitted = test.TestingPermitted;
            test.TotalScore = computeTestTotal(false);
            if (structureChanged) {
                // A bank method counts as in use when it is neither empty nor "FALSE" in any
                // letter case. One such value in the test or in a section is enough to reset them
                // all, because the settings no longer fit the changed structure.
                auto inUse = [](const QString& b) { return !b.isEmpty() && b.toUpper() != QLatin1String("FALSE"); };
                bool used = inUse(test.BankMethod);
                for (int p = 1; p <= sectionTab.count(); ++p)
                    if (auto s = sectionAt(p))
                        used = used || inUse(s->BankMethod);
                if (used) {
                    platform::MsgBox(QStringLiteral("You have changed some question or section settings which could affect "
                                                    "the randomization options. Therefore, the randomization options have "
                                                    "been disabled.") +
                                         kLf + kLf +
                                         QStringLiteral("To set the randomization options, click on the Test Properties or "
                                                        "Section Properties items under the Test Settings menu."),
                                     vb::vbExclamation);
                    test.BankMethod = QStringLiteral("FALSE");
                    for (int p = 1; p <= sectionTab.count(); ++p)
                        if (auto s = sectionAt(p))
                            s->BankMethod = QStringLiteral("FALSE");
                }
                structureChanged = 0;
            }
            // A copy stays closed to takers until its questions are stored.
            if (oldId > 0)
                test.TestingPermitted = false;
            // Runs before BeginTrans, so a rollback further down does not undo it. For a copy,
            // dropCopy then removes the test's record.
            test.CommitToDB(m_vldb);
            test.TestingPermitted = permitted;
        }

        rs = db.RunSQLReturnRS(bank ? QStringLiteral("select * from qb_questions where topic_id = %1").arg(test.ID)
                                    : QStringLiteral("select * from vl_questions where tst_id = %1").arg(test.ID),
                               1, 3, dbType);
        // Where each stored key stands in the open rows, read once.
        QHash<qlonglong, long> positionOf;
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
            positionOf.insert(rs->value(QStringLiteral("q_id")).toLongLong(), rs->AbsolutePosition());
        // Jumps to a stored question by its noted position. The positions hold because the
        // deletions run after all grid rows have been written; doing them earlier would shift the
        // rows.
        auto seek = [&](qlonglong key) {
            const auto it = positionOf.constFind(key);
            if (it == positionOf.constEnd())
                return false;
            rs->setAbsolutePosition(*it);
            return true;
        };
        db.BeginTrans(dbType);
        // Tells the general error handler whether there is a transaction to roll back, since
        // errors can also come from the steps before it.
        inTransaction = true;
        // Keeps the grid from raising events and repainting while cells are rewritten. The two
        // error handlers and the normal end each switch both back, and a new way out must do the
        // same.
        suppressGridEvents = 1;
        current->setRedraw(false);
        if (current->Rows() > 1)
            current->setCol(1);

        const QString table = bank ? QStringLiteral("qb_questions") : QStringLiteral("vl_questions");
        const int tabs = sectionTab.count();
        for (int i = 1; i <= tabs; ++i) {
            GridModel& g = *sectionGrid(i);
            std::shared_ptr<VLSection> section = sectionAt(i);
            if (!bank && section) {
                const VLMessageList messages = section->GetSectionMessages();
                for (int m = 1; m <= messages.UBound(); ++m) {
                    VLMessagePtr msg = messages.at(m);
                    // In a copy the section messages must become new rows; with their old ids they
                    // would still refer to the original section.
                    if (oldId > 0) {
                        msg->ID = 0;
                        msg->OwnerID = 0;
                    }
                    // Noted before the commit below gives them ids, so the error handlers can set
                    // these back to 0.
                    if (msg->ID == 0 && !msg->MessageText.isEmpty())
                        newMessages.append(msg);
                }
                // A negative ID comes from an earlier save that was rolled back: that row no
                // longer exists, so the section is inserted again.
                if (section->ID < 0)
                    section->ID = 0;
                section->total = computeSectionTotal(i);
                // The place of the tab becomes the stored order, by which loadExistingTest sorts
                // the sections.
                section->Num = i;
                section->TestID = test.ID;
                const bool isNew = section->ID == 0;
                section->CommitToDB(m_vldb);
                if (isNew) {
                    // The minus sign marks an ID that is not committed yet; it is removed after
                    // the commit.
                    section->ID = -section->ID;
                    insertedSections.append(section);
                }
            }
            // An empty section is stored above but has no question rows; its blank row must not be
            // written.
            if (g.Rows() < 2 || g.TextMatrix(1, 0).isEmpty())
                continue;
            const int rows = g.Rows();
            // The row index is stored as q_number, so the order in the grid becomes the order of
            // the next load.
            for (int r = 1; r < rows; ++r) {
                progress.show(100.0 / tabs * (i - 1) + double(r) / (rows - 1) * 100.0 / tabs);
                const qlonglong key = g.TextMatrix(r, 24).trimmed().toLongLong();
                if (key > 0) {
                    // The grid refers to a question that is not among the stored ones, so the save
                    // as a whole is given up and rolled back.
                    if (!seek(key)) {
                        platform::MsgBox(QStringLiteral("Super error: did not find") + QString::number(key), vb::vbCritical);
                        throw Failure{};
                    }
                } else {
                    // For an insert, SetNextInsertID comes before the fields are filled, and
                    // RetrieveLastInsertID reads the new key after Update.
                    rs->AddNew();
                    db.SetNextInsertID(*rs, table, QStringLiteral("q_id"));
                    // The schema's bank table may lack the owner column.
                    if (bank && rs->indexOf(QStringLiteral("ta_id")) >= 0)
                        rs->Fields(QStringLiteral("ta_id")) = uid;
                    else
                        rs->Fields(QStringLiteral("tst_id")) = test.ID;
                }
                auto cell = [&](int c) { return g.TextMatrix(r, c); };
                auto set = [&](const char* col, const QVariant& v) { rs->Fields(QString::fromLatin1(col)) = v; };
                auto number = [&](int c) { return QVariant(vb::CDbl(cell(c))); };
                auto whole = [&](int c) { return QVariant(qlonglong(wholeNumber(cell(c)))); };
                set("q_text", cell(2));
                set("q_textrtf", cell(26));
                set("q_type", cell(1));
                set("q_points", number(3));
                set("q_number", r);
                set("q_correct", cell(15));
                set("q_random", db.EscapeBoolDB(cell(18)));
                set("q_partial", db.EscapeBoolDB(cell(19)));
                // The stored text comes from columns 29 to 38. Columns 5 to 14 hold plain text,
                // and saving those would lose the formatting.
                for (int a = 0; a < 10; ++a)
                    rs->Fields(QStringLiteral("q_answer%1").arg(a + 1)) = cell(29 + a);
                // Must stand before pic_id is overwritten below, because it compares the value in
                // the record with the cell. A new row passes Null and so only adds a use. Bank
                // questions are not counted.
                if (!bank)
                    hits.compare(key > 0 ? rs->value(QStringLiteral("pic_id")) : QVariant(), cell(20));
                set("pic_id", whole(20));
                set("q_numberofanswers", whole(16));
                set("q_pictureposition", QStringLiteral("0"));
                set("q_pictureminimized", db.EscapeBoolDB(false));
                set("q_referencetext", cell(23));
                set("topic_id", bank ? QVariant(test.ID) : whole(25));
                set("q_feedback", cell(40));
                set("q_spec_ans_score", db.EscapeBoolDB(cell(41)));
                for (int a = 0; a < 10; ++a)
                    rs->Fields(QStringLiteral("q_ans%1_points").arg(a + 1)) = number(42 + a);
                set("q_inc_points", number(52));
                set("q_count_omit_inc", db.EscapeBoolDB(cell(53)));
                set("fb_label", cell(54));
                // The feedback media are compared in the same way, again before the field is set.
                // The section ID may still carry the minus sign of a new section, hence the
                // absolute value.
                if (!bank) {
                    hits.compare(key > 0 ? rs->value(QStringLiteral("fb_media_id")) : QVariant(), cell(55));
                    set("section_id", std::abs(section ? section->ID : 0));
                }
                set("fb_media_id", whole(55));
                set("fb_url", cell(56));
                set("q_notes", cell(58));
                set("media_opts", cell(59));
                rs->Update();
                // Key 57 is put in the cell as -57. After a rollback the cell stays negative and
                // the next save inserts the question again instead of looking for a row that is
                // gone.
                if (key <= 0)
                    g.setTextMatrix(r, 24, QString::number(-qlonglong(db.RetrieveLastInsertID(*rs, table, QStringLiteral("q_id")))));
                // Takes away the colour that markRowChanged gave to the type cell.
                g.setCellForeColor(r, 1, GridModel::DefaultColor);
            }
        }
        // While this is set, storeQuestionRow and markRowChanged return at once, so nothing
        // triggered by closing the progress display can change the row.
        suppressFlush = 1;
        progress.end();
        suppressFlush = 0;

        // For a copy the lists name rows of the original test, which must stay as they are.
        if (oldId < 1) {
            if (!bank) {
                const QList<qlonglong> sections = keysOf(sectionDeleteList);
                for (int k = int(sections.size()) - 1; k >= 0; --k) {
                    // The messages belonging to the section go first, then the section itself.
                    db.RunSQL(QStringLiteral("delete from message where msg_owner_type = 2 and owner_id = %1").arg(sections[k]), 1);
                    db.RunSQL(QStringLiteral("delete from sections where section_id = %1").arg(sections[k]), 1);
                }
            }
            const QList<qlonglong> removed = keysOf(deleteList);
            for (int k = int(removed.size()) - 1; k >= 0; --k) {
                // Deletions shift the rows after them: found by value.
                rs->MoveFirst();
                rs->Find(QStringLiteral("q_id = %1").arg(removed[k]));
                // A question to be deleted that is already gone is reported, but does not stop the
                // save; a missing question that should be updated does.
                if (rs->Eof()) {
                    platform::MsgBox(QStringLiteral("q_id = ") + QString::number(removed[k]) +
                                         QStringLiteral(" was not found, and it was not deleted"),
                                     vb::vbInformation);
                    continue;
                }
                // The media of the question lose one use each, and have to be read before the
                // record is deleted.
                if (!bank) {
                    const QVariant fb = rs->value(QStringLiteral("fb_media_id"));
                    const QVariant pic = rs->value(QStringLiteral("pic_id"));
                    if (!fb.isNull())
                        hits.add(fb.toLongLong(), -1);
                    if (!pic.isNull())
                        hits.add(pic.toLongLong(), -1);
                }
                rs->Delete();
            }
        }
        rs->Close();
        // Cleared so that the error handlers do not close the recordset a second time if the
        // commit fails.
        rs.reset();
        db.CommitTrans(dbType);
        // Set after CommitTrans, so an error in the commit itself still leads to a rollback.
        inTransaction = false;
    } catch (const Failure&) {
        // Failure is thrown only inside the transaction, after its message was shown, so the
        // rollback needs no check and no further message follows.
        if (rs)
            rs->Close();
        db.RollbackTrans(dbType);
        for (const VLMessagePtr& m : newMessages) {
            m->ID = 0;
            m->OwnerID = 0;
        }
        suppressGridEvents = 0;
        current->setRedraw(true);
        return false;
    } catch (const vb::VLError& e) {
        const QString description = e.Description();
        // Errors during the clean-up are swallowed, so that the user sees the description of the
        // error that caused it.
        try {
            if (rs)
                rs->Close();
            if (inTransaction)
                db.RollbackTrans(dbType);
        } catch (...) {
        }
        // The rollback removed the rows of these messages, so their ids must not survive in
        // memory.
        for (const VLMessagePtr& m : newMessages) {
            m->ID = 0;
            m->OwnerID = 0;
        }
        suppressGridEvents = 0;
        current->setRedraw(true);
        progress.end();
        platform::MsgBox(description, vb::vbCritical);
        return false;
    }
    // The lists are emptied only after a commit, so a failed save keeps the deletions for the next
    // attempt.
    deleteList.clear();
    sectionDeleteList.clear();

    // The media counts move only with a committed save.
    lastHitCountChanges = 0;
    try {
        for (const auto& [id, delta] : hits.changes) {
            // Each recorded change is one step up or down, so only the sign of delta is used: the
            // statement reads media_hitcount + 1 or media_hitcount - 1.
            db.RunSQL(QStringLiteral("UPDATE media SET media_hitcount = media_hitcount %1 1 WHERE media_id = %2")
                          .arg(delta > 0 ? QLatin1Char('+') : QLatin1Char('-'))
                          .arg(id),
                      2);
            ++lastHitCountChanges;
        }
    } catch (const vb::VLError& e) {
        // The questions are stored; only the media use counts are behind.
        platform::MsgBox(e.Description(), vb::vbExclamation);
    }
    // The copy was stored closed; now that its questions are committed, it is opened if the test
    // itself was permitted.
    if (!bank && oldId > 0 && test.TestingPermitted)
        db.RunSQL(QStringLiteral("UPDATE tests SET tst_active = %1 WHERE tst_id = %2").arg(db.EscapeBoolDB(true, true)).arg(test.ID), 1);

    EditorPositionRecord& pos = EditorPosition();
    for (int i = 1; i <= sectionTab.count(); ++i) {
        // The transaction is committed, so the ids of new sections lose their minus sign and count
        // as stored.
        if (!bank)
            if (auto s = sectionAt(i))
                s->ID = std::abs(s->ID);
        if (!sectionHasQuestions(i))
            continue;
        GridModel& g = *sectionGrid(i);
        for (int r = 1; r < g.Rows(); ++r) {
            const qlonglong key = g.TextMatrix(r, 24).toLongLong();
            // Inserted questions are found by their negative key: -57 becomes 57. Their subject
            // columns in a bank follow the topic they were stored under.
            if (key < 0) {
                g.setTextMatrix(r, 24, QString::number(-key));
                if (bank) {
                    g.setTextMatrix(r, 25, QString::number(test.ID));
                    g.setTextMatrix(r, 4, test.Name);
                }
                // The comparison copy of the open question gets the same values. Otherwise
                // markRowChanged would see the new key as an edit and offer to save again.
                if (i == pos.currentSection && r == pos.currentQuestion) {
                    msfgChange.setTextMatrix(0, 24, QString::number(-key));
                    if (bank) {
                        msfgChange.setTextMatrix(0, 25, QString::number(test.ID));
                        msfgChange.setTextMatrix(0, 4, test.Name);
                    }
                }
            }
        }
    }
    if (bank && sectionHasQuestions(pos.currentSection))
        m_seams.setToolText(QStringLiteral("txtSubject"), test.Name);
    if (pos.currentQuestion > 0 && pos.currentQuestion < current->Rows())
        current->setRow(pos.currentQuestion);
    suppressGridEvents = 0;
    current->setRedraw(true);
    setSave(false);
    if (bank) {
        for (int r = bufferMSFlexGrid.Rows() - 1; r >= 1; --r) {
            bufferMSFlexGrid.setTextMatrix(r, 25, QString::number(test.ID));
            bufferMSFlexGrid.setTextMatrix(r, 4, test.Name);
        }
    } else {
        addToRecentTests(m_vldb, m_seams, test.ID, CurrentClass().ID);
    }
    m_seams.setToolEnabled(QStringLiteral("tryTest"), true);
    return true;
}

// Asks before unsaved work is dropped. True means that the caller may go on: nothing was changed,
// it was saved, or the user chose not to save it.
bool VTSVL_VLModel::promptToSaveTest()
{
    if (!isChanged())
        return true;
    m_seams.closeMediaChooser();
    const QString title = CurrentTest().Name.isEmpty() ? QStringLiteral("New ") + getTypeString()
                                                       : getTypeString() + QStringLiteral(": ") + CurrentTest().Name;
    int answer = platform::MsgBox(QStringLiteral("Do you want to save the changes you made to this ") + getTypeString() +
                                      QStringLiteral("?"),
                                  vb::vbExclamation | vb::vbYesNoCancel, title);
    // A save that fails or is broken off counts as Cancel, so the changes are not lost by going
    // on.
    if (answer == vb::vbYes && !SaveTest())
        answer = vb::vbCancel;
    if (answer == vb::vbCancel)
        return false;
    setSave(false);
    return true;
}

// ---- completeness ---------------------------------------------------------------------------------------

int16_t VTSVL_VLModel::findMissingInfo(bool showWarnings)
{
    // Checks each question and returns the number of incomplete ones, 0 when all are complete, -1
    // for a section without questions and -2 after an error. It writes the result into the grid as
    // well: the reasons go to column 27 and a red number to column 0. The grid and tabs are hidden
    // during the work. It leaves grid events enabled, so callers that suppress them do so
    // afterwards.
    suppressGridEvents = 1;
    GridModel* current = sectionGrid(-1);
    const bool wasVisible = current->Visible();
    const bool tabsVisible = sectionTab.visible;
    current->setVisible(false);
    sectionTab.visible = false;
    int16_t result = 0;
    const bool survey = CurrentTest().TestType == 1;
    try {
        for (int p = 1; p <= sectionTab.count() && result >= 0; ++p) {
            GridModel& g = *sectionGrid(p);
            // Only the blank row is there. The check ends at once, and -1 replaces a count from
            // earlier sections.
            if (g.Rows() <= 2 && g.TextMatrix(1, 16).isEmpty()) {
                result = -1;
                break;
            }
            for (int r = 1; r < g.Rows(); ++r) {
                const QString type = g.TextMatrix(r, 1);
                const QString code = g.TextMatrix(r, 15);
                bool ok = false;
                // The answer count must be a whole number; other text raises error 13, type
                // mismatch, and ends in the handler below with -2.
                int a = g.TextMatrix(r, 16).trimmed().toInt(&ok);
                if (!ok)
                    vb::RaiseRuntime(13);
                // Looks at the first n of the shown answer columns: with 3 answers these are
                // columns 5 to 7.
                auto textMissing = [&](int n) {
                    for (int i = 1; i <= qMin(n, 10); ++i)
                        if (g.TextMatrix(r, 4 + i).isEmpty())
                            return true;
                    return false;
                };
                bool answerTextMissing = false, correctMissing = false, imageMissing = false;
                // A survey has no right answers, so only the answer texts are checked. Short
                // Answer has none to fill in, and a count of 1 keeps it from being reported as
                // having no answers.
                if (survey) {
                    if (isType(type, "Short Answer"))
                        a = 1;
                    else
                        answerTextMissing = textMissing(a);
                } else if (isType(type, "Essay")) {
                    // An essay needs no prepared answers, so it is given a count of 1 for the same
                    // reason.
                    a = 1;
                } else {
                    // What counts as correct depends on the type: a chosen answer, at least one
                    // "1" for CheckBoxes, or a rank for each answer. For Ordering with 3 answers,
                    // "10XXXXXXXX" is incomplete, because the third place is still X.
                    answerTextMissing = textMissing(a);
                    if (isType(type, "Multiple Choice") || isType(type, "True / False"))
                        correctMissing = code.isEmpty();
                    else if (isType(type, "CheckBoxes"))
                        correctMissing = !code.contains(u'1');
                    else if (isType(type, "Point and Click")) {
                        // For this type the answers are areas on the image, so a missing area is
                        // also a missing correct answer, and an image has to be attached.
                        correctMissing = answerTextMissing;
                        imageMissing = wholeNumber(g.TextMatrix(r, 20)) == 0;
                    } else if (isType(type, "Fill in the Blanks") || isType(type, "Short Answer") || isType(type, "Numeric"))
                        correctMissing = answerTextMissing;
                    else if (isType(type, "Ordering") || isType(type, "Matching"))
                        correctMissing = code.left(a).contains(u'X', Qt::CaseInsensitive);
                }
                const bool noAnswers = a == 0;
                const bool pac = isType(type, "Point and Click");
                QString note;
                if (answerTextMissing)
                    note = pac ? QStringLiteral(" Answer Areas on the Image;") : QStringLiteral(" Text from Answers;");
                // With a count of 0 the text check above finds nothing to complain about, so the
                // missing answers are reported here.
                if (noAnswers) {
                    if (pac)
                        note = QStringLiteral(" Answer Areas on the Image;");
                    else if (!isType(type, "Essay"))
                        note += QStringLiteral(" Answers; Text from Answers;");
                }
                if (correctMissing)
                    note += isType(type, "Ordering")   ? QStringLiteral(" Correct Answer Order;")
                            : isType(type, "Matching") ? QStringLiteral(" Matching Pair(s);")
                                                       : QStringLiteral(" Correct Answer(s);");
                if (imageMissing)
                    note += QStringLiteral(" Image;");
                const bool incomplete =
                    answerTextMissing || correctMissing || imageMissing || (noAnswers && !isType(type, "Essay"));
                if (incomplete) {
                    g.setCellForeColor(r, 0, kRed);
                    ++result;
                    // goQ shows this text beside the question, and an empty cell hides the field.
                    g.setTextMatrix(r, 27, QStringLiteral("Missing: ") + note);
                } else {
                    g.setCellForeColor(r, 0, GridModel::DefaultColor);
                    g.setTextMatrix(r, 27, QString());
                }
            }
        }
    } catch (const vb::VLError&) {
        // An unexpected error: neither complete nor a count.
        current->setVisible(wasVisible);
        sectionTab.visible = tabsVisible;
        suppressGridEvents = 0;
        return -2;
    }
    current->setVisible(wasVisible);
    sectionTab.visible = tabsVisible;
    if (showWarnings) {
        const QString t = getTypeString();
        if (result == -1) {
            platform::MsgBox(isBank() ? QStringLiteral("There are no questions in this ") + t + QStringLiteral(" at the moment.")
                                      : QStringLiteral("There are no questions in one or more sections of this ") + t +
                                            QStringLiteral(" at the moment."));
        } else if (result > 0) {
            QString text = result == 1 ? QStringLiteral("1 question has not been completed.")
                                       : QString::number(result) + QStringLiteral(" questions have not been completed.");
            text += kLf + kLf;
            if (!isBank())
                text += QStringLiteral("This ") + t +
                        QStringLiteral(" can be saved, but it cannot be set to active until you complete the missing "
                                       "information.") +
                        kLf + kLf;
            text += result == 1 ? QStringLiteral("You can view which question is not complete in the Summary Screen.")
                                : QStringLiteral("You can view which questions are not complete in the Summary Screen.");
            platform::MsgBox(text, vb::vbInformation);
        }
    }
    // The grid is hidden while a single question is being edited; that view is loaded again so
    // that it shows the new missing-information text.
    if (EditorPosition().currentQuestion > 0 && !current->Visible())
        goQ();
    suppressGridEvents = 0;
    return result;
}

// ---- totals ---------------------------------------------------------------------------------------------

float VTSVL_VLModel::computeSectionTotal(int position) const
{
    // Adds up the points without changing the grid: a blank cell counts as the test's default
    // score. With the default at 1, the cells "2" and "" give 3. computeTestTotal writes that
    // default into the cell instead.
    if (!sectionHasQuestions(position))
        return 0;
    GridModel& g = *sectionGrid(position);
    float sum = 0;
    const float def = float(CurrentTest().DefaultScore);
    for (int r = 1; r < g.Rows(); ++r) {
        const QString cell = g.TextMatrix(r, 3);
        sum += cell.trimmed().isEmpty() ? def : float(vb::Val(cell));
    }
    return round2(sum);
}

// Keeps the caption in the model and passes the same text to the toolbar.
void VTSVL_VLModel::setTotalTestScore(float total)
{
    testScoreText = QStringLiteral("Test Score: ") + singleText(total);
    m_seams.setToolText(QStringLiteral("txtTestScore"), testScoreText);
}

void VTSVL_VLModel::setTotalSectionScore(float total)
{
    sectionScoreText = QStringLiteral("Section Score: ") + singleText(total);
    m_seams.setToolText(QStringLiteral("txtSectionScore"), sectionScoreText);
}

// Adds up the points and refreshes the score captions. It also changes the grid: blank points get
// the default score, and column 0 is renumbered. With onlyCurrentSection the test's caption stays
// as it is, and the returned sum is that of the section alone.
float VTSVL_VLModel::computeTestTotal(bool onlyCurrentSection)
{
    const EditorPositionRecord& pos = EditorPosition();
    const int first = onlyCurrentSection ? pos.currentSection : 1;
    const int last = onlyCurrentSection ? pos.currentSection : sectionTab.count();
    float testSum = 0, currentSum = 0;
    const QString def = vb::CStr(CurrentTest().DefaultScore);
    for (int p = first; p <= last; ++p) {
        float sum = 0;
        if (sectionHasQuestions(p)) {
            GridModel& g = *sectionGrid(p);
            for (int r = 1; r < g.Rows(); ++r) {
                if (g.TextMatrix(r, 3).trimmed().isEmpty())
                    g.setTextMatrix(r, 3, def);
                sum += float(vb::Val(g.TextMatrix(r, 3)));
                g.setTextMatrix(r, 0, QString::number(r));
            }
            // The unrounded sum is added, and the test total is rounded once at the end, so
            // rounding differences of the sections do not pile up.
            testSum += sum;
            sum = round2(sum);
            // The renumbering above has removed the ">" that marks the open question, so it is
            // written again.
            if (p == pos.currentSection && pos.currentQuestion > 0 && pos.currentQuestion < g.Rows())
                g.setTextMatrix(pos.currentQuestion, 0, QStringLiteral(">") + QString::number(pos.currentQuestion));
        }
        if (p == pos.currentSection) {
            setTotalSectionScore(sum);
            currentSum = sum;
        }
    }
    testSum = round2(testSum);
    if (onlyCurrentSection)
        return currentSum;
    setTotalTestScore(testSum);
    return testSum;
}

// Spreads a new test total over the questions in proportion to their points and returns the total
// reached. From 4 to 10 the factor is 2.5, so 2 points become 5; a question with 0 points gets the
// default score. If the old total was 0, all get an equal share.
float VTSVL_VLModel::adjustQuestionValueToTotal(float oldTotal, float newTotal)
{
    const EditorPositionRecord& pos = EditorPosition();
    const float factor = oldTotal != 0 ? newTotal / oldTotal : 1.0f;
    // Without questions there is nothing to spread, and the wish is returned as the result.
    if (pos.questionsInAll <= 0)
        return newTotal;
    const QString def = vb::CStr(CurrentTest().DefaultScore);
    bool skipped = false;
    for (int p = 1; p <= sectionTab.count(); ++p) {
        if (!sectionHasQuestions(p))
            continue;
        GridModel& g = *sectionGrid(p);
        for (int r = 1; r < g.Rows(); ++r) {
            // Questions scored per answer keep their points, which come from their answers.
            if (readsTrue(g.TextMatrix(r, 41))) {
                skipped = true;
                continue;
            }
            const double points = vb::Val(g.TextMatrix(r, 3));
            QString text;
            if (oldTotal == 0)
                text = singleText(round2(newTotal / float(pos.questionsInAll)));
            else if (points != 0)
                text = vb::CStr(vb::Round(points * double(factor), 2));
            else
                text = def;
            g.setTextMatrix(r, 3, text);
        }
    }
    float total = computeTestTotal(false);
    // Rounding to two places can miss the target, and the first question of the current section
    // takes up the difference: 10 over 3 questions gives 3.33 each and 9.99 in all, so that one
    // becomes 3.34. If questions were skipped, the gap is theirs and is left open.
    if (total != newTotal && !skipped && sectionHasQuestions(pos.currentSection)) {
        GridModel& g = *sectionGrid(-1);
        const float points = float(vb::Val(g.TextMatrix(1, 3)));
        g.setTextMatrix(1, 3, singleText(round2(points + newTotal - total)));
        total = computeTestTotal(false);
    }
    if (pos.currentQuestion > 0)
        m_seams.setToolText(QStringLiteral("txtQPoints"), sectionGrid(-1)->TextMatrix(pos.currentQuestion, 3));
    return total;
}

// Does the same as adjustQuestionValueToTotal within the current section, so the equal share is
// worked out from that section's rows. Questions worth 1 and 3 raised from 4 to 6 become 1.5 and
// 4.5.
float VTSVL_VLModel::adjustQuestionValueToTotalSection(float oldTotal, float newTotal)
{
    const EditorPositionRecord& pos = EditorPosition();
    if (!sectionHasQuestions(pos.currentSection))
        return newTotal;
    const float factor = oldTotal != 0 ? newTotal / oldTotal : 1.0f;
    const QString def = vb::CStr(CurrentTest().DefaultScore);
    GridModel& g = *sectionGrid(-1);
    bool skipped = false;
    const int n = g.Rows() - 1;
    for (int r = 1; r < g.Rows(); ++r) {
        if (readsTrue(g.TextMatrix(r, 41))) {
            skipped = true;
            continue;
        }
        const double points = vb::Val(g.TextMatrix(r, 3));
        if (oldTotal == 0)
            g.setTextMatrix(r, 3, singleText(round2(newTotal / float(n))));
        else if (points != 0)
            g.setTextMatrix(r, 3, vb::CStr(vb::Round(points * double(factor), 2)));
        else
            g.setTextMatrix(r, 3, def);
    }
    float total = computeSectionTotal(pos.currentSection);
    if (total != newTotal && !skipped) {
        const float points = float(vb::Val(g.TextMatrix(1, 3)));
        g.setTextMatrix(1, 3, singleText(round2(points + newTotal - total)));
        total = computeSectionTotal(pos.currentSection);
    }
    if (pos.currentQuestion > 0)
        m_seams.setToolText(QStringLiteral("txtQPoints"), g.TextMatrix(pos.currentQuestion, 3));
    // Changed points in one section also change the test total, so the captions and the row
    // numbers are brought up to date.
    computeTestTotal(false);
    return total;
}

// ---- the editing surface and its row ------------------------------------------------------------------------

QString VTSVL_VLModel::correctCodeFromMarkers()
{
    // Builds the code for column 15 from the state of the answer controls; applyCorrectCode does
    // the reverse. An empty result means that no answer is chosen, or that the type has no code.
    const QString& t = currentQuestionType;
    const int count = QuestionBuffer().answerCount;
    if (isType(t, "Multiple Choice") || isType(t, "True / False")) {
        const int last = isType(t, "True / False") ? 2 : 10;
        QString code;
        // The result is the zero-based index of the set button, so answer C gives "2". True /
        // False looks at the first two buttons alone.
        for (int i = 0; i < last; ++i)
            if (oAnswer[i].value)
                code = QString::number(i);
        return code;
    }
    if (isType(t, "CheckBoxes")) {
        QString code;
        // The code covers all ten boxes whatever the answer count, so a position in the text
        // always means the same answer.
        for (int i = 0; i < 10; ++i)
            code += Check1[i].value ? u'1' : u'0';
        return code;
    }
    if (isType(t, "Ordering") || isType(t, "Matching")) {
        const bool matching = isType(t, "Matching");
        QString code;
        // One character per answer, one less than the number on its button, or X for a button
        // without a number.
        for (int n = 1; n <= count; ++n) {
            const QString cap = btnAnswer[n - 1].caption;
            if (cap.isEmpty()) {
                code += u'X';
                continue;
            }
            // Both buttons of a matching pair show the same number. Button 3 with caption 2 gets
            // rank 3 and button 4 with caption 2 rank 4; both give the digit 1, so equal digits
            // mark a pair.
            int rank = cap.toInt();
            if (matching)   // the pair number as the button's position
                rank = n % 2 == 1 ? 2 * rank - 1 : 2 * rank;
            code += matching ? QString::number((rank - 1) / 2) : QString::number(rank - 1);
        }
        // Three answers ordered 3, 1, 2 give "201" and, filled up to ten places, "201XXXXXXX".
        while (code.size() < 10)
            code += u'X';
        // Buttons past the answer count are blanked as a side effect, so that no old numbers stay
        // behind after an answer is removed.
        for (int n = count + 1; n <= 10; ++n)
            btnAnswer[n - 1].caption.clear();
        return code;
    }
    if (isType(t, "Fill in the Blanks"))
        return QStringLiteral("X");
    return QString();
}

// Brings the state of the editing controls into the current grid row and marks the row if it
// differs from its loaded form. It does nothing without a current question or while suppressFlush
// is set.
void VTSVL_VLModel::storeQuestionRow()
{
    EditorPositionRecord& pos = EditorPosition();
    if (suppressFlush || pos.currentQuestion <= 0)
        return;
    GridModel& g = *sectionGrid(-1);
    const int r = pos.currentQuestion;
    if (r >= g.Rows())
        return;
    QuestionBufferRecord& buf = QuestionBuffer();
    // A hidden grid means that the single question is being edited, so the controls are up to
    // date. While the grid is shown they may belong to another row and must not be written.
    if (!g.Visible()) {
        const QString code = correctCodeFromMarkers();
        // The answers of this type are image areas held in the buffer, and a drawn area goes into
        // both the stored and the shown column.
        if (isType(currentQuestionType, "Point and Click")) {
            for (int n = 1; n <= 10; ++n) {
                if (!buf.answerAreas[n - 1].isEmpty()) {
                    g.setTextMatrix(r, 28 + n, buf.answerAreas[n - 1]);
                    g.setTextMatrix(r, 4 + n, buf.answerAreas[n - 1]);
                } else {
                    g.setTextMatrix(r, 28 + n, QString());
                }
            }
        }
        g.setTextMatrix(r, 16, QString::number(buf.answerCount));
        g.setTextMatrix(r, 15, code);
        // The marks follow the code just written to column 15, so this comes after it.
        highlightCorrectCells(gridIndexOfSection(-1), r);
    }
    g.setTextMatrix(r, 20, QString::number(buf.mediaId));
    g.setTextMatrix(r, 39, buf.mediaName);
    g.setTextMatrix(r, 59, buf.mediaOptions);
    // Suppression ends at 0 here and not at its former value, so a caller that needs it switches
    // it on after this call, as saveTestEx does.
    suppressGridEvents = 1;
    markRowChanged();
    suppressGridEvents = 0;
}

// Compares the row with the copy goQ made and, at the first difference, colours the type cell and
// enables saving. Column 0 is left out, because it holds the row number and the ">" mark. Undoing
// an edit does not take the mark away.
void VTSVL_VLModel::markRowChanged()
{
    const EditorPositionRecord& pos = EditorPosition();
    if (suppressFlush || pos.currentQuestion <= 0)
        return;
    GridModel& g = *sectionGrid(-1);
    const int r = pos.currentQuestion;
    if (r >= g.Rows())
        return;
    // Letter case counts: a case-only correction is a change.
    for (int c = 1; c < kCols; ++c) {
        if (g.TextMatrix(r, c) != msfgChange.TextMatrix(0, c)) {
            // A type cell that is already red keeps that colour.
            if (g.cellForeColor(r, 1) != kRed)
                g.setCellForeColor(r, 1, kBlue);
            setSave(true);
            return;
        }
    }
}

// Sets the answer controls from the code in column 15 of the current row, the reverse of
// correctCodeFromMarkers. suppressFlush is on meanwhile, so that a half-set state is not written
// back to the row.
void VTSVL_VLModel::applyCorrectCode()
{
    const EditorPositionRecord& pos = EditorPosition();
    GridModel& g = *sectionGrid(-1);
    if (pos.currentQuestion <= 0 || pos.currentQuestion >= g.Rows())
        return;
    suppressFlush = 1;
    const QString code = g.TextMatrix(pos.currentQuestion, 15);
    const QString& t = currentQuestionType;
    if (isType(t, "Multiple Choice") || isType(t, "True / False")) {
        for (AnswerMarker& m : oAnswer)
            m.value = 0;
        // An empty or unreadable code leaves the ten buttons unset.
        bool ok = false;
        const int d = code.trimmed().toInt(&ok);
        if (!code.isEmpty() && ok && d >= 0 && d <= 9)
            oAnswer[d].value = 1;
    } else if (isType(t, "CheckBoxes")) {
        // Places beyond the end of a short code count as unchecked.
        for (int n = 1; n <= 10; ++n)
            Check1[n - 1].value = n <= code.size() && code[n - 1] == u'1';
    } else if (isType(t, "Fill in the Blanks")) {
        for (AnswerMarker& m : btnAnswer)
            m.enabled = false;
    } else if ((isType(t, "Ordering") || isType(t, "Matching")) && !code.isEmpty()) {
        const bool matching = isType(t, "Matching");
        // The set of taken ranks is rebuilt from the code, because nextFreeRank relies on it
        // matching the numbers on the buttons.
        usedRanks.reset();
        for (int n = 1; n <= 10; ++n) {
            const QChar ch = n <= code.size() ? code[n - 1] : QChar(u'X');
            // isDigit also accepts digits of other scripts, so the second test limits the range to
            // the plain 0 to 9 that the subtraction below needs.
            if (!ch.isDigit() || ch.unicode() > u'9') {
                btnAnswer[n - 1].caption.clear();
                continue;
            }
            // For Matching, digit 1 on button 3 shows caption 2 and takes rank 3, while the same
            // digit on button 4 takes rank 4. For Ordering, digit 1 shows 2 and takes rank 2.
            const int d = ch.unicode() - u'0';
            btnAnswer[n - 1].caption = QString::number(d + 1);
            usedRanks.set(matching ? (n % 2 == 1 ? 2 * d + 1 : 2 * d + 2) : d + 1);
        }
    }
    suppressFlush = 0;
}

// Writes the button numbers of an Ordering or Matching question to column 15 of the given grid and
// then reads them back, which also rebuilds the set of taken ranks. Captions 2, 1 and a blank give
// "10XXXXXXXX".
void VTSVL_VLModel::storeOrderCode(int gridIndex)
{
    GridModel& g = *grid(gridIndex);
    const int r = EditorPosition().currentQuestion;
    if (r <= 0 || r >= g.Rows())
        return;
    QString code;
    for (int n = 1; n <= QuestionBuffer().answerCount; ++n) {
        const QString cap = btnAnswer[n - 1].caption;
        code += cap.isEmpty() ? QStringLiteral("X") : QString::number(cap.toInt() - 1);
    }
    while (code.size() < 10)
        code += u'X';
    g.setTextMatrix(r, 15, code);
    applyCorrectCode();
}

// Gives button b, counted from 0, the lowest free rank, and returns the number it then shows. With
// 3 answers and ranks 1 and 2 taken, a click on the button showing 1 moves it to 3 and frees 1.
// The old rank is still marked as taken during the search, so the button cannot get it straight
// back.
int VTSVL_VLModel::nextFreeRank(int b)
{
    const int count = QuestionBuffer().answerCount;
    const bool matching = isType(currentQuestionType, "Matching");
    // In Matching the buttons with an even index form the left side and use the odd ranks, and the
    // right side uses the even ones. With 4 answers the left side has ranks 1 and 3, shown as 1
    // and 2, and the right side 2 and 4, shown the same.
    const bool left = b % 2 == 0;
    int previous = btnAnswer[b].caption.toInt();
    if (matching && previous > 0)
        previous = left ? 2 * previous - 1 : 2 * previous;
    const int start = matching ? (left ? 1 : 2) : 1;
    const int step = matching ? 2 : 1;
    for (int c = start; c <= count; c += step) {
        if (!usedRanks.test(c)) {
            usedRanks.set(c);
            if (previous > 0)
                usedRanks.reset(previous);
            const int caption = matching ? (c + 1) / 2 : c;
            btnAnswer[b].caption = QString::number(caption);
            return caption;
        }
    }
    // With no rank free the button gives up its own and goes blank, so the next click finds that
    // rank again.
    if (previous > 0)
        usedRanks.reset(previous);
    btnAnswer[b].caption.clear();
    return 0;
}

void VTSVL_VLModel::oAnswer_Click(int index)
{
    if (index < 0 || index > 9)
        return;
    // The two columns are separate groups; one choice stands over both.
    for (int i = 0; i < 10; ++i)
        oAnswer[i].value = i == index ? 1 : 0;
    // Run after the buttons are set, because the code for column 15 is worked out from them.
    storeQuestionRow();
    markRowChanged();
}

// Unlike oAnswer_Click, this does not set the value: Check1[index] must already hold its new
// state. suppressMarkerEvents lets code change the boxes without the row being stored.
void VTSVL_VLModel::Check1_Click(int index)
{
    if (suppressMarkerEvents || index < 0 || index > 9)
        return;
    storeQuestionRow();
    markRowChanged();
}

void VTSVL_VLModel::btnAnswer_Click(int index)
{
    if (index < 0 || index > 9)
        return;
    // The new number must be on the button before the row is stored, since the code is read from
    // the captions.
    nextFreeRank(index);
    storeQuestionRow();
    markRowChanged();
}

// Shows the current question: copies its row into the comparison copy, the shared buffer, the
// toolbar and the text box, then has showRowAnswers fill the answers. Edits of the question shown
// before are not stored here, so storeQuestionRow has to run before the position changes.
void VTSVL_VLModel::goQ()
{
    EditorPositionRecord& pos = EditorPosition();
    if (pos.currentQuestion <= 0)
        return;
    GridModel& g = *sectionGrid(-1);
    const int r = pos.currentQuestion;
    if (r >= g.Rows())
        return;
    // This copy is what markRowChanged compares with, so it is taken before anything below touches
    // the row.
    for (int c = 1; c < kCols; ++c)
        msfgChange.setTextMatrix(0, c, g.TextMatrix(r, c));
    m_seams.setToolText(QStringLiteral("txtQPoints"), g.TextMatrix(r, 3));
    m_seams.setToolText(QStringLiteral("txtWrongPoints"), g.TextMatrix(r, 52));
    // Grid events stay suppressed until showRowAnswers ends the suppression as its last step.
    suppressGridEvents = 1;
    g.setRow(r);
    currentQuestionType = g.TextMatrix(r, 1);
    m_seams.setToolCaption(QStringLiteral("QType"), currentQuestionType);
    QuestionBufferRecord& buf = QuestionBuffer();
    buf.answerCount = g.TextMatrix(r, 16).isEmpty() ? 0 : int16_t(wholeNumber(g.TextMatrix(r, 16)));
    buf.mediaId = wholeNumber(g.TextMatrix(r, 20));
    buf.mediaName = g.TextMatrix(r, 39);
    buf.mediaOptions = g.TextMatrix(r, 59);
    m_seams.setToolCaption(QStringLiteral("QNumber"), QStringLiteral("Question %1 of %2 (%3 total) ")
                                                          .arg(r)
                                                          .arg(pos.questionsInSection)
                                                          .arg(pos.questionsInAll));
    m_seams.setToolVisible(QStringLiteral("txtMissingInfo"), !g.TextMatrix(r, 27).isEmpty());
    m_seams.setToolText(QStringLiteral("txtMissingInfo"), g.TextMatrix(r, 27));
    refreshMediaToolbar();
    // Filling the text box is not an edit, so storing on change is off until the text is in place.
    storeQuestionOnChange = 0;
    suppressAnswerEvents = 0;
    const QString rich = g.TextMatrix(r, 26);
    if (modRTF::IsRTF(rich))
        rtbQuestion.setTextRTF(rich);
    else
        rtbQuestion.setText(rich);
    // The shown text is the box's own rich text, so showing it is no change.
    questionTextSnapshot = rtbQuestion.TextRTF();
    // The text box may word the same RTF differently from what was loaded. Its own version goes
    // into the comparison copy and the row alike, so the two agree.
    msfgChange.setTextMatrix(0, 26, questionTextSnapshot);
    storeQuestionOnChange = 1;
    g.setTextMatrix(r, 26, questionTextSnapshot);
    // Taken from the shown answer columns, where an image area stands as plain text;
    // storeQuestionRow writes the areas back from here.
    for (int i = 0; i < 10; ++i)
        buf.answerAreas[i] = g.TextMatrix(r, 5 + i);
    // A topic ID of 0 means that no subject is assigned, so the caption is left empty even if
    // column 4 has text.
    m_seams.setToolCaption(QStringLiteral("txtSubject"), g.TextMatrix(r, 25).trimmed().toLongLong() != 0 ? g.TextMatrix(r, 4) : QString());
    m_seams.setToolEnabled(QStringLiteral("editSubject"), true);
    refreshFeedbackCaption();
    refreshNotesCaption();
    m_seams.setToolText(QStringLiteral("txtRef"), g.TextMatrix(r, 23));
    m_seams.setToolEnabled(QStringLiteral("txtRef"), true);
    m_seams.setToolChecked(QStringLiteral("random"), readsTrue(g.TextMatrix(r, 18)));
    m_seams.setToolChecked(QStringLiteral("partial"), readsTrue(g.TextMatrix(r, 19)));
    m_seams.setToolChecked(QStringLiteral("spec_ans_score"), readsTrue(g.TextMatrix(r, 41)));
    m_seams.setToolChecked(QStringLiteral("ckOmitWrong"), readsTrue(g.TextMatrix(r, 53)));
    enableQuestionOptionsOfType(currentQuestionType);
    // When the answers carry their own points, the fields for the question as a whole do not apply
    // and are disabled.
    const bool perAnswer = readsTrue(g.TextMatrix(r, 41));
    for (const char* t : {"txtQPoints", "txtWrongPoints", "ckOmitWrong"})
        m_seams.setToolEnabled(QString::fromLatin1(t), !perAnswer);
    const QString& t = currentQuestionType;
    // A visible grid is the list view, where the answer controls are hidden. Otherwise the
    // question is being edited, and the tools are set to suit its type.
    if (g.Visible()) {
        for (const char* f : {"FrameRBL", "FrameRBR", "FrameCBL", "FrameCBR", "FrameOL", "FrameOR", "FrameSPECL", "FrameSPECR"})
            frames[QString::fromLatin1(f)].visible = false;
        for (AnswerBox& b : answerBoxes)
            b.visible = false;
        m_seams.setToolEnabled(QStringLiteral("miStandardizeFont"), true);
    } else {
        // Adding answers is allowed first and taken back below for the types whose answers are
        // fixed or are not typed in.
        enableAddAnswerTools(true);
        const bool fitb = isType(t, "Fill in the Blanks");
        m_seams.setToolTooltip(QStringLiteral("addA"), fitb ? QStringLiteral("Add Blank") : QStringLiteral("Add Answer"));
        m_seams.setToolCaption(QStringLiteral("addA"), fitb ? QStringLiteral("Add Blank") : QStringLiteral("Add Answer"));
        for (const char* n : {"clearA", "summary", "editMedia"})
            m_seams.setToolEnabled(QString::fromLatin1(n), true);
        m_seams.setToolEnabled(QStringLiteral("miStandardizeFont"), false);
        m_seams.setToolEnabled(QStringLiteral("mnuRemoveDuplicateQuestions"), false);
        m_seams.setBandEnabled(QStringLiteral("Format"), true);
        if (isType(t, "Multiple Choice") || isType(t, "CheckBoxes") || isType(t, "Ordering") || isType(t, "Matching") ||
            isType(t, "Likert") || isType(t, "Numeric")) {
            m_seams.setToolEnabled(QStringLiteral("mnuRA"), true);
            m_seams.setToolEnabled(QStringLiteral("mnuAA"), true);
        } else if (isType(t, "True / False")) {
            m_seams.setToolEnabled(QStringLiteral("clearA"), false);
            m_seams.setToolEnabled(QStringLiteral("mnuRA"), false);
            enableAddAnswerTools(false);
        } else if (isType(t, "Point and Click") || isType(t, "Essay")) {
            enableAddAnswerTools(false);
            m_seams.setToolEnabled(QStringLiteral("clearA"), false);
        } else if (fitb) {
            m_seams.setToolEnabled(QStringLiteral("addA"), false);
        } else if (isType(t, "Short Answer") && CurrentTest().TestType == 1) {
            enableAddAnswerTools(false);
        }
    }
    showRowAnswers();
}

// Fills the ten answer boxes from the stored text and the points of the current row, provided the
// grid is hidden, then marks the row with ">". It also ends the event suppression that goQ began.
void VTSVL_VLModel::showRowAnswers()
{
    EditorPositionRecord& pos = EditorPosition();
    GridModel& g = *sectionGrid(-1);
    const int r = pos.currentQuestion;
    if (!g.Visible() && r > 0 && r < g.Rows()) {
        // Loading the boxes would otherwise look like typing and trigger their change handling.
        suppressAnswerEvents = 1;
        for (int i = 0; i < 10; ++i) {
            const QString stored = g.TextMatrix(r, 29 + i);
            if (modRTF::IsRTF(stored))
                rtbAnswer[i]->setTextRTF(stored);
            else
                rtbAnswer[i]->setText(stored);
            txtAnsPoints[i] = g.TextMatrix(r, 42 + i);
        }
        suppressAnswerEvents = 0;
        layoutForType();
        // These limits come after layoutForType, so that they have the last word: True / False has
        // fixed answers, and ten is the largest number a question can hold.
        if (isType(currentQuestionType, "True / False"))
            enableAddAnswerTools(false);
        if (QuestionBuffer().answerCount == 10)
            enableAddAnswerTools(false);
        if (m_seams.mediaChooserOpen())
            m_seams.mediaLoadData(QuestionBuffer().mediaId, isType(currentQuestionType, "Point and Click"),
                                  QuestionBuffer().mediaOptions);
        if (questionBoxVisible)
            m_seams.requestFocus(QStringLiteral("rtbQuestion"));
    }
    if (r > 0 && r < g.Rows())
        g.setTextMatrix(r, 0, QStringLiteral(">") + QString::number(r));
    suppressGridEvents = 0;
}

// ---- bank transfer --------------------------------------------------------------------------------------

void VTSVL_VLModel::importFromQuestionBank()
{
    // Appends copies of the chosen bank questions to the current section. They become rows with
    // key 0 and are stored by the next save.
    GridModel& g = *sectionGrid(-1);
    platform::Hourglass busy;
    const QString list = QuestionBuffer().chosenBankIds;
    if (list.isEmpty())
        return;
    // Only whole numbers reach the statement.
    QStringList keys;
    // Each entry is parsed and written out again as a number. One entry that is not a number stops
    // the import before the grid is touched.
    for (const QString& part : list.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const qlonglong n = part.trimmed().toLongLong(&ok);
        if (!ok) {
            platform::MsgBox(QStringLiteral("The questions cannot be imported: the list of chosen questions is not valid."),
                             vb::vbExclamation);
            return;
        }
        keys << QString::number(n);
    }
    CDAC_ADO& db = m_vldb.Database();
    // The closing -1 takes up the comma after the last key: 4 and 7 give IN (4,7,-1). An empty
    // list gives IN (-1), which keeps the statement valid.
    RecordsetPtr rs = db.RunSQLReturnRS(
        QStringLiteral("SELECT * FROM qb_questions WHERE q_id IN (%1-1)").arg(keys.isEmpty() ? QString() : keys.join(u',') + u','),
        0, 1, 3);
    EditorPositionRecord& pos = EditorPosition();
    int count = 0;
    if (!rs->Eof()) {
        suppressGridEvents = 1;
        const int keptRow = g.Row();
        g.setRedraw(false);
        setSave(true);
        // Remembered so that the shading can be redone from the last old row on.
        const int lastBefore = g.Rows() - 1;
        for (; !rs->Eof(); rs->MoveNext()) {
            ++count;
            // In an empty section the blank row 1 is filled first; a row is added only when the
            // section already holds a question.
            if (!g.TextMatrix(1, 0).isEmpty())
                g.AddItem(QString());
            ++pos.questionsInSection;
            ++pos.questionsInAll;
            const int r = g.Rows() - 1;
            g.setTextMatrix(r, 0, QString::number(r));
            // The bank row in the load's layout, then what differs for a row brought in.
            fillRowFromRecord(g, r, *rs, true, isBank() ? CurrentTest().Name : QuestionBuffer().subjectName);
            if (isBank())
                g.setTextMatrix(r, 25, QString::number(CurrentTest().ID));
            // fillRowFromRecord has put the bank's q_id here. It has to go, because the save would
            // take it for the key of a stored question and look for it among the open rows.
            g.setTextMatrix(r, 24, QStringLiteral("0"));
            const int n = wholeNumber(g.TextMatrix(r, 16));
            if (n > m_mostAnswers)
                m_mostAnswers = int16_t(qMin(n, 10));
            highlightCorrectCells(gridIndexOfSection(-1), r);
            g.setCellForeColor(r, 1, kBlue);
        }
        recolourRows(g, lastBefore);
        if (keptRow > 0 && keptRow < g.Rows())
            g.setRow(keptRow);
        g.setRedraw(true);
        suppressGridEvents = 0;
        // Makes the next save check whether the randomization settings still fit.
        structureChanged = 1;
        showAnswerColumns(gridIndexOfSection(-1));
        if (sectionHasQuestions(pos.currentSection)) {
            // A section that was empty had no current question, so the first one becomes current
            // and goQ has something to show.
            if (pos.currentQuestion == 0)
                pos.currentQuestion = 1;
            questionBoxEnabled = true;
            m_seams.setToolEnabled(QStringLiteral("previous"), true);
            m_seams.setToolEnabled(QStringLiteral("next"), true);
            computeTestTotal();
            goQ();
            g.setTextMatrix(pos.currentQuestion, 0, QStringLiteral(">") + QString::number(pos.currentQuestion));
            for (const char* t : {"editSubject", "editFeedback", "editNotes"})
                m_seams.setToolEnabled(QString::fromLatin1(t), true);
        }
    }
    rs->Close();
    platform::MsgBox(QStringLiteral("Imported ") + QString::number(count) +
                         (count == 1 ? QStringLiteral(" question") : QStringLiteral(" questions")) + QStringLiteral("."),
                     vb::vbInformation);
}

// Adds copies of the selected questions to the bank. The grid is only read, so the questions in
// the test keep their keys and remain independent of the copies.
void VTSVL_VLModel::exportToQuestionBank()
{
    GridModel& g = *sectionGrid(-1);
    // A selection can run upwards, so the smaller row comes first; row 0, the header, is raised to
    // 1.
    int first = qMin(g.Row(), g.RowSel()), last = qMax(g.Row(), g.RowSel());
    first = qMax(first, 1);
    last = qMax(last, 1);
    if (!sectionHasQuestions(EditorPosition().currentSection)) {
        platform::MsgBox(QStringLiteral("No questions found to export."), vb::vbInformation);
        return;
    }
    int noSubject = 0;
    // The questions without a subject are counted beforehand, so the user can decline before
    // anything is written.
    for (int r = first; r <= last; ++r)
        if (wholeNumber(g.TextMatrix(r, 25)) == 0)
            ++noSubject;
    if (first == last)
        platform::MsgBox(QStringLiteral("Only the current question will be exported. To export more than one question, select "
                                        "all the questions you wish to export."),
                         vb::vbInformation);
    if (noSubject > 0) {
        const QString q = QString::number(noSubject) + QStringLiteral(" Question") + (noSubject > 1 ? QStringLiteral("s") : QString()) +
                          QStringLiteral(" did not have a subject assigned. Such question(s) will be stored under 'Questions "
                                         "without a Subject'.") +
                          kLf + kLf + QStringLiteral("Do you want to proceed?");
        if (platform::MsgBox(q, vb::vbQuestion | vb::vbYesNo) != vb::vbYes)
            return;
    }
    platform::Hourglass busy;
    CDAC_ADO& db = m_vldb.Database();
    // Questions without a subject go under GENERIC, found or made when not known yet.
    auto genericTopic = [&]() -> int32_t {
        // The session remembers the topic's ID, so the lookup, and the insert if there is no such
        // topic, happen at most once as long as that ID stays set. It is called only for a row
        // that needs it.
        if (Session().genericTopicID != 0)
            return Session().genericTopicID;
        RecordsetPtr found = db.RunSQLReturnRS(QStringLiteral("select topic_id from topics where topic_name = 'GENERIC'"), 0, 1, 1);
        QVariant id = found->Eof() ? QVariant() : found->value(0);
        found->Close();
        if (id.isNull() || id.toInt() == 0) {
            // The condition 1 = 0 opens the table without rows, which is all an insert needs.
            RecordsetPtr t = db.RunSQLReturnRS(QStringLiteral("select * from topics where 1 = 0"), 1, 3, 1);
            t->AddNew();
            db.SetNextInsertID(*t, QStringLiteral("topics"), QStringLiteral("topic_id"));
            t->Fields(QStringLiteral("topic_name")) = QStringLiteral("GENERIC");
            t->Fields(QStringLiteral("parent_topic")) = 0;
            t->Update();
            id = db.RetrieveLastInsertID(*t, QStringLiteral("topics"), QStringLiteral("topic_id"));
            t->Close();
        }
        Session().genericTopicID = id.toInt();
        return Session().genericTopicID;
    };
    RecordsetPtr rs = db.RunSQLReturnRS(QStringLiteral("select * from qb_questions where 1 = 0"), 1, 3, 3);
    ProgressScope progress(m_seams.progress());
    // The divisor for the progress figure must not be 0 for a single row. For rows 3 to 7 it is 4,
    // so row 3 shows 0 and row 7 shows 100.
    const int span = last == first ? 1 : last - first;
    for (int j = first; j <= last; ++j) {
        rs->AddNew();
        db.SetNextInsertID(*rs, QStringLiteral("qb_questions"), QStringLiteral("q_id"));
        progress.show(double(j - first) / span * 100.0);
        auto cell = [&](int c) { return g.TextMatrix(j, c); };
        auto set = [&](const char* col, const QVariant& v) { rs->Fields(QString::fromLatin1(col)) = v; };
        set("q_text", cell(2));
        set("q_textrtf", cell(26));
        set("q_type", cell(1));
        set("q_points", vb::CDbl(cell(3)));
        set("q_number", j);
        set("q_correct", cell(15));
        set("q_random", db.EscapeBoolDB(cell(18)));
        set("q_partial", db.EscapeBoolDB(cell(19)));
        // The bank gets the stored answer text with its formatting, as in saveTestEx.
        for (int a = 0; a < 10; ++a)
            rs->Fields(QStringLiteral("q_answer%1").arg(a + 1)) = cell(29 + a);
        set("pic_id", qlonglong(wholeNumber(cell(20))));
        set("q_numberofanswers", qlonglong(wholeNumber(cell(16))));
        set("q_pictureposition", QStringLiteral("0"));
        set("q_pictureminimized", db.EscapeBoolDB(false));
        set("q_referencetext", cell(23).isEmpty() ? QStringLiteral(" ") : cell(23));
        // The question's own subject is kept; without one it goes under the GENERIC topic.
        const int32_t topic = wholeNumber(cell(25));
        set("topic_id", topic > 0 ? topic : genericTopic());
        // Owner and date only where the schema's bank table has them.
        if (rs->indexOf(QStringLiteral("ta_id")) >= 0)
            set("ta_id", CurrentUser().ID);
        if (rs->indexOf(QStringLiteral("cdate")) >= 0)
            set("cdate", vb::Now());
        set("q_feedback", cell(40));
        set("q_spec_ans_score", db.EscapeBoolDB(cell(41)));
        for (int a = 0; a < 10; ++a)
            rs->Fields(QStringLiteral("q_ans%1_points").arg(a + 1)) = vb::CDbl(cell(42 + a));
        set("q_inc_points", vb::CDbl(cell(52)));
        set("q_count_omit_inc", db.EscapeBoolDB(cell(53)));
        set("fb_label", cell(54));
        set("fb_media_id", qlonglong(wholeNumber(cell(55))));
        set("fb_url", cell(56));
        set("q_notes", cell(58));
        set("media_opts", cell(59));
        rs->Update();
    }
    progress.end();
    const int n = last - first + 1;
    platform::MsgBox(n == 1 ? QStringLiteral("1 question was exported successfully.")
                            : QString::number(n) + QStringLiteral(" questions were exported successfully."),
                     vb::vbInformation);
    rs->Close();
}
