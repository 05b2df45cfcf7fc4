// The editor model's editing commands: navigation, question types and the answer
// area's layout, answers and markers, scoring options, blanks, sections, and the
// order, copies and removal of rows.
#include "MainMenu/EditorRowText.h"
#include "MainMenu/VTSVL_VLModel.h"
#include "common/VLDatabase.h"
#include "common/modRTF.h"
#include "platform/Prompt.h"
#include "platform/VB.h"

#include <algorithm>
#include <cmath>

using editorrows::isType;
using editorrows::lf;
using editorrows::numberIn;
using editorrows::wholeNumber;
using platform::GridModel;

namespace {

// Column 0 holds a row's number, with ">" in front on the open question. ">5" becomes "5", and a
// plain "5" comes back unchanged, so callers need not know whether the row carries the mark.
QString dropMarker(const QString& cell) { return cell.startsWith(u'>') ? cell.mid(1) : cell; }

// The answer of an input box as a whole number, or nothing when empty or not a number.
bool askNumber(const QString& prompt, const QString& title, double* value)
{
    // The number may still have a fraction, because numberIn fills a double. Callers check the
    // range and take the floor themselves. An empty answer leaves *value untouched.
    const QString answer = platform::InputBox(prompt, title).trimmed();
    if (answer.isEmpty())
        return false;
    return numberIn(answer, value);
}

// A colon and ten underscores make 11 characters, so a blank's marker with its letter in front
// takes 12. The selections of 12 characters and the offsets found - 1 and found + 11 in the blank
// routines rest on this length and must change with it.
const QString kBlankTail = QStringLiteral(":__________");

} // namespace

// ---- navigation -----------------------------------------------------------------------------------------

void VTSVL_VLModel::nextQ()
{
    // The mark leaves the old row before currentQuestion moves on, since that field is the only
    // record of where the mark is. At question 5 of 5 the step gives 6, which is past the end and
    // wraps to 1. goQ has no argument, so the position must be set before the call.
    EditorPositionRecord& pos = EditorPosition();
    GridModel& g = *sectionGrid(-1);
    if (pos.currentQuestion > 0 && pos.currentQuestion < g.Rows())
        g.setTextMatrix(pos.currentQuestion, 0, dropMarker(g.TextMatrix(pos.currentQuestion, 0)));
    ++pos.currentQuestion;
    if (pos.currentQuestion > pos.questionsInSection)
        pos.currentQuestion = 1;
    goQ();
}

// The mirror of nextQ: from question 1 the step gives 0, which wraps to the last question of the
// section.
void VTSVL_VLModel::prevQ()
{
    EditorPositionRecord& pos = EditorPosition();
    GridModel& g = *sectionGrid(-1);
    if (pos.currentQuestion > 0 && pos.currentQuestion < g.Rows())
        g.setTextMatrix(pos.currentQuestion, 0, dropMarker(g.TextMatrix(pos.currentQuestion, 0)));
    --pos.currentQuestion;
    if (pos.currentQuestion <= 0)
        pos.currentQuestion = pos.questionsInSection;
    goQ();
}

// Swaps the list for the question in the grid's current row. The header row and a section without
// questions open nothing, and that way out turns the grid events back on and leaves the list in
// view. The mark goes from the old row before currentQuestion takes the new one.
void VTSVL_VLModel::openRow()
{
    suppressGridEvents = 1;
    GridModel& g = *sectionGrid(-1);
    EditorPositionRecord& pos = EditorPosition();
    if (!sectionHasQuestions(pos.currentSection) || g.Row() <= 0) {
        suppressGridEvents = 0;
        return;
    }
    sectionTab.visible = false;
    g.setVisible(false);
    if (pos.currentQuestion > 0 && pos.currentQuestion < g.Rows())
        g.setTextMatrix(pos.currentQuestion, 0, dropMarker(g.TextMatrix(pos.currentQuestion, 0)));
    pos.currentQuestion = g.Row();
    goQ();
}

// Rows() counts the header too, so the usable numbers run from 1 to Rows() - 1, and any other q is
// ignored.
void VTSVL_VLModel::JumpToQuestion(int q)
{
    GridModel& g = *sectionGrid(-1);
    if (q <= 0 || q >= g.Rows())
        return;
    const int16_t before = suppressGridEvents;
    // Events are off while the row is set, so MSFlexGrid1_RowColChange does not handle the same
    // step before openRow does. The former value comes back instead of a plain 0, because the
    // caller may already have had the events off.
    suppressGridEvents = 1;
    g.setRow(q);
    suppressGridEvents = before;
    openRow();
}

// Follows the user's selection in the grid. Nothing happens while the code itself moves the grid,
// on the header row, or on the row that is already open; the last test keeps a repeated event from
// storing and loading the same question again.
void VTSVL_VLModel::MSFlexGrid1_RowColChange()
{
    if (suppressGridEvents)
        return;
    EditorPositionRecord& pos = EditorPosition();
    const bool any = sectionHasQuestions(pos.currentSection);
    for (const char* t : {"cut", "copy", "clear"})
        m_seams.setToolEnabled(QString::fromLatin1(t), any);
    if (!any)
        return;
    GridModel& g = *sectionGrid(-1);
    const int row = g.Row();
    if (row <= 0 || row == pos.currentQuestion)
        return;
    // This must run while currentQuestion still names the row being left. Only then does the mark
    // go from the old row to the new one, and from here on every routine that reads
    // currentQuestion works on the new row.
    storeQuestionRow();
    if (pos.currentQuestion > 0 && pos.currentQuestion < g.Rows())
        g.setTextMatrix(pos.currentQuestion, 0, dropMarker(g.TextMatrix(pos.currentQuestion, 0)));
    pos.currentQuestion = row;
    g.setTextMatrix(row, 0, QStringLiteral(">") + QString::number(row));
    // During the selection of a range Row and RowSel differ: the mark moves along, but the
    // question is not loaded. With a single row both are equal and goQ loads it.
    if (g.Row() == g.RowSel())
        goQ();
}

// lastControl is a name such as "rtbAnswer(3)". Ten characters stand before the index and one
// after it, so for these 12 characters mid(10, 1) gives "3". The bound to 0..9 keeps the array
// access in range even if the text is not a number.
void VTSVL_VLModel::MSFlexGrid1_GotFocus()
{
    // The selection of the rich-text box used last collapses.
    if (lastControl == QLatin1String("rtbQuestion"))
        rtbQuestion.setSelLength(0);
    else if (lastControl.startsWith(QLatin1String("rtbAnswer(")))
        rtbAnswer[qBound(0, lastControl.mid(10, lastControl.size() - 11).toInt(), 9)]->setSelLength(0);
    lastControl = QStringLiteral("MSFlexGrid1");
    m_seams.setToolEnabled(QStringLiteral("removeA"), false);
    m_seams.setToolEnabled(QStringLiteral("cut"), true);
    m_seams.setToolEnabled(QStringLiteral("undo"), false);
    enableFormatBand(false);
}

// The add button, its counterpart for blanks and the menu entry are always switched together here,
// so callers state only whether an answer can be added now.
void VTSVL_VLModel::enableAddAnswerTools(bool on)
{
    for (const char* t : {"addA", "addFITBA", "mnuAA"})
        m_seams.setToolEnabled(QString::fromLatin1(t), on);
}

void VTSVL_VLModel::enableFormatBand(bool on) { m_seams.setBandEnabled(QStringLiteral("Format"), on); }

// The box is disabled so that nobody types into the hint. addQuestionRow enables it again for the
// first question of a section, and sectionTab_Click does so for a section that has questions.
void VTSVL_VLModel::showNewQuestionHint()
{
    rtbQuestion.setTextRTF(rtfNewQuestionText.TextRTF());
    questionBoxEnabled = false;
}

// Brings the editor to the state of a section without questions; deleteQuestion calls it after the
// last question went, and sectionTab_Click for an empty section. The position and the count of the
// section go to 0, but questionsInAll stays, because other sections may still hold questions.
void VTSVL_VLModel::resetEditingSurface()
{
    EditorPositionRecord& pos = EditorPosition();
    pos.questionsInSection = 0;
    pos.currentQuestion = 0;
    // With this flag at 0 questionTextChanged returns at once, so the hint is never stored as the
    // text of a question.
    storeQuestionOnChange = 0;
    showNewQuestionHint();
    storeQuestionOnChange = 1;
    m_seams.uncheckBand(QStringLiteral("MainStrip"));
    m_seams.setToolCaption(QStringLiteral("QType"), QString());
    for (const char* t : {"previous", "next", "addA", "clearA", "editMedia", "summary", "undo", "partial", "spec_ans_score", "random",
                          "spelling", "find", "findNext", "replace", "miStandardizeFont"})
        m_seams.setToolEnabled(QString::fromLatin1(t), false);
    m_seams.setToolVisible(QStringLiteral("addA"), true);
    m_seams.setToolVisible(QStringLiteral("addFITBA"), false);
    m_seams.setToolEnabled(QStringLiteral("mnuRemoveDuplicateQuestions"), true);
    currentQuestionType.clear();
    // Back at 0, the next question that gets an answer counts as having the most so far, and so
    // has the answer columns shown anew.
    m_mostAnswers = 0;
    for (AnswerBox& b : answerBoxes)
        b.visible = false;
    sectionTab.visible = true;
    sectionGrid(-1)->setVisible(true);
    // A search starts over at the first question, since the old position may point to a row that
    // no longer exists.
    FindReplaceState().startRow = 1;
    FindReplaceState().searchPart = 0;
    FindReplaceState().searchPos = -1;
    FindReplaceState().searchRow = 0;
    m_seams.closeMediaChooser();
    // The buffer is shared by all the editing commands. Emptying it keeps the answers, media and
    // subject of the last question from reaching the next one.
    QuestionBufferRecord& buf = QuestionBuffer();
    buf.answerCount = 0;
    buf.subjectId = 0;
    buf.mediaId = 0;
    buf.mediaKind = 0;
    buf.mediaOptions.clear();
    for (QString& a : buf.answerAreas)
        a.clear();
    buf.chosenBankIds.clear();
    buf.subjectName.clear();
    m_seams.setToolCaption(QStringLiteral("QNumber"),
                           QStringLiteral("No Questions (") + QString::number(pos.questionsInAll) + QStringLiteral(" total)"));
    for (const char* t : {"editSubject", "editFeedback", "editNotes", "txtQPoints", "txtWrongPoints", "ckOmitWrong", "txtRef"})
        m_seams.setToolEnabled(QString::fromLatin1(t), false);
    for (const char* t : {"txtRef", "txtWrongPoints", "txtQPoints"})
        m_seams.setToolText(QString::fromLatin1(t), QString());
    m_seams.setToolChecked(QStringLiteral("ckOmitWrong"), false);
    for (const char* t : {"txtSubject", "txtFeedback", "txtNotes"})
        m_seams.setToolCaption(QString::fromLatin1(t), QString());
    m_seams.layoutBars();
}

// Leaves the single question and returns to the list. All the marker and points frames and the
// answer boxes are hidden, because they lie where the grid now appears. Tools that need one open
// question go off, while the removal of duplicates, which works on whole sections, goes on.
void VTSVL_VLModel::showSummaryList()
{
    for (const char* f : {"FrameRBL", "FrameRBR", "FrameCBL", "FrameCBR", "FrameOL", "FrameOR", "FrameSPECL", "FrameSPECR"})
        frames[QString::fromLatin1(f)].visible = false;
    m_seams.closeMediaChooser();
    for (AnswerBox& b : answerBoxes)
        b.visible = false;
    sectionTab.visible = true;
    GridModel& g = *sectionGrid(-1);
    g.setVisible(true);
    enableAddAnswerTools(false);
    for (const char* t : {"addA", "addFITBA", "editMedia", "summary", "clearA"})
        m_seams.setToolEnabled(QString::fromLatin1(t), false);
    m_seams.setToolEnabled(QStringLiteral("mnuRemoveDuplicateQuestions"), true);
    m_seams.setToolEnabled(QStringLiteral("miStandardizeFont"), true);
    // Row 0 is the header and is left alone. On any other row the selection is stretched from
    // column 0 to the last column, so the whole row is highlighted.
    if (g.Row() > 0) {
        g.setCol(0);
        g.setColSel(g.Cols() - 1);
    }
    m_seams.setHelpContextID(2460);
}

// Makes the row for a new question and resets the row, the toolbar and the shared buffer to their
// defaults. setUpQuestion calls it first and then adds what depends on the type. On return
// currentQuestion and currentQuestionType describe the new question, but column 1 is still empty.
void VTSVL_VLModel::addQuestionRow(const QString& type)
{
    GridModel& g = *sectionGrid(-1);
    EditorPositionRecord& pos = EditorPosition();
    QuestionBufferRecord& buf = QuestionBuffer();
    enableAddAnswerTools(false);
    for (const char* t : {"summary", "addFITBA", "addA", "spelling", "editFeedback", "editNotes", "find", "findNext", "replace",
                          "txtQPoints", "txtWrongPoints", "ckOmitWrong", "txtRef", "previous", "next"})
        m_seams.setToolEnabled(QString::fromLatin1(t), true);
    // In a question bank each new question gets the bank itself as its subject, so there the
    // subject cannot be chosen.
    m_seams.setToolEnabled(QStringLiteral("editSubject"), !isBank());
    for (const char* t : {"miStandardizeFont", "mnuRemoveDuplicateQuestions", "mnuRA", "mnuAA"})
        m_seams.setToolEnabled(QString::fromLatin1(t), false);
    const bool fitb = isType(type, "Fill in the Blanks");
    m_seams.setToolTooltip(QStringLiteral("addA"), fitb ? QStringLiteral("Add Blank") : QStringLiteral("Add Answer"));
    m_seams.setToolCaption(QStringLiteral("addA"), fitb ? QStringLiteral("Add Blank") : QStringLiteral("Add Answer"));
    for (const char* t : {"txtSubject", "txtFeedback", "txtNotes"})
        m_seams.setToolCaption(QString::fromLatin1(t), QString());
    m_seams.setToolText(QStringLiteral("txtRef"), QString());
    enableFormatBand(true);
    // An empty section keeps one blank row under the header, so its first question takes row 1 and
    // no row is added. Otherwise the new row goes right after the open question: from question 2
    // of 5 it becomes number 3, and the old 3 to 5 become 4 to 6.
    if (pos.currentQuestion <= 0) {
        pos.currentQuestion = 1;
        questionBoxEnabled = true;
    } else {
        // The open question is stored and loses its mark before currentQuestion is raised;
        // afterwards both calls would hit the new row.
        storeQuestionRow();
        g.setTextMatrix(pos.currentQuestion, 0, dropMarker(g.TextMatrix(pos.currentQuestion, 0)));
        ++pos.currentQuestion;
        g.AddItem(QStringLiteral(" "), pos.currentQuestion);
        recolourRows(g, pos.currentQuestion);
    }
    const int r = pos.currentQuestion;
    currentQuestionType = type;
    for (QString& a : buf.answerAreas)
        a.clear();
    ++pos.questionsInSection;
    ++pos.questionsInAll;
    buf.answerCount = 0;
    sectionTab.visible = false;
    g.setVisible(false);
    // Together with the points written to column 3 below, these loops give each column from 1 to
    // 59 a start value. Text is kept twice: the question plain in 2 and rich in 26, the ten
    // answers plain in 5 to 14 and rich in 29 to 38. Column 15 holds the code of the correct
    // answers, 54 the feedback label and 58 the notes.
    for (int c : {15, 26, 39, 54, 56, 57, 58, 59})
        g.setTextMatrix(r, c, QString());
    // Column 16 is the number of answers, 18 random order, 19 partial credit, 24 the key of the
    // stored row and 25 the subject id. Deletion notes only keys above 0 in deleteList, so a new
    // row that is removed again leaves no trace there.
    for (int c : {16, 18, 19, 20, 24, 25, 55})
        g.setTextMatrix(r, c, QStringLiteral("0"));
    // Column 41 switches scoring per answer, 42 to 51 hold the points of the ten answers, 52 the
    // points for a wrong answer and 53 the choice to omit wrong answers.
    for (int c = 41; c <= 53; ++c)
        g.setTextMatrix(r, c, QStringLiteral("0"));
    for (int c : {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 17, 21, 22, 23, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 40})
        g.setTextMatrix(r, c, QString());
    // A Likert question is scored through its single answers, so its own points start at 0. Every
    // other type starts with the default score of the test.
    const QString points = isType(type, "Likert") ? QStringLiteral("0") : vb::CStr(CurrentTest().DefaultScore);
    m_seams.setToolText(QStringLiteral("txtQPoints"), points);
    g.setTextMatrix(r, 3, points);
    m_seams.setToolText(QStringLiteral("txtWrongPoints"), QStringLiteral("0"));
    // The insertion pushed the rows below down by one, so their numbers are written again. The
    // loop also puts a bare number into row r, which is why the mark follows after it.
    for (int row = r; row < g.Rows(); ++row)
        g.setTextMatrix(row, 0, QString::number(row));
    g.setTextMatrix(r, 0, QStringLiteral(">") + QString::number(r));
    for (int i = 0; i < 10; ++i) {
        rtbAnswer[i]->setText(QString());
        txtAnsPoints[i] = QStringLiteral("0");
    }
    // The code moves the grid's position here, and the flag keeps that from being handled as a
    // selection made by the user.
    suppressGridEvents = 1;
    g.setRow(r);
    g.setCol(1);
    suppressGridEvents = 0;
    // Red in the type column goes to rows that were added, pasted or brought in from another
    // section, the same rows whose key in column 24 is "0".
    g.setCellForeColor(r, 1, kRed);
    m_seams.setToolCaption(QStringLiteral("QNumber"), QStringLiteral("Question %1 of %2 (%3 total) ")
                                                          .arg(r)
                                                          .arg(pos.questionsInSection)
                                                          .arg(pos.questionsInAll));
    m_seams.setToolCaption(QStringLiteral("QType"), type);
    m_seams.setToolCaption(QStringLiteral("mediaName"), QString());
    for (const char* t : {"editMedia", "partial", "random", "spec_ans_score", "ckOmitWrong"})
        m_seams.setToolChecked(QString::fromLatin1(t), false);
    m_seams.requestFocus(QStringLiteral("rtbQuestion"));
    m_seams.setToolEnabled(QStringLiteral("editMedia"), true);
    m_seams.setToolEnabled(QStringLiteral("clearA"), true);
    setSave(true);
    computeTestTotal(false);
    for (int c = 0; c < kCols; ++c)
        msfgChange.setTextMatrix(0, c, QString());
    rtbQuestion.setText(QString());
    rtbQuestion.setSelStart(0);
    rtbQuestion.setSelLength(9999);
    if (m_seams.mediaChooserOpen())
        m_seams.mediaLoadData(0, isType(type, "Point and Click"), QString());
    // For a bank the subject in the buffer is the bank's own id and name, and the row gets the
    // same two values further down. In a test the question starts with subject 0, meaning none.
    buf.subjectId = isBank() ? CurrentTest().ID : 0;
    buf.subjectName = isBank() ? CurrentTest().Name : QString();
    buf.mediaId = 0;
    buf.mediaName.clear();
    buf.mediaOptions.clear();
    enableQuestionOptions(false, false, false);
    structureChanged = 1;
    if (isBank()) {
        m_seams.setToolCaption(QStringLiteral("txtSubject"), CurrentTest().Name);
        g.setTextMatrix(r, 25, QString::number(CurrentTest().ID));
        g.setTextMatrix(r, 4, CurrentTest().Name);
    }
    refreshMediaToolbar();
}

// Shows the rule that the scoring commands follow too: with the grid visible a value goes to every
// selected row, otherwise to the open question only. While isLoading is set nothing is written, so
// filling the toolbar box does not change the row it was filled from.
void VTSVL_VLModel::txtQRefChange(const QString& ref)
{
    if (isLoading)
        return;
    GridModel& g = *sectionGrid(-1);
    const EditorPositionRecord& pos = EditorPosition();
    g.setRedraw(false);
    if (g.Visible()) {
        // Row and RowSel are the two ends of the selection and either may be the smaller one,
        // depending on the direction in which the user dragged. The lower limit of 1 spares the
        // header.
        for (int r = qMax(1, qMin(g.Row(), g.RowSel())); r <= qMax(g.Row(), g.RowSel()) && r < g.Rows(); ++r)
            g.setTextMatrix(r, 23, ref);
    } else if (pos.currentQuestion > 0 && pos.currentQuestion < g.Rows()) {
        g.setTextMatrix(pos.currentQuestion, 23, ref);
    }
    g.setRedraw(true);
    setSave(true);
}

// Groups the section's questions by subject id. The returned names and the two output lists run in
// parallel, one place per subject. Rows with the ids 7, 0, 7 give ids 7, 0 and counts 2, 1; after
// the step at the end they read 0, 7 and 1, 2. The name comes from the first row with that id.
QStringList VTSVL_VLModel::listOfSubjects(QList<int16_t>& counts, QList<int32_t>& ids)
{
    counts.clear();
    ids.clear();
    QStringList names;
    if (!sectionHasQuestions(-1))
        return names;
    GridModel& g = *sectionGrid(-1);
    for (int r = 1; r < g.Rows(); ++r) {
        const int32_t id = wholeNumber(g.TextMatrix(r, 25));
        const int at = int(ids.indexOf(id));
        if (at >= 0) {
            ++counts[at];
        } else {
            names << g.TextMatrix(r, 4);
            counts << 1;
            ids << id;
        }
    }
    // The questions without a subject come first; the subjects keep their order.
    const int none = int(ids.indexOf(0));
    // -1 means that no question lacks a subject, and 0 that this group is already in front, so
    // only a later place needs the move. All three lists must move alike or their places no longer
    // match.
    if (none > 0) {
        names.move(none, 0);
        counts.move(none, 0);
        ids.move(none, 0);
    }
    return names;
}

// The dialog leaves its choice in the shared question buffer instead of returning it. A subject id
// of -1 there means that no subject is to be set, and the rows stay as they are.
void VTSVL_VLModel::setSubject()
{
    m_seams.chooseDialog(QStringLiteral("ShowTopics"));
    QuestionBufferRecord& buf = QuestionBuffer();
    if (buf.subjectId == -1)
        return;
    GridModel& g = *sectionGrid(-1);
    bool changed = false;
    auto write = [&](int r) {
        if (r <= 0 || r >= g.Rows())
            return;
        // Only a different id counts as a change. Choosing the subject that the rows already have
        // rewrites the cells but does not mark the test for saving.
        if (g.TextMatrix(r, 25).trimmed().toLongLong() != buf.subjectId)
            changed = true;
        g.setTextMatrix(r, 25, QString::number(buf.subjectId));
        g.setTextMatrix(r, 4, buf.subjectName);
    };
    if (g.Visible())
        for (int r = qMin(g.Row(), g.RowSel()); r <= qMax(g.Row(), g.RowSel()); ++r)
            write(r);
    else
        write(EditorPosition().currentQuestion);
    m_seams.setToolCaption(QStringLiteral("txtSubject"), buf.subjectName);
    m_seams.layoutBars();
    if (changed) {
        structureChanged = 1;
        setSave(true);
    }
}

// Column 39 supplies the caption, and any number other than 0 in column 20 shows the media button
// as pressed. Without an open question the toolbar is left as it is.
void VTSVL_VLModel::refreshMediaToolbar()
{
    GridModel& g = *sectionGrid(-1);
    const int r = EditorPosition().currentQuestion;
    if (r <= 0 || r >= g.Rows())
        return;
    m_seams.setToolCaption(QStringLiteral("mediaName"), g.TextMatrix(r, 39));
    m_seams.setToolChecked(QStringLiteral("editMedia"), g.TextMatrix(r, 20).trimmed().toLongLong() != 0);
}

void VTSVL_VLModel::refreshNotesCaption()
{
    GridModel& g = *sectionGrid(-1);
    const int r = EditorPosition().currentQuestion;
    if (r <= 0 || r >= g.Rows())
        return;
    QString caption;
    const QString notes = g.TextMatrix(r, 58);
    if (!notes.isEmpty()) {
        // The caption is one line, so line ends become blanks after the cut to 58 characters. The
        // dots follow even when nothing was cut: "See page 4" shows as "See page 4...". A question
        // without notes gets an empty caption.
        caption = plainOf(notes).left(58);
        caption.replace(u'\n', u' ').replace(u'\r', u' ');
        caption += QStringLiteral("...");
    }
    m_seams.setToolCaption(QStringLiteral("txtNotes"), caption);
    m_seams.setToolEnabled(QStringLiteral("editNotes"), true);
}

// Builds one line out of up to two parts, the label and one kind of content. A label "Hint"
// together with the media name "map.png" gives "Label: Hint, Media: map.png". The lambda writes
// the comma only when something already stands before it.
void VTSVL_VLModel::refreshFeedbackCaption()
{
    GridModel& g = *sectionGrid(-1);
    const int r = EditorPosition().currentQuestion;
    if (r <= 0 || r >= g.Rows())
        return;
    QString caption = g.TextMatrix(r, 54).isEmpty() ? QString() : QStringLiteral("Label: ") + g.TextMatrix(r, 54);
    auto append = [&](const QString& part) { caption += (caption.isEmpty() ? QString() : QStringLiteral(", ")) + part; };
    const QString text = g.TextMatrix(r, 40);
    // Text comes first: media or an address is shown only when column 40 is empty. Media in turn
    // comes before the address and needs both a value other than "0" in column 55 and a name in
    // column 57.
    if (text.isEmpty()) {
        if (g.TextMatrix(r, 55) != QLatin1String("0") && !g.TextMatrix(r, 57).isEmpty())
            append(QStringLiteral("Media: ") + g.TextMatrix(r, 57));
        else if (!g.TextMatrix(r, 56).isEmpty())
            append(QStringLiteral("URL: ") + g.TextMatrix(r, 56));
    } else {
        QString head = plainOf(text).left(20);
        head.replace(u'\n', u' ').replace(u'\r', u' ');
        append(QStringLiteral("Text: ") + head + QStringLiteral("..."));
    }
    m_seams.setToolCaption(QStringLiteral("txtFeedback"), caption);
    m_seams.setToolEnabled(QStringLiteral("editFeedback"), true);
}

// Fits menus and toolbar to the kind of test: 1 is a survey, 3 a question bank, and 0 and 2 are
// both handled as tests. Sections, keys and rescoring exist for tests alone. Tools that the type
// cannot use are disabled or hidden, not removed, so a later call with another type brings them
// back.
void VTSVL_VLModel::adaptToolsToTestType(int32_t t)
{
    const bool test = t == 0 || t == 2;
    for (const char* n : {"newQPAC", "newQFITB", "newQNUM"})
        m_seams.setToolEnabled(QString::fromLatin1(n), t != 1);
    for (const char* n : {"previewKey", "printKey"})
        m_seams.setToolEnabled(QString::fromLatin1(n), test);
    for (const char* n : {"txtTestScore", "txtSectionScore", "ckOmitWrong"})
        m_seams.setToolVisible(QString::fromLatin1(n), test);
    for (const char* n : {"txtQPoints", "txtWrongPoints"})
        m_seams.setToolVisible(QString::fromLatin1(n), t != 1);
    // The choices are nested: 1 gives "Survey", 0 and 2 give "Test", and every other value falls
    // through to "Question Bank".
    m_seams.setToolCaption(QStringLiteral("tryTest"), QStringLiteral("&Try the ") + (t == 1 ? QStringLiteral("Survey")
                                                                                          : test ? QStringLiteral("Test")
                                                                                                 : QStringLiteral("Question Bank")));
    for (const char* n : {"export", "printpreview", "pagesetup", "printSpecial", "print"})
        m_seams.setToolEnabled(QString::fromLatin1(n), t != 3);
    m_seams.setToolVisible(QStringLiteral("testProperties"), t != 3);
    for (const char* n : {"mnuNewSection", "mnuMoveSection", "mnuRemoveSection", "mnuSectionProperties"}) {
        m_seams.setToolVisible(QString::fromLatin1(n), test);
        m_seams.setToolEnabled(QString::fromLatin1(n), test);
    }
    for (const char* n : {"activeTest", "activationDates"})
        m_seams.setToolVisible(QString::fromLatin1(n), t != 3);
    m_seams.setToolVisible(QStringLiteral("testRescore"), test);
    if (test) {
        m_seams.setToolCaption(QStringLiteral("mnuTestProperties"), QStringLiteral("&Test Settings"));
        m_seams.setToolCaption(QStringLiteral("testProperties"), QStringLiteral("&Test Properties"));
        m_seams.setToolTooltip(QStringLiteral("activeTest"), QStringLiteral("Permit Testing"));
    } else if (t == 1) {
        m_seams.setToolCaption(QStringLiteral("mnuTestProperties"), QStringLiteral("Survey Se&ttings"));
        m_seams.setToolCaption(QStringLiteral("testProperties"), QStringLiteral("Survey Proper&ties"));
        m_seams.setToolTooltip(QStringLiteral("activeTest"), QStringLiteral("Permit Surveying"));
    } else if (t == 3) {
        m_seams.setToolCaption(QStringLiteral("mnuTestProperties"), QStringLiteral("Question Bank Se&ttings"));
    }
}

// ---- question types and the answer area -------------------------------------------------------------------

bool VTSVL_VLModel::handleSetupTool(const QString& tool)
{
    // The table ties a toolbar name to the type name that is stored in column 1 and compared by
    // isType all over the editor, so the spellings must agree. For any tool that is not listed the
    // method does nothing and returns false, which tells the caller that the command is still to
    // be handled.
    static const QHash<QString, QString> types{{"newQMC", "Multiple Choice"},   {"newQCB", "CheckBoxes"},
                                               {"newQTF", "True / False"},      {"newQSA", "Short Answer"},
                                               {"newQO", "Ordering"},           {"newQMA", "Matching"},
                                               {"newQFITB", "Fill in the Blanks"}, {"newQPAC", "Point and Click"},
                                               {"newQE", "Essay"},              {"newQLK", "Likert"},
                                               {"newQNUM", "Numeric"}};
    auto it = types.constFind(tool);
    if (it == types.constEnd())
        return false;
    setUpQuestion(*it);
    return true;
}

// Whatever the question type allows, all three options stay off in a survey.
void VTSVL_VLModel::enableQuestionOptions(bool partial, bool random, bool perAnswer)
{
    const bool survey = CurrentTest().TestType == 1;
    m_seams.setToolEnabled(QStringLiteral("partial"), partial && !survey);
    m_seams.setToolEnabled(QStringLiteral("random"), random && !survey);
    m_seams.setToolEnabled(QStringLiteral("spec_ans_score"), perAnswer && !survey);
}

namespace {
struct OptionRow {
    const char* type;
    bool partial, random, perAnswer;
};
// One row per question type, with the options in the order partial, random, per answer. Multiple
// Choice, for example, can be shuffled and scored per answer but gives no partial credit. A type
// missing from this table gets none of the three options.
const OptionRow kOptions[] = {{"Multiple Choice", false, true, true},  {"CheckBoxes", true, true, true},
                              {"True / False", false, false, true},    {"Short Answer", false, false, false},
                              {"Numeric", false, false, false},        {"Ordering", true, true, true},
                              {"Matching", true, true, true},          {"Fill in the Blanks", true, false, true},
                              {"Point and Click", false, false, false}, {"Essay", false, false, false},
                              {"Likert", false, true, false}};
const OptionRow* optionsOf(const QString& type)
{
    for (const OptionRow& o : kOptions)
        if (isType(type, o.type))
            return &o;
    return nullptr;
}
} // namespace

void VTSVL_VLModel::enableQuestionOptionsOfType(const QString& type)
{
    if (const OptionRow* o = optionsOf(type))
        enableQuestionOptions(o->partial, o->random, o->perAnswer);
    else
        enableQuestionOptions(false, false, false);
}

// Runs the whole creation of a question: the row first, then the options, the answer area and a
// sample text. The current row may be read only after addQuestionRow, which moves currentQuestion
// to the new row.
void VTSVL_VLModel::setUpQuestion(const QString& type)
{
    addQuestionRow(type);
    enableQuestionOptionsOfType(type);
    GridModel& g = *sectionGrid(-1);
    const int r = EditorPosition().currentQuestion;
    QuestionBufferRecord& buf = QuestionBuffer();
    g.setTextMatrix(r, 1, type);
    const bool answersWithMarkers = isType(type, "Multiple Choice") || isType(type, "CheckBoxes") || isType(type, "Ordering") ||
                                    isType(type, "Matching") || isType(type, "Likert") || isType(type, "Numeric");
    // These two answers are fixed, so they are filled in at once: the count in column 16, the
    // plain texts in 5 and 6 and the rich ones in 29 and 30. Adding answers is switched off
    // because there can be no third.
    if (isType(type, "True / False")) {
        g.setTextMatrix(r, 16, QStringLiteral("2"));
        rtbAnswer[0]->setText(QStringLiteral("True"));
        rtbAnswer[1]->setText(QStringLiteral("False"));
        g.setTextMatrix(r, 5, QStringLiteral("True"));
        g.setTextMatrix(r, 29, QStringLiteral("True"));
        g.setTextMatrix(r, 6, QStringLiteral("False"));
        g.setTextMatrix(r, 30, QStringLiteral("False"));
        buf.answerCount = 2;
        layoutForType();
        enableAddAnswerTools(false);
        // m_mostAnswers is the highest number of answers seen so far. The answer columns are shown
        // anew only when a question exceeds it.
        if (m_mostAnswers < 2) {
            m_mostAnswers = 2;
            showAnswerColumns(gridIndexOfSection(-1));
        }
    } else {
        layoutForType();
        if (answersWithMarkers) {
            m_seams.setToolEnabled(QStringLiteral("mnuRA"), true);
            m_seams.setToolEnabled(QStringLiteral("mnuAA"), true);
        }
        // Likert always scores per answer: column 41 is set and the fields for the points of the
        // whole question are locked, since those points are worked out from the answers.
        if (isType(type, "Likert")) {
            m_seams.setToolChecked(QStringLiteral("spec_ans_score"), true);
            g.setTextMatrix(r, 41, QStringLiteral("1"));
            for (const char* t : {"txtQPoints", "txtWrongPoints", "ckOmitWrong"})
                m_seams.setToolEnabled(QString::fromLatin1(t), false);
        }
        // These questions take no typed answers: Point and Click and Essay in any test, Short
        // Answer only in a survey.
        if ((isType(type, "Short Answer") && CurrentTest().TestType == 1) || isType(type, "Point and Click") || isType(type, "Essay"))
            enableAddAnswerTools(false);
    }
    // Only Essay and Ordering start with a vowel and need "an".
    QString text = (isType(type, "Essay") || isType(type, "Ordering")) ? QStringLiteral("This is an ") : QStringLiteral("This is a ");
    text += type;
    if (isType(type, "Fill in the Blanks"))
        text += QStringLiteral(" question. To add answers, highlight the answer text first, then click on Add Answers.");
    else if (isType(type, "Essay"))
        text += QStringLiteral(" question. You only need the question text.");
    else if (isType(type, "Point and Click"))
        text += QStringLiteral(" question. You must include an image.");
    else
        text += QStringLiteral(" question.");
    rtbQuestion.setText(text);
    // The whole sample text is selected, so the first key the user types replaces it. The calls
    // that follow act on this selection and clear protection and formatting that may be left from
    // the question before, such as that of a blank.
    rtbQuestion.setSelStart(0);
    rtbQuestion.setSelLength(int(rtbQuestion.Text().size()));
    rtbQuestion.setSelProtected(false);
    rtbQuestion.setSelBold(false);
    rtbQuestion.setSelUnderline(false);
    rtbQuestion.setSelColor(0);
    // Stores the text once more after the formatting was cleared, so the rich copy in column 26
    // matches the box.
    questionTextChanged();
}

// Tells which set of controls marks the correct answers: option buttons where one answer is right,
// check boxes where several may be, and buttons with a rank or letter for the ordered types and
// for blanks. The remaining types have no marker beside their answers.
VTSVL_VLModel::Markers VTSVL_VLModel::markersOfType() const
{
    const QString& t = currentQuestionType;
    if (isType(t, "Multiple Choice") || isType(t, "True / False"))
        return Markers::Option;
    if (isType(t, "CheckBoxes"))
        return Markers::Check;
    if (isType(t, "Ordering") || isType(t, "Matching") || isType(t, "Fill in the Blanks"))
        return Markers::Rank;
    return Markers::None;
}

// Works out the size that all the answer boxes of a question share. layoutAnswers and
// relayoutAnswerWidths both start from it, so a full layout and a mere change of width agree.
VTSVL_VLModel::Geometry VTSVL_VLModel::answerBoxGeometry(int count) const
{
    Geometry geo;
    // The boxes stand in two columns, and at least two rows are planned: 1 to 4 answers give 2
    // rows, 5 or 6 give 3, 7 or 8 give 4, and 9 or 10 give 5. A single answer thus takes half the
    // height and not all of it.
    geo.rows = count >= 1 && count <= 4 ? 2 : count <= 6 && count > 0 ? 3 : count <= 8 && count > 0 ? 4 : 5;
    const GridModel& g = *sectionGrid(-1);
    const int r = EditorPosition().currentQuestion;
    const bool perAnswer = r > 0 && r < g.Rows() && readsTrue(g.TextMatrix(r, 41));
    // Scoring per answer needs room for the points boxes, so twice as much is kept free. With an
    // inner width of 10230 a box is 4500 wide normally and 3885 with points.
    geo.width = vb::CLng((sizes.innerWidth - (perAnswer ? 2460 : 1230)) * 0.5);
    if (geo.width <= 0)
        geo.width = 10;
    geo.top = sizes.questionFrameTop + sizes.questionFrameHeight + sizes.vsplitHeight;
    geo.height = sizes.innerHeight - geo.top;
    geo.rowHeight = vb::CLng(double(geo.height) / geo.rows);
    const QString& t = currentQuestionType;
    // These four types hold single-line answers, the same ones for which rtbAnswer_KeyPress
    // refuses the Enter key, so tall boxes would be of no use.
    if ((isType(t, "Fill in the Blanks") || isType(t, "True / False") || isType(t, "Short Answer") || isType(t, "Numeric")) &&
        geo.rowHeight > 600)
        geo.rowHeight = 600;
    if (geo.rowHeight <= 0)
        geo.rowHeight = 60;
    return geo;
}

// Chooses help topic, marker frames and marker kind for the current type, places the frames and
// leaves the boxes to layoutAnswers. currentQuestionType and the buffer's answerCount must be up
// to date before the call.
void VTSVL_VLModel::layoutForType()
{
    static const char* const all[] = {"FrameRBL", "FrameRBR", "FrameCBL", "FrameCBR", "FrameOL", "FrameOR"};
    const QString& t = currentQuestionType;
    int help = 0;
    QStringList shown;
    // The number of boxes normally comes from the buffer. True / False overrides it with 2, and
    // Point and Click and Essay with 0, whatever the buffer says.
    int count = QuestionBuffer().answerCount;
    Markers markers = Markers::Rank;
    if (isType(t, "Multiple Choice")) {
        help = 1251, shown = {"FrameRBL", "FrameRBR"}, markers = Markers::Option;
    } else if (isType(t, "CheckBoxes")) {
        help = 1252, shown = {"FrameCBL", "FrameCBR"}, markers = Markers::Check;
    } else if (isType(t, "True / False")) {
        help = 1253, shown = {"FrameRBL", "FrameRBR"}, markers = Markers::Option, count = 2;
    } else if (isType(t, "Fill in the Blanks")) {
        help = 1254, shown = {"FrameOL", "FrameOR"};
        // For blanks the buttons only show the letters A to J that stand in the question text.
        // They are disabled because the letters follow from the order of the blanks and not from a
        // choice.
        for (int i = 0; i < 10; ++i) {
            btnAnswer[i].caption = QString(QChar(u'A' + i));
            btnAnswer[i].enabled = false;
        }
        usedRanks.reset();
    } else if (isType(t, "Short Answer")) {
        help = 1255;
    } else if (isType(t, "Numeric")) {
        help = 2483;
    } else if (isType(t, "Ordering") || isType(t, "Matching")) {
        help = 1256, shown = {"FrameOL", "FrameOR"};
        usedRanks.reset();
    } else if (isType(t, "Point and Click")) {
        help = 1257, count = 0;
    } else if (isType(t, "Essay")) {
        help = 1258, count = 0;
    } else if (isType(t, "Likert")) {
        help = 2485, markers = Markers::None;
    }
    // An unknown type leaves help at 0 and so keeps the help topic that was set before.
    if (help)
        m_seams.setHelpContextID(help);
    // The frames begin below the question frame and the splitter with a gap of 50.
    // layoutAnswerPoints works out the same value, so marker frames and points frames line up.
    const int F = int(std::lround(sizes.questionFrameTop + sizes.questionFrameHeight + 50 + sizes.vsplitHeight));
    for (const char* f : all) {
        FramePlace& p = frames[QString::fromLatin1(f)];
        p.visible = shown.contains(QString::fromLatin1(f));
        if (!p.visible)
            continue;
        p.top = F;
        p.width = sizes.frameWidth;
        // The last letter of the frame name tells the side: R frames are placed from the right
        // edge, the others at 50 from the left. The right check box frame stands another 50
        // further out.
        const bool right = QByteArray(f).endsWith('R');
        p.left = right ? sizes.innerWidth - p.width : 50;
        if (right && QByteArray(f).startsWith("FrameCB"))
            p.left += 50;
    }
    if (isType(t, "True / False")) {
        frames[QStringLiteral("FrameCBL")].left = 50;
        frames[QStringLiteral("FrameCBR")].left = frames[QStringLiteral("FrameRBR")].left;
    }
    layoutAnswers(count, markers);
}

// Places the first count boxes with their markers and hides the rest of the ten. Afterwards it
// lays out the points boxes and lets applyCorrectCode set the markers, so a caller need not do
// either.
void VTSVL_VLModel::layoutAnswers(int count, Markers markers)
{
    const Geometry geo = answerBoxGeometry(count);
    std::array<AnswerMarker, 10>* arr = markers == Markers::Option ? &oAnswer
                                        : markers == Markers::Check ? &Check1
                                        : markers == Markers::Rank  ? &btnAnswer
                                                                    : nullptr;
    const bool survey = CurrentTest().TestType == 1;
    int k = 0;
    for (int n = 1; n <= count && n <= 10; ++n) {
        AnswerBox& b = answerBoxes[n - 1];
        // k is the row of the pair. Odd n goes to the left half and even n to the right, and k
        // rises after each even n: answers 3 and 4 share row 1, one rowHeight below answers 1 and
        // 2. The two 25s leave a gap of 50 in the middle.
        b.top = geo.top + k * geo.rowHeight;
        b.height = geo.rowHeight - 50;
        b.width = geo.width;
        b.visible = true;
        b.left = n % 2 == 1 ? sizes.innerWidth / 2 - geo.width - 25 : sizes.innerWidth / 2 + 25;
        if (arr) {
            AnswerMarker& m = (*arr)[n - 1];
            // The marker is centred on its row. Unlike the box it is placed without geo.top,
            // because its position counts from the top of the frame it lies in.
            m.top = (geo.rowHeight - sizes.markerHeight) / 2 + k * geo.rowHeight;
            m.visible = true;
            // A survey has no correct answer to mark, and the letters of blanks are mere labels.
            m.enabled = !survey && !isType(currentQuestionType, "Fill in the Blanks");
        }
        if (n % 2 == 0)
            ++k;
    }
    // Clearing the value of a hidden marker must not be handled like a click by the user, so
    // marker events are off for this loop.
    suppressMarkerEvents = 1;
    for (int n = count + 1; n <= 10; ++n) {
        if (arr) {
            AnswerMarker& m = (*arr)[n - 1];
            m.visible = false;
            // Rank buttons carry their state in the caption, so their value is left alone.
            if (markers != Markers::Rank)
                m.value = 0;
        }
        // A box that is not used is both hidden and moved far to the left, out of the visible
        // area.
        answerBoxes[n - 1].visible = false;
        answerBoxes[n - 1].left = -10000;
    }
    suppressMarkerEvents = 0;
    layoutAnswerPoints(count, geo.rowHeight);
    applyCorrectCode();
}

// The points boxes appear only when column 41 of the open row reads as true; otherwise both frames
// are hidden and the boxes keep their last places. txtAnsPoints_Change later looks at these
// visible flags to decide whether a typed value counts.
void VTSVL_VLModel::layoutAnswerPoints(int count, int rowHeight)
{
    GridModel& g = *sectionGrid(-1);
    const int r = EditorPosition().currentQuestion;
    FramePlace& left = frames[QStringLiteral("FrameSPECL")];
    FramePlace& right = frames[QStringLiteral("FrameSPECR")];
    if (r <= 0 || r >= g.Rows() || !readsTrue(g.TextMatrix(r, 41))) {
        left.visible = right.visible = false;
        return;
    }
    const bool matching = isType(currentQuestionType, "Matching");
    left.width = right.width = sizes.pointsFrameWidth;
    left.left = 150 + left.width;
    if (!matching)
        right.left = sizes.controlWidth - 2 * right.width - 150;
    int k = 0;
    for (int n = 1; n <= 10; ++n) {
        AnswerBox& box = pointsBoxes[n - 1];
        // In Matching two neighbouring answers form a pair and only the left one carries points.
        // With four answers the boxes 1 and 3 show, and the right frame stays hidden.
        box.visible = n <= count && !(matching && n % 2 == 0);
        if (n <= count)
            box.top = k * rowHeight + (rowHeight - sizes.pointsBoxHeight) / 2;
        if (n % 2 == 0)
            ++k;
    }
    const int F = int(std::lround(sizes.questionFrameTop + sizes.questionFrameHeight + 50 + sizes.vsplitHeight));
    left.top = right.top = F;
    left.visible = true;
    right.visible = !matching;
}

// Fits the boxes to a new width without touching markers, heights or the correct answers.
// Switching the scoring per answer changes only the width, by 615 for each box, so the full layout
// is not needed there.
void VTSVL_VLModel::relayoutAnswerWidths(int count)
{
    const Geometry geo = answerBoxGeometry(count);
    for (int n = 1; n <= count && n <= 10; ++n) {
        AnswerBox& b = answerBoxes[n - 1];
        b.width = geo.width;
        b.left = n % 2 == 1 ? sizes.innerWidth / 2 - geo.width - 25 : sizes.innerWidth / 2 + 25;
    }
    layoutAnswerPoints(count, geo.rowHeight);
}

// ---- answers --------------------------------------------------------------------------------------------

void VTSVL_VLModel::addAnswerCommand()
{
    // The first click on a question with selectable answers creates four at once, as fewer are
    // seldom of use. Later clicks add one answer, or two for Matching, where answers exist only in
    // pairs. Short Answer, Numeric and blanks get a single answer each time.
    const QString& t = currentQuestionType;
    if (isType(t, "Multiple Choice") || isType(t, "CheckBoxes") || isType(t, "Ordering") || isType(t, "Likert") ||
        isType(t, "Matching")) {
        QuestionBufferRecord& buf = QuestionBuffer();
        if (buf.answerCount == 0) {
            for (int i = 0; i < 4; ++i)
                addOneAnswer();
            if (answerBoxes[0].visible)
                m_seams.requestFocus(QStringLiteral("rtbAnswer(0)"));
            return;
        }
        const int before = buf.answerCount;
        addOneAnswer();
        if (isType(t, "Matching"))
            addOneAnswer();
        if (buf.answerCount > before && isType(t, "Matching")) {
            // With four answers before the click the new pair has the indexes 4 and 5.
            // addOneAnswer left the focus on 5, so it is moved back to the left half of the pair.
            const int first = before;   // the first box of the new pair
            if (answerBoxes[first].visible)
                m_seams.requestFocus(QStringLiteral("rtbAnswer(%1)").arg(first));
        }
        return;
    }
    addOneAnswer();
}

// Stores the row before and after the change: first so that text already typed is in the grid,
// then again with the new count. A blank is not simply appended but cut out of the question text
// by mnuFITBCreateAnswer_Click. Every type ends at ten answers, the number of boxes and of grid
// columns for them.
void VTSVL_VLModel::addOneAnswer()
{
    storeQuestionRow();
    QuestionBufferRecord& buf = QuestionBuffer();
    if (isType(currentQuestionType, "Fill in the Blanks")) {
        mnuFITBCreateAnswer_Click();
    } else if (buf.answerCount < 10) {
        ++buf.answerCount;
        if (buf.answerCount > m_mostAnswers) {
            m_mostAnswers = buf.answerCount;
            showAnswerColumns(gridIndexOfSection(-1));
        }
        layoutAnswers(buf.answerCount, markersOfType() == Markers::Rank && isType(currentQuestionType, "Fill in the Blanks")
                                           ? Markers::Rank
                                           : markersOfType());
        GridModel& g = *sectionGrid(-1);
        g.setTextMatrix(EditorPosition().currentQuestion, 16, QString::number(buf.answerCount));
        // A new ordered answer starts without a rank; a caption left from an answer removed
        // earlier would otherwise show up again.
        if (isType(currentQuestionType, "Ordering") || isType(currentQuestionType, "Matching"))
            btnAnswer[buf.answerCount - 1].caption.clear();
    }
    // At ten the add tools go off. removeAnswer turns them on again for the types whose answers
    // can be removed one by one.
    if (buf.answerCount == 10)
        enableAddAnswerTools(false);
    storeQuestionRow();
    if (buf.answerCount > 0 && answerBoxes[buf.answerCount - 1].visible)
        m_seams.requestFocus(QStringLiteral("rtbAnswer(%1)").arg(buf.answerCount - 1));
    setSave(true);
}

// Takes answer i out of the row together with its rank. It changes only the cells, the captions
// and the count; the caller stores the order code and redraws. For Matching it is called twice,
// once for each half of the pair.
void VTSVL_VLModel::removeOrderedAnswer(int i)
{
    GridModel& g = *sectionGrid(-1);
    const int r = EditorPosition().currentQuestion;
    QuestionBufferRecord& buf = QuestionBuffer();
    // An answer without a rank has an empty caption, which reads as 0, and then no other rank
    // needs to change.
    const int removed = btnAnswer[i].caption.toInt();
    --buf.answerCount;
    // Rich text, plain text, points and rank each move up one place. j ends at 8 because 30 + j is
    // then 38, the last rich answer column; the tenth place is cleared after the loop.
    for (int j = i; j < 9; ++j) {
        g.setTextMatrix(r, 29 + j, g.TextMatrix(r, 30 + j));
        g.setTextMatrix(r, 5 + j, g.TextMatrix(r, 6 + j));
        g.setTextMatrix(r, 42 + j, g.TextMatrix(r, 43 + j));
        btnAnswer[j].caption = btnAnswer[j + 1].caption;
    }
    g.setTextMatrix(r, 38, QString());
    g.setTextMatrix(r, 14, QString());
    g.setTextMatrix(r, 51, QStringLiteral("0"));
    btnAnswer[9].caption.clear();
    if (removed > 0)
        for (AnswerMarker& m : btnAnswer) {
            // Closes the gap in the ranking. With the ranks 2, 1, 3 and the second answer removed,
            // 2 and 3 are left and become 1 and 2.
            const int v = m.caption.toInt();
            if (v > removed)
                m.caption = QString::number(v - 1);
        }
}

// Removes the answer whose box had the focus last, which lastControl names; if another control was
// last, nothing happens. Each type closes the gap in its own way, and the common end clears the
// markers beyond the new count, stores the row and shows it again.
void VTSVL_VLModel::removeAnswer()
{
    if (!lastControl.startsWith(QLatin1String("rtbAnswer(")))
        return;
    const int i = lastControl.mid(10, lastControl.size() - 11).toInt();
    if (i < 0 || i > 9)
        return;
    GridModel& g = *sectionGrid(-1);
    const int r = EditorPosition().currentQuestion;
    if (r <= 0 || r >= g.Rows())
        return;
    QuestionBufferRecord& buf = QuestionBuffer();
    const QString& t = currentQuestionType;
    if (isType(t, "Multiple Choice") || isType(t, "CheckBoxes") || isType(t, "Short Answer") || isType(t, "Likert") ||
        isType(t, "Numeric")) {
        if (i >= buf.answerCount)
            return;
        --buf.answerCount;
        for (int j = i; j < 9; ++j) {
            // The three groups of columns move up together so that each answer keeps its plain
            // text, rich text and points. The markers of Multiple Choice and CheckBoxes must move
            // too, or the mark of correctness would pass to the next answer.
            g.setTextMatrix(r, 29 + j, g.TextMatrix(r, 30 + j));
            g.setTextMatrix(r, 5 + j, g.TextMatrix(r, 6 + j));
            g.setTextMatrix(r, 42 + j, g.TextMatrix(r, 43 + j));
            if (isType(t, "Multiple Choice"))
                oAnswer[j].value = oAnswer[j + 1].value;
            if (isType(t, "CheckBoxes"))
                Check1[j].value = Check1[j + 1].value;
        }
        if (isType(t, "Multiple Choice"))
            oAnswer[9].value = 0;
        if (isType(t, "CheckBoxes"))
            Check1[9].value = 0;
        g.setTextMatrix(r, 38, QString());
        g.setTextMatrix(r, 14, QString());
        g.setTextMatrix(r, 51, QStringLiteral("0"));
        enableAddAnswerTools(true);
    } else if (isType(t, "True / False") || isType(t, "Point and Click")) {
        enableAddAnswerTools(true);
    } else if (isType(t, "Fill in the Blanks")) {
        removeBlank(i);
    } else if (isType(t, "Ordering")) {
        removeOrderedAnswer(i);
        storeOrderCode(gridIndexOfSection(-1));
        highlightCorrectCells(gridIndexOfSection(-1), r);
        enableAddAnswerTools(true);
    } else if (isType(t, "Matching")) {
        // Either half of a pair removes both: index 3 gives left slot 2, and the slots 2 and 3 go.
        const int leftSlot = i % 2 == 0 ? i : i - 1;
        // In Matching a left and a right answer share the same rank, but removeOrderedAnswer needs
        // each rank to be unique. So rank p becomes 2p - 1 on the left and 2p on the right.
        // Captions 1, 2, 2, 1 turn into 1, 4, 3, 2; removing the second pair leaves 1 and 2, and
        // halving them below gives 1 and 1, a proper pair again.
        for (int n = 0; n < 10; ++n)
            if (!btnAnswer[n].caption.isEmpty()) {
                const int p = btnAnswer[n].caption.toInt();
                btnAnswer[n].caption = QString::number(n % 2 == 0 ? 2 * p - 1 : 2 * p);
            }
        // The right half goes first, because its removal does not shift the left one. The test
        // covers a left answer that has no partner.
        if (leftSlot + 1 < buf.answerCount)
            removeOrderedAnswer(leftSlot + 1);
        removeOrderedAnswer(leftSlot);
        for (AnswerMarker& m : btnAnswer)
            if (!m.caption.isEmpty())
                m.caption = QString::number((m.caption.toInt() + 1) / 2);
        storeOrderCode(gridIndexOfSection(-1));
        highlightCorrectCells(gridIndexOfSection(-1), r);
        enableAddAnswerTools(true);
    }
    // Markers past the last answer are cleared so that they cannot count as correct when an answer
    // is added there later.
    for (int n = qMax(0, int(buf.answerCount)); n < 10; ++n) {
        oAnswer[n].value = 0;
        Check1[n].value = 0;
    }
    storeQuestionRow();
    showRowAnswers();
    // The points moved only in the grid, so the boxes are filled from it again. The call after
    // this works out the points of the question anew from the answers that remain.
    for (int n = 0; n < 10; ++n)
        txtAnsPoints[n] = g.TextMatrix(r, 42 + n);
    txtAnsPoints_Change(0);
}

// Empties the answers after a question whose preselected button is No. What is cleared depends on
// the type: the markers, then the code in column 15, then the boxes, and at the end both text
// copies of all ten answers. In a blanks question the answers return to the question text.
void VTSVL_VLModel::clearAnswers()
{
    QuestionBufferRecord& buf = QuestionBuffer();
    if (buf.answerCount == 0)
        return;
    if (platform::MsgBox(QStringLiteral("Are you sure you want to clear all answers?"),
                         vb::vbYesNo | vb::vbExclamation | vb::vbDefaultButton2) != vb::vbYes)
        return;
    GridModel& g = *sectionGrid(-1);
    const int r = EditorPosition().currentQuestion;
    const QString& t = currentQuestionType;
    // The code stays empty for most types. CheckBoxes needs one digit per possible answer, so ten
    // zeros mean that none is ticked.
    QString code;
    if (isType(t, "Multiple Choice") || isType(t, "Likert") || isType(t, "True / False")) {
        for (AnswerMarker& m : oAnswer)
            m.value = 0;
    } else if (isType(t, "CheckBoxes")) {
        for (AnswerMarker& m : Check1)
            m.value = 0;
        code = QStringLiteral("0000000000");
    } else if (isType(t, "Ordering") || isType(t, "Matching")) {
        for (AnswerMarker& m : btnAnswer)
            m.caption.clear();
    }
    g.setTextMatrix(r, 15, code);
    highlightCorrectCells(gridIndexOfSection(-1), r);
    if (isType(t, "CheckBoxes") || isType(t, "Multiple Choice") || isType(t, "Ordering") || isType(t, "Matching") ||
        isType(t, "Short Answer") || isType(t, "Likert") || isType(t, "Numeric")) {
        buf.answerCount = 0;
        for (auto& box : rtbAnswer)
            box->setText(QString());
        layoutAnswers(0, markersOfType());
    } else if (isType(t, "Fill in the Blanks")) {
        // After each removal the blanks left over are lettered anew, so the next one to go is
        // always A at index 0. If the count does not fall, the marker was not found, and setting
        // it to 0 ends the loop.
        while (buf.answerCount > 0) {
            const int before = buf.answerCount;
            lastControl = QStringLiteral("rtbAnswer(0)");
            removeBlank(0);
            if (buf.answerCount == before)   // the marker is gone from the text
                buf.answerCount = 0;
        }
        layoutAnswers(0, Markers::Rank);
    } else if (isType(t, "True / False")) {
        // Two answers stay; the boxes are emptied like the row, so both agree.
        rtbAnswer[0]->setText(QString());
        rtbAnswer[1]->setText(QString());
        layoutAnswers(2, Markers::Option);
    }
    for (int c = 0; c < 10; ++c) {
        g.setTextMatrix(r, 29 + c, QString());
        g.setTextMatrix(r, 5 + c, QString());
    }
    setSave(true);
}

// Copies a changed answer box to the row. The event also comes when only the caret moves; the
// comparison with the stored rich text then returns before the row is marked as changed. Plain and
// rich copy are written together so that they cannot drift apart.
void VTSVL_VLModel::rtbAnswer_SelChange(int i)
{
    if (suppressAnswerEvents || i < 0 || i > 9)
        return;
    GridModel& g = *sectionGrid(-1);
    const int r = EditorPosition().currentQuestion;
    if (r <= 0 || r >= g.Rows())
        return;
    if (answerBoxes[i].visible) {
        const QString rich = rtbAnswer[i]->TextRTF();
        // Letter case counts: a case-only correction reaches the row.
        if (rich == g.TextMatrix(r, 29 + i))
            return;
        g.setTextMatrix(r, 5 + i, rtbAnswer[i]->Text());
        g.setTextMatrix(r, 29 + i, rich);
    }
    markRowChanged();
}

// Returns whether the key may go through. Only Enter, code 13, is ever held back, and only for the
// four types whose answers are single lines.
bool VTSVL_VLModel::rtbAnswer_KeyPress(int, int keyAscii)
{
    if (keyAscii != 13)
        return true;
    const QString& t = currentQuestionType;
    if (isType(t, "Fill in the Blanks") || isType(t, "Numeric") || isType(t, "Short Answer") || isType(t, "True / False")) {
        QString text = QStringLiteral("This question type does not support answer choices containing multiple lines.");
        if (isType(t, "Numeric") || isType(t, "Short Answer"))
            text += lf() + lf() +
                    QStringLiteral("If you would like to add additional answers, please select the Add Answer option under the "
                                   "Question Settings menu.");
        platform::MsgBox(text, vb::vbInformation);
        return false;
    }
    return true;
}

// lastControl is set even while focus events are suppressed, because removeAnswer and the
// formatting of the box depend on it. The whole text is selected, so typing replaces the answer.
void VTSVL_VLModel::rtbAnswer_GotFocus(int i)
{
    lastControl = QStringLiteral("rtbAnswer(%1)").arg(i);
    if (suppressFocusEvents)
        return;
    const bool removable = !isType(currentQuestionType, "True / False") && !isType(currentQuestionType, "Point and Click");
    m_seams.setToolEnabled(QStringLiteral("removeA"), removable);
    m_seams.setToolEnabled(QStringLiteral("undo"), false);
    enableFormatBand(true);
    rtbAnswer[i]->setSelStart(0);
    rtbAnswer[i]->setSelLength(int(rtbAnswer[i]->Text().size()));
}

// Toggles the mark of answer i by command and ends in the same handlers as a click. Indexes
// outside 0 to 9 are ignored, as are types without markers.
void VTSVL_VLModel::toggleMarker(int i)
{
    if (i < 0 || i > 9)
        return;
    const QString& t = currentQuestionType;
    if (isType(t, "Multiple Choice") || isType(t, "True / False")) {
        // An option button cannot be switched off by clicking it, so a chosen one is cleared here
        // directly and the row stored. One that is not chosen takes the normal way through the
        // click handler.
        if (oAnswer[i].value) {
            oAnswer[i].value = 0;
            storeQuestionRow();
            markRowChanged();
        } else {
            oAnswer_Click(i);
        }
    } else if (isType(t, "CheckBoxes")) {
        // The value is turned first and the handler called after it, as with a real click, where
        // the box has already changed when the event arrives.
        Check1[i].value = Check1[i].value ? 0 : 1;
        Check1_Click(i);
    } else if (isType(t, "Ordering") || isType(t, "Matching")) {
        btnAnswer_Click(i);
    }
}

// ---- scoring options ------------------------------------------------------------------------------------

namespace {
// Calls f for each selected row, whichever end of the selection is the lower: Row 5 and RowSel 3
// give 3, 4 and 5. The header is left out and the end is held to the last row, so f may use its
// row without a check of its own.
template <typename F> void forSelectedRows(GridModel& g, F f)
{
    for (int r = qMax(1, qMin(g.Row(), g.RowSel())); r <= qMax(g.Row(), g.RowSel()) && r < g.Rows(); ++r)
        f(r);
}
bool typeIn(const QString& t, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (isType(t, n))
            return true;
    return false;
}
// Switches are written as words here, while column 41 may also hold "1" or "0", so readers of that
// column go through readsTrue and do not compare text.
QString trueFalse(bool v) { return v ? QStringLiteral("True") : QStringLiteral("False"); }
} // namespace

// Turns the button and writes the new state, not the opposite of each row's own, so a mixed
// selection ends up uniform. In the list only rows of the named types are changed; the others keep
// their value.
void VTSVL_VLModel::setRandom()
{
    const bool v = !m_seams.toolChecked(QStringLiteral("random"));
    m_seams.setToolChecked(QStringLiteral("random"), v);
    GridModel& g = *sectionGrid(-1);
    if (g.Visible())
        forSelectedRows(g, [&](int r) {
            if (typeIn(g.TextMatrix(r, 1), {"Multiple Choice", "CheckBoxes", "Ordering"}))
                g.setTextMatrix(r, 18, trueFalse(v));
        });
    else if (EditorPosition().currentQuestion > 0)
        g.setTextMatrix(EditorPosition().currentQuestion, 18, trueFalse(v));
    setSave(true);
}

// Partial credit and scoring per answer exclude each other, so a click here turns the other one
// off through setSpecAnsScore(true). force means "switch off" in place of "toggle", and a forced
// call does not call back, which keeps the two from calling each other without end.
void VTSVL_VLModel::setPartial(bool force)
{
    const bool v = force ? false : !m_seams.toolChecked(QStringLiteral("partial"));
    m_seams.setToolChecked(QStringLiteral("partial"), v);
    GridModel& g = *sectionGrid(-1);
    if (g.Visible())
        forSelectedRows(g, [&](int r) {
            if (typeIn(g.TextMatrix(r, 1), {"CheckBoxes", "Ordering", "Fill in the Blanks"}))
                g.setTextMatrix(r, 19, trueFalse(v));
        });
    else if (EditorPosition().currentQuestion > 0)
        g.setTextMatrix(EditorPosition().currentQuestion, 19, trueFalse(v));
    if (!force)
        setSpecAnsScore(true);
    setSave(true);
}

// The counterpart of setPartial with the same meaning of force. Switching it on also resets all
// points to 0, because the score of the question is from then on worked out from the single
// answers.
void VTSVL_VLModel::setSpecAnsScore(bool force)
{
    const bool v = force ? false : !m_seams.toolChecked(QStringLiteral("spec_ans_score"));
    m_seams.setToolChecked(QStringLiteral("spec_ans_score"), v);
    GridModel& g = *sectionGrid(-1);
    const int cur = EditorPosition().currentQuestion;
    if (g.Visible()) {
        forSelectedRows(g, [&](int r) {
            if (typeIn(g.TextMatrix(r, 1), {"CheckBoxes", "Ordering", "Matching", "Fill in the Blanks", "Multiple Choice", "Likert"}))
                g.setTextMatrix(r, 41, trueFalse(v));
        });
    } else if (cur > 0 && cur < g.Rows()) {
        // Column 41 must be written before the widths are set: answerBoxGeometry reads it to
        // decide how much room the points boxes need.
        g.setTextMatrix(cur, 41, v ? QStringLiteral("1") : QStringLiteral("0"));
        if (!v)
            frames[QStringLiteral("FrameSPECL")].visible = frames[QStringLiteral("FrameSPECR")].visible = false;
        relayoutAnswerWidths(QuestionBuffer().answerCount);
    }
    // The points of the whole question can be typed only while the answers have no points of their
    // own.
    for (const char* t : {"txtQPoints", "txtWrongPoints", "ckOmitWrong"})
        m_seams.setToolEnabled(QString::fromLatin1(t), !v);
    if (v) {
        // The old points of the answers are cleared in the open row and in the boxes alike, so
        // both begin at 0.
        if (cur > 0 && cur < g.Rows())
            for (int c = 42; c <= 51; ++c)
                g.setTextMatrix(cur, c, QStringLiteral("0"));
        for (QString& p : txtAnsPoints)
            p = QStringLiteral("0");
        m_seams.setToolText(QStringLiteral("txtQPoints"), QStringLiteral("0"));
        m_seams.setToolText(QStringLiteral("txtWrongPoints"), QStringLiteral("0"));
        // Column 41 already reads true at this point, and rows in that state refuse ordinary
        // changes of points; the second argument asks for the change all the same.
        txtPointsChange(QStringLiteral("0"), true);
        txtWrongPointsChange(QStringLiteral("0"), true);
        setOmitWrong(true);
        m_seams.layoutBars();
    }
    if (!force)
        setPartial(true);
    setSave(true);
}

// As in setPartial, force switches off and a plain call toggles the button. A section without
// questions has no row to write to, so the call ends before the button changes.
void VTSVL_VLModel::setOmitWrong(bool force)
{
    if (!sectionHasQuestions(-1))
        return;
    const bool v = force ? false : !m_seams.toolChecked(QStringLiteral("ckOmitWrong"));
    m_seams.setToolChecked(QStringLiteral("ckOmitWrong"), v);
    GridModel& g = *sectionGrid(-1);
    auto apply = [&](int r) {
        if (v) {
            if (!g.Visible() || !readsTrue(g.TextMatrix(r, 41)))
                g.setTextMatrix(r, 53, QStringLiteral("True"));
        } else if (g.Visible() || !readsTrue(g.TextMatrix(r, 41))) {
            g.setTextMatrix(r, 53, QStringLiteral("False"));
        }
    };
    if (g.Visible())
        forSelectedRows(g, apply);
    else if (EditorPosition().currentQuestion > 0)
        apply(EditorPosition().currentQuestion);
    setSave(true);
}

// Writes the points to column 3 or, for a wrong answer, to column 52. Text that is not a number
// changes no row, so a half-typed "-" does no harm. Rows scored per answer are skipped unless
// force is set, because their points come from the answers.
void VTSVL_VLModel::updateQPoints(const QString& pts, bool isPoints, bool force)
{
    if (isLoading)
        return;
    const int c = isPoints ? 3 : 52;
    double value = 0;
    if (numberIn(pts, &value)) {
        GridModel& g = *sectionGrid(-1);
        g.setRedraw(false);
        auto write = [&](int r) {
            if (force || !readsTrue(g.TextMatrix(r, 41)))
                g.setTextMatrix(r, c, pts);
        };
        if (g.Visible())
            forSelectedRows(g, write);
        else if (EditorPosition().currentQuestion > 0 && EditorPosition().currentQuestion < g.Rows())
            write(EditorPosition().currentQuestion);
        // Only the points for a right answer enter the total, so a change of the wrong-answer
        // points needs no new sum.
        if (isPoints)
            computeTestTotal(false);
        g.setRedraw(true);
    }
    setSave(true);
}

// Stores the points of one answer and works out from all of them the points of the question. If
// the points boxes are hidden, nothing typed can be meant; a row scored per answer then gets 0
// points.
void VTSVL_VLModel::txtAnsPoints_Change(int i)
{
    if (suppressAnswerEvents || i < 0 || i > 9)
        return;
    GridModel& g = *sectionGrid(-1);
    const int r = EditorPosition().currentQuestion;
    if (r <= 0 || r >= g.Rows())
        return;
    const bool visible = pointsBoxes[i].visible && frames.value(QStringLiteral("FrameSPECL")).visible;
    if (!visible) {
        if (readsTrue(g.TextMatrix(r, 41))) {
            m_seams.setToolText(QStringLiteral("txtQPoints"), QStringLiteral("0"));
            txtPointsChange(QStringLiteral("0"), true);
        }
        return;
    }
    double v = 0;
    if (!numberIn(txtAnsPoints[i], &v))
        v = 0;
    g.setTextMatrix(r, 42 + i, vb::CStr(v));
    // Only one answer can be chosen in these two types, so the best single answer is the most a
    // taker can reach. With the points 2, -1 and 3 Multiple Choice gives 3, while CheckBoxes adds
    // up the positive ones to 5.
    const bool largest = typeIn(currentQuestionType, {"Multiple Choice", "Likert"});
    double total = 0;
    for (int n = 1; n <= QuestionBuffer().answerCount; ++n) {
        double a = 0;
        if (n - 1 == i)
            a = v;
        else if (!numberIn(txtAnsPoints[n - 1], &a))
            a = 0;
        if (a <= 0)
            continue;
        total = largest ? std::max(total, a) : total + a;
    }
    const QString text = vb::CStr(std::max(0.0, total));
    m_seams.setToolText(QStringLiteral("txtQPoints"), text);
    txtPointsChange(text, true);
    m_seams.layoutBars();
}

// While the user types, text that is not a number counts as 0 but stays in the box. Only on
// leaving the box is it replaced by "0", so typing is never disturbed.
void VTSVL_VLModel::txtAnsPoints_LostFocus(int i)
{
    double v = 0;
    if (i >= 0 && i < 10 && !numberIn(txtAnsPoints[i], &v))
        txtAnsPoints[i] = QStringLiteral("0");
}

// Keeps both copies of the question text, rich in 26 and plain in 2, in step with the box. It does
// nothing while storeQuestionOnChange is 0 or no question is open.
void VTSVL_VLModel::questionTextChanged()
{
    if (!storeQuestionOnChange)
        return;
    GridModel& g = *sectionGrid(-1);
    const int r = EditorPosition().currentQuestion;
    if (r <= 0 || r >= g.Rows())
        return;
    g.setTextMatrix(r, 26, rtbQuestion.TextRTF());
    g.setTextMatrix(r, 2, rtbQuestion.Text());
    markRowChanged();
}

// ---- blanks ---------------------------------------------------------------------------------------------

void VTSVL_VLModel::mnuFITBCreateAnswer_Click()
{
    // Turns the selected words of the question into a blank: they move to the next answer box, and
    // a lettered marker takes their place. The conditions are checked before anything changes, so
    // a refused selection leaves text and row as they were.
    if (rtbQuestion.SelLength() == 0) {
        platform::MsgBox(QStringLiteral("Highlight the text you want to make into an answer."), vb::vbInformation);
        return;
    }
    const QVariant prot = rtbQuestion.SelProtected();
    // The markers are protected text. A selection that is protected, or whose state reads as Null,
    // is refused, so no blank can be made out of an existing one. A selection of spaces alone is
    // refused too.
    if (prot.isNull() || prot.toBool() || rtbQuestion.SelText().trimmed().isEmpty())
        return;
    const QString sel = rtbQuestion.SelText();
    if (sel.contains(u'\n') || sel.contains(u'\r')) {
        platform::MsgBox(QStringLiteral("You cannot include end-of-lines in a blank. Reselect the answer text."), vb::vbInformation);
        return;
    }
    GridModel& g = *sectionGrid(-1);
    const int r = EditorPosition().currentQuestion;
    QuestionBufferRecord& buf = QuestionBuffer();
    questionBoxVisible = false;
    suppressBlankTools = 1;
    if (buf.answerCount < 10) {
        // The letter follows from the count: with two blanks present the new marker is "C" and the
        // tail. It need not be the final letter, as storeBlankAnswers sorts the letters by
        // position further down.
        const QString marker = QString(QChar(u'A' + buf.answerCount)) + kBlankTail;
        const int start = rtbQuestion.SelStart();
        // The rich text must be fetched before setSelText replaces the selection. It goes to the
        // answer box, which thereby keeps the formatting of the words.
        const QString rich = rtbQuestion.SelRTF();
        rtbQuestion.setSelText(marker);
        rtbQuestion.select(start, 12);
        rtbQuestion.setSelBold(true);
        rtbQuestion.setSelItalic(false);
        rtbQuestion.setSelUnderline(true);
        rtbQuestion.setSelFontSize(12);
        rtbQuestion.setSelColor(0xFF0000);
        // Protection keeps the user from editing the marker, whose exact text removeBlank and
        // reletterBlanks search for. The caret then goes behind the marker, so that new typing
        // does not fall into it.
        rtbQuestion.setSelProtected(true);
        rtbQuestion.select(start + 12, 0);
        rtbAnswer[buf.answerCount]->setTextRTF(rich);
        g.setTextMatrix(r, 5 + buf.answerCount, rtbAnswer[buf.answerCount]->Text());
        g.setTextMatrix(r, 29 + buf.answerCount, rtbAnswer[buf.answerCount]->TextRTF());
        ++buf.answerCount;
        if (buf.answerCount > m_mostAnswers) {
            m_mostAnswers = buf.answerCount;
            showAnswerColumns(gridIndexOfSection(-1));
        }
        // A blank may be placed before older ones, so letters and answers are brought into text
        // order here and all answer cells are written again.
        storeBlankAnswers();
        g.setTextMatrix(r, 16, QString::number(buf.answerCount));
    }
    enableAddAnswerTools(false);
    layoutForType();
    suppressBlankTools = 0;
    questionBoxVisible = true;
    // Stored only now, because the text changed twice: by the new marker and by the lettering.
    g.setTextMatrix(r, 26, rtbQuestion.TextRTF());
    g.setTextMatrix(r, 2, rtbQuestion.Text());
}

// Gives the markers the letters A, B, C and so on in the order of the text and moves the answers
// along. If the text shows C, A, B, box 0 takes the stored answer 2, box 1 answer 0 and box 2
// answer 1. A marker whose letter is already right leaves its box alone.
void VTSVL_VLModel::reletterBlanks(int count)
{
    GridModel& g = *sectionGrid(-1);
    const int r = EditorPosition().currentQuestion;
    int from = 0;
    // The stored answers before any box changes.
    std::array<QString, 10> stored;
    // The copy is needed because boxes are overwritten one after the other, and
    // rtbAnswer_SelChange may write a changed box into these very columns. Without it a later
    // marker could read an answer that was already replaced.
    for (int n = 0; n < 10; ++n)
        stored[n] = r > 0 && r < g.Rows() ? g.TextMatrix(r, 29 + n) : QString();
    for (int i = 0; i < count; ++i) {
        const int found = rtbQuestion.Find(kBlankTail, from);
        if (found < 0)
            continue;
        // The next search starts just behind this hit, so each tail is found once. A tail at
        // position 0 has no letter before it and is passed over.
        from = found + 1;
        if (found == 0)
            continue;
        rtbQuestion.select(found - 1, 1);
        // The letter has to lose its protection before it can be replaced. Afterwards all 12
        // characters of the marker are protected again, including the new letter.
        rtbQuestion.setSelProtected(false);
        const QChar old = rtbQuestion.SelText().isEmpty() ? QChar() : rtbQuestion.SelText()[0];
        const QChar want(u'A' + i);
        if (old != want) {
            // The old letter is the index of the answer: B gives slot 1. Anything outside A to J
            // names no stored answer, and then only the letter is put right.
            const int oldSlot = old.unicode() - u'A';
            if (oldSlot >= 0 && oldSlot < 10) {
                const QString answer = stored[oldSlot];
                if (modRTF::IsRTF(answer))
                    rtbAnswer[i]->setTextRTF(answer);
                else
                    rtbAnswer[i]->setText(answer);
            }
            rtbQuestion.setSelText(QString(want));
        }
        rtbQuestion.select(found - 1, 12);
        rtbQuestion.setSelProtected(true);
        rtbQuestion.select(found + 11, 0);
    }
}

// Sorts the letters first and then copies all ten boxes to the row, because the sorting may move
// answers between boxes. Cells from count on are emptied, so an answer that was removed leaves
// nothing behind. It must run after answerCount was changed.
void VTSVL_VLModel::storeBlankAnswers()
{
    storeQuestionOnChange = 1;
    const int count = QuestionBuffer().answerCount;
    reletterBlanks(count);
    GridModel& g = *sectionGrid(-1);
    const int r = EditorPosition().currentQuestion;
    if (r <= 0 || r >= g.Rows())
        return;
    for (int i = 0; i < 10; ++i) {
        g.setTextMatrix(r, 5 + i, i < count ? rtbAnswer[i]->Text() : QString());
        g.setTextMatrix(r, 29 + i, i < count ? rtbAnswer[i]->TextRTF() : QString());
    }
}

// Puts the answer back into the question text in place of its marker. If the marker is not found
// the count stays as it was, which clearAnswers uses to end its loop.
void VTSVL_VLModel::removeBlank(int i)
{
    suppressBlankTools = 1;
    QuestionBufferRecord& buf = QuestionBuffer();
    GridModel& g = *sectionGrid(-1);
    const int r = EditorPosition().currentQuestion;
    const int found = rtbQuestion.Find(QString(QChar(u'A' + i)) + kBlankTail, 0);
    questionBoxVisible = false;
    if (found >= 0) {
        rtbQuestion.select(found, 12);
        // The marker must be unprotected and lose its bold, underlined and coloured look before
        // the answer's rich text replaces it.
        rtbQuestion.setSelProtected(false);
        rtbQuestion.setSelBold(false);
        rtbQuestion.setSelUnderline(false);
        rtbQuestion.setSelColor(0);
        rtbQuestion.setSelRTF(rtbAnswer[i]->TextRTF());
        // The fragment brought a paragraph end: the two characters before the caret go.
        const int caret = rtbQuestion.SelStart();
        if (caret >= 2) {
            rtbQuestion.select(caret - 2, 2);
            rtbQuestion.setSelText(QString());
        }
        --buf.answerCount;
        // Only the points are shifted here: 1, 2, 3 without the first become 2, 3, 0. The texts
        // follow through storeBlankAnswers, where the marker that was B becomes A and brings its
        // answer to the first box.
        for (int j = i; j < buf.answerCount; ++j)
            g.setTextMatrix(r, 42 + j, g.TextMatrix(r, 43 + j));
        g.setTextMatrix(r, 42 + buf.answerCount, QStringLiteral("0"));
    }
    suppressBlankTools = 0;
    storeBlankAnswers();
    questionBoxVisible = true;
    g.setTextMatrix(r, 26, rtbQuestion.TextRTF());
    g.setTextMatrix(r, 2, rtbQuestion.Text());
}

// ---- sections -------------------------------------------------------------------------------------------

void VTSVL_VLModel::mnuNewSection_Click()
{
    const QString name = platform::InputBox(QStringLiteral("Enter the name of the new section:") + lf() + lf() +
                                                QStringLiteral("Section names are limited to 50 characters."),
                                            QStringLiteral("New Section"));
    // An empty name ends the command without a message; one of more than 50 characters is refused,
    // not cut. The new section is always placed last.
    if (name.isEmpty())
        return;
    if (name.size() > 50) {
        platform::MsgBox(QStringLiteral("Section names are limited to 50 characters.") + lf() + lf() + QStringLiteral("Use a shorter name."),
                         vb::vbInformation);
        return;
    }
    QString n = name;
    addSectionTab(sectionTab.count() + 1, 0, n);
    setSave(true);
    structureChanged = 1;
}

void VTSVL_VLModel::mnuMoveSection_Click()
{
    const int count = sectionTab.count();
    if (count < 2) {
        platform::MsgBox(QStringLiteral("Sorry, but you must have at least two sections to perform a move."), vb::vbInformation);
        return;
    }
    double v = 0;
    if (!askNumber(QStringLiteral("Please enter the new position of this section (1 to %1).").arg(count), QStringLiteral("Move Section"),
                   &v))
        return;
    EditorPositionRecord& pos = EditorPosition();
    // The answer is rounded down, so 2.7 means position 2. The test for to < 1 catches values such
    // as 0.5, which pass v <= 0 but round to 0.
    const int to = int(std::floor(v));
    if (v <= 0 || v > count || to == pos.currentSection || to < 1)
        return;
    // Only the tab moves; its grid is found through the tag, so no rows are copied. After takeAt
    // the list is one shorter, and inserting at to - 1 gives the wanted place: A, B, C, D with A
    // moved to 3 becomes B, C, A, D.
    const SectionTabItem tab = sectionTab.tabs.takeAt(pos.currentSection - 1);
    sectionTab.tabs.insert(to - 1, tab);
    // currentSection is set before the tab is selected, so sectionTab_Click, should it run, finds
    // the section already current and returns.
    pos.currentSection = to;
    sectionTab.select(to);
    setSave(true);
    structureChanged = 1;
}

// Removes the section with its questions and notes what must also go from the database: question
// keys in deleteList and the section's id in sectionDeleteList. Only ids above 0 are noted, as the
// others were never stored. The steps at the end bring up the section that is now first.
void VTSVL_VLModel::mnuRemoveSection_Click()
{
    if (sectionTab.count() < 2) {
        platform::MsgBox(QStringLiteral("Sorry, but you must have at least one section."), vb::vbInformation);
        return;
    }
    if (platform::MsgBox(QStringLiteral("Are you sure you want to delete this section and all of its questions?"), vb::vbYesNo) != vb::vbYes)
        return;
    EditorPositionRecord& pos = EditorPosition();
    const int removedPos = pos.currentSection;
    const SectionTabItem tab = sectionTab.tabs[removedPos - 1];
    GridModel& g = *grid(tab.tag);
    suppressGridEvents = 1;
    if (sectionHasQuestions(removedPos)) {
        // From the bottom up, so that a removal does not shift the rows still to come. The last
        // question is cleared in place and not removed, because a grid keeps one row under its
        // header.
        for (int r = g.Rows() - 1; r >= 1; --r) {
            if (g.Rows() < 3) {
                const qlonglong key = g.TextMatrix(1, 24).trimmed().toLongLong();
                if (key > 0)
                    deleteList << QString::number(key);
                for (int c = 0; c < kCols; ++c)
                    g.setTextMatrix(1, c, QString());
                --pos.questionsInAll;
                --pos.questionsInSection;
            } else {
                removeGridRow(tab.tag, r);
            }
        }
    }
    suppressGridEvents = 0;
    // The section has to be fetched while its tab still exists, since positions shift as soon as
    // the tab is gone.
    std::shared_ptr<VLSection> section = sectionAt(removedPos);
    sectionTab.tabs.removeAt(removedPos - 1);
    MSFlexGrid1[tab.tag].reset();
    if (section && section->ID > 0)
        sectionDeleteList << QString::number(section->ID);
    // The digits after the first character of the key give the place in the list of sections. The
    // entry is set to null and not taken out, so the places that the other keys name stay valid.
    const int n = tab.key.mid(1).toInt();
    if (n > 0 && n < CurrentSections().size())
        CurrentSections()[n] = nullptr;
    // The tab beside it takes over at position 1.
    pos.currentSection = 0;
    // With position and selection at 0, sectionTab_Click does not take section 1 for the current
    // one and return early. It also finds no old grid, so it does not try to store a question into
    // the one just released.
    sectionTab.selected = 0;
    sectionTab.select(1);
    sectionTab_Click();
    pos.currentSection = 1;
    setSave(true);
    structureChanged = 1;
    enableSectionTools();
}

// Stores and hides the section being left, then shows the selected one. A click on the current tab
// or an invalid selection does nothing. Storing must come before currentSection changes, because
// the editing routines work on the grid of the current section.
void VTSVL_VLModel::sectionTab_Click()
{
    EditorPositionRecord& pos = EditorPosition();
    const int selected = sectionTab.selected;
    if (selected < 1 || selected > sectionTab.count() || selected == pos.currentSection)
        return;
    GridModel* old = pos.currentSection >= 1 && pos.currentSection <= sectionTab.count() ? sectionGrid(pos.currentSection) : nullptr;
    if (old && old != MSFlexGrid1[0].get()) {
        if (pos.questionsInSection > 0 && old->Row() > 0) {
            storeQuestionRow();
            if (pos.currentQuestion > 0 && pos.currentQuestion < old->Rows())
                old->setTextMatrix(pos.currentQuestion, 0, dropMarker(old->TextMatrix(pos.currentQuestion, 0)));
        }
        old->setVisible(false);
    }
    pos.currentSection = selected;
    GridModel& g = *sectionGrid(selected);
    // The new grid takes over the column widths of the old one, so widths set by the user carry
    // over from section to section.
    if (old && old != MSFlexGrid1[0].get())
        for (int c = 0; c < kCols; ++c)
            g.setColWidth(c, old->ColWidth(c));
    g.setVisible(true);
    if (sectionHasQuestions(selected)) {
        questionBoxEnabled = true;
        pos.questionsInSection = g.Rows() - 1;
        // currentQuestion is set before the grid's row, so MSFlexGrid1_RowColChange sees the row
        // as already open and does not store or load anything for it.
        pos.currentQuestion = 1;
        g.setRow(1);
        for (const char* t : {"cut", "copy", "clear"})
            m_seams.setToolEnabled(QString::fromLatin1(t), true);
        goQ();
    } else {
        for (const char* t : {"cut", "copy", "clear"})
            m_seams.setToolEnabled(QString::fromLatin1(t), false);
        resetEditingSurface();
    }
    // The total is brought up to date after either branch, as both change which section the counts
    // refer to.
    computeTestTotal(true);
}

// ---- order, copies and deletion --------------------------------------------------------------------------

void VTSVL_VLModel::refreshAnswerMarks(int gridIndex, int fromRow)
{
    GridModel& g = *grid(gridIndex);
    const bool redraw = g.Redraw();
    g.setRedraw(false);
    for (int r = qMax(1, fromRow); r < g.Rows(); ++r)
        highlightCorrectCells(gridIndex, r);
    g.setRedraw(redraw);
}

// Appends one row to the buffer grid with all its columns, the key in 24 included; pasteBuffer
// later sets the key to 0. Row 0 of the buffer is a header, so copied rows start at 1.
void VTSVL_VLModel::copyRowToBuffer(int row)
{
    GridModel& g = *sectionGrid(-1);
    bufferMSFlexGrid.AddItem(QString());
    const int b = bufferMSFlexGrid.Rows() - 1;
    for (int c = 0; c < kCols; ++c)
        bufferMSFlexGrid.setTextMatrix(b, c, g.TextMatrix(row, c));
}

// Removes one row and keeps the counts right. The key has to be read before RemoveItem, after
// which the index names the next row. The count of the section changes only if the grid belongs to
// the current section, while the total always does.
void VTSVL_VLModel::removeGridRow(int gridIndex, int row)
{
    GridModel& g = *grid(gridIndex);
    const qlonglong key = g.TextMatrix(row, 24).trimmed().toLongLong();
    if (key > 0)
        deleteList << QString::number(key);
    g.RemoveItem(row);
    EditorPositionRecord& pos = EditorPosition();
    --pos.questionsInAll;
    if (gridIndex == gridIndexOfSection(-1))
        --pos.questionsInSection;
}

// Deletes one row of the current section; row 0 stands for the open question. It neither asks,
// redraws nor loads the next question, which removeQuestions does once after its loop.
void VTSVL_VLModel::deleteQuestion(int row)
{
    EditorPositionRecord& pos = EditorPosition();
    if (!sectionHasQuestions(-1))
        return;
    if (row == 0)
        row = pos.currentQuestion;
    GridModel& g = *sectionGrid(-1);
    // The only question left is cleared in place, since the grid keeps a row under its header.
    // resetEditingSurface then sets the section's count and position to 0, so only the total is
    // lowered here.
    if (g.Rows() < 3) {
        const qlonglong key = g.TextMatrix(1, 24).trimmed().toLongLong();
        if (key > 0)
            deleteList << QString::number(key);
        for (int c = 1; c < kCols; ++c)
            g.setTextMatrix(1, c, QString());
        g.setTextMatrix(1, 0, QString());
        --pos.questionsInAll;
        resetEditingSurface();
    } else {
        removeGridRow(gridIndexOfSection(-1), row);
        // The question that moves up into the gap becomes the open one. If the last was deleted,
        // the one before it does: after question 5 of 5 is removed, Rows() is 5 and the position
        // becomes 4.
        pos.currentQuestion = row >= g.Rows() ? row - 1 : row;
        if (pos.currentQuestion >= g.Rows())
            pos.currentQuestion = g.Rows() - 1;
    }
    structureChanged = 1;
}

// The common way for deleting, cutting and moving to another section. ask shows a question first,
// copyToBuffer keeps the rows for pasting, and useSelection takes the whole selection instead of
// its first cell's row. With the list hidden only the open question is meant.
void VTSVL_VLModel::removeQuestions(bool ask, bool copyToBuffer, bool useSelection)
{
    EditorPositionRecord& pos = EditorPosition();
    if (pos.currentQuestion <= 0)
        return;
    if (copyToBuffer)
        bufferMSFlexGrid.setRows(1);
    GridModel& g = *sectionGrid(-1);
    int first = pos.currentQuestion, last = pos.currentQuestion;
    if (g.Visible()) {
        first = useSelection ? qMin(g.Row(), g.RowSel()) : g.Row();
        last = useSelection ? qMax(g.Row(), g.RowSel()) : g.Row();
    }
    first = qMax(first, 1);
    if (ask && platform::MsgBox(g.Visible() ? QStringLiteral("Are you sure you want to remove the selected questions?")
                                            : QStringLiteral("Are you sure you want to remove this question?"),
                                vb::vbYesNo | vb::vbExclamation | vb::vbDefaultButton2) != vb::vbYes)
        return;
    // The rows go from the bottom up, because each removal shifts the ones below it. Each row is
    // copied before it is deleted.
    for (int r = last; r >= first; --r) {
        if (copyToBuffer)
            copyRowToBuffer(r);
        deleteQuestion(r);
    }
    // The buffer keeps the rows in the order they had in the grid.
    if (copyToBuffer)
        for (int a = 1, b = bufferMSFlexGrid.Rows() - 1; a < b; ++a, --b)
            for (int c = 0; c < kCols; ++c) {
                const QString t = bufferMSFlexGrid.TextMatrix(a, c);
                bufferMSFlexGrid.setTextMatrix(a, c, bufferMSFlexGrid.TextMatrix(b, c));
                bufferMSFlexGrid.setTextMatrix(b, c, t);
            }
    recolourRows(g, first);
    setSave(true);
    computeTestTotal(false);
    // A position of 0 means that the last question of the section went and resetEditingSurface has
    // run, so there is nothing for goQ to load.
    if (pos.currentQuestion <= 0)
        showSummaryList();
    else
        goQ();
}

// Setting the buffer to its header row drops what was copied before, so a copy always replaces the
// buffer.
void VTSVL_VLModel::copySelectionToBuffer()
{
    bufferMSFlexGrid.setRows(1);
    GridModel& g = *sectionGrid(-1);
    for (int r = qMax(1, qMin(g.Row(), g.RowSel())); r <= qMax(g.Row(), g.RowSel()) && r < g.Rows(); ++r)
        copyRowToBuffer(r);
}

// Inserts the buffered rows after the open question and leaves the buffer filled, so the same rows
// can be pasted again. The open question stays the same, which cloneQuestion relies on when it
// pastes several times.
void VTSVL_VLModel::pasteBuffer()
{
    if (bufferMSFlexGrid.Rows() < 2)
        return;
    GridModel& g = *sectionGrid(-1);
    EditorPositionRecord& pos = EditorPosition();
    const bool empty = !sectionHasQuestions(-1);
    // An empty section still has its blank row 1. It is taken away first, so the pasted rows start
    // at 1 and no empty row is left at the end.
    if (empty) {
        g.setRows(g.Rows() - 1);
        pos.currentQuestion = 0;
    }
    int p = pos.currentQuestion + 1;
    const int firstInserted = p;
    g.setRedraw(false);
    suppressGridEvents = 1;
    // p moves on with b, so the rows keep their order: two rows pasted at question 3 become 4 and
    // 5.
    for (int b = 1; b < bufferMSFlexGrid.Rows(); ++b, ++p) {
        g.AddItem(QString(), p);
        ++pos.questionsInSection;
        ++pos.questionsInAll;
        for (int c = 0; c < kCols; ++c)
            g.setTextMatrix(p, c, bufferMSFlexGrid.TextMatrix(b, c));
        // The copy must not share the key of its original; 0 marks it as a row that is not stored
        // yet.
        g.setTextMatrix(p, 24, QStringLiteral("0"));
        g.setCellForeColor(p, 1, kRed);
        highlightCorrectCells(gridIndexOfSection(-1), p);
    }
    if (empty)
        pos.currentQuestion = 1;
    recolourRows(g, firstInserted);
    suppressGridEvents = 0;
    m_seams.setToolCaption(QStringLiteral("QNumber"),
                           QStringLiteral("Question %1 of %2").arg(pos.currentQuestion).arg(pos.questionsInSection));
    g.setRedraw(true);
    setSave(true);
}

void VTSVL_VLModel::cloneQuestion()
{
    EditorPositionRecord& pos = EditorPosition();
    if (pos.currentQuestion <= 0) {
        platform::MsgBox(QStringLiteral("You must have selected a question to clone it."));
        return;
    }
    GridModel& g = *sectionGrid(-1);
    // copySelectionToBuffer reads the grid's selection and not currentQuestion, so the grid is put
    // on the open question first.
    g.setRow(pos.currentQuestion);
    const QString answer = platform::InputBox(
        QStringLiteral("How many copies of question #%1 would you like to make?").arg(pos.currentQuestion),
        QStringLiteral("Clone Question"));
    if (answer.trimmed().isEmpty())
        return;
    double v = 0;
    // Up to 20 copies are allowed, and fractions are rounded down: 2.9 makes two copies. Text that
    // is not a number makes none, and the method goes on to restore the grid's row.
    if (numberIn(answer, &v)) {
        if (v <= 0)
            return;
        if (v > 20) {
            platform::MsgBox(QStringLiteral("You can clone at most 20 questions at a time"), vb::vbInformation);
        } else {
            copySelectionToBuffer();
            for (int i = 0; i < int(std::floor(v)); ++i)
                pasteBuffer();
            computeTestTotal(false);
            setSave(true);
        }
    }
    suppressGridEvents = 1;
    g.setRow(pos.currentQuestion);
    suppressGridEvents = 0;
}

// Moves the open question to another number within its section. Text and colours travel together,
// and the question stays open at its new place.
void VTSVL_VLModel::moveQuestion()
{
    EditorPositionRecord& pos = EditorPosition();
    const int a = pos.currentQuestion;
    if (a <= 0) {
        platform::MsgBox(QStringLiteral("You must have selected a question to move it to a new position in the test."));
        return;
    }
    double v = 0;
    if (!askNumber(QStringLiteral("Move question #%1 before which question?").arg(a), QStringLiteral("Move Question"), &v))
        return;
    GridModel& g = *sectionGrid(-1);
    const int q = g.Rows() - 1;
    const int n = int(std::floor(v));
    if (n == a && n >= 2 && n <= q - 1)
        return;
    g.setTextMatrix(a, 0, dropMarker(g.TextMatrix(a, 0)));
    // t is the number the question has afterwards, held within the section. With 8 questions the
    // answer 0 gives 1 and the answer 12 gives 8.
    const int t = n <= 1 ? 1 : n < q ? n : q;
    // The row moves as a whole: take it out and put it at its new place.
    QStringList cells;
    QList<uint32_t> fore;
    // Contents and text colours are saved before RemoveItem, because the row inserted afterwards
    // is a new, empty one. deleteList is not touched, as the question itself is kept.
    for (int c = 0; c < kCols; ++c) {
        cells << g.TextMatrix(a, c);
        fore << g.cellForeColor(a, c);
    }
    g.RemoveItem(a);
    g.AddItem(QString(), t);
    for (int c = 0; c < kCols; ++c) {
        g.setTextMatrix(t, c, cells[c]);
        g.setCellForeColor(t, c, fore[c]);
    }
    pos.currentQuestion = t;
    // Every row between the old and the new place changed its number, so all are written again.
    // The mark is added after this loop, which would overwrite it.
    for (int r = 1; r < g.Rows(); ++r)
        g.setTextMatrix(r, 0, QString::number(r));
    // Rows above both places did not move, so the colouring starts at the smaller of the two.
    recolourRows(g, qMin(a, t));
    highlightCorrectCells(gridIndexOfSection(-1), t);
    g.setTextMatrix(t, 0, QStringLiteral(">") + QString::number(t));
    setSave(true);
    goQ();
}

// Copies the open question to the end of the target section and then removes it here. The current
// section stays in view, and the checks on the number are the same as for moving a section.
void VTSVL_VLModel::moveQuestionNewSection()
{
    EditorPositionRecord& pos = EditorPosition();
    const int count = sectionTab.count();
    if (count < 2) {
        platform::MsgBox(QStringLiteral("Sorry, but you must have at least two sections to perform a move."), vb::vbInformation);
        return;
    }
    if (pos.currentQuestion <= 0)
        return;
    double v = 0;
    if (!askNumber(QStringLiteral("Move question #%1 to which section (1 to %2)?").arg(pos.currentQuestion).arg(count),
                   QStringLiteral("Move Question"), &v))
        return;
    const int target = int(std::floor(v));
    if (v <= 0 || v > count || target == pos.currentSection || target < 1)
        return;
    GridModel& from = *sectionGrid(-1);
    const int targetIndex = gridIndexOfSection(target);
    GridModel& to = *grid(targetIndex);
    // An empty cell in row 1 means the blank row of a section without questions, which is used as
    // it is. Otherwise a row is added at the end.
    if (!to.TextMatrix(1, 0).isEmpty())
        to.AddItem(QString());
    const int r = to.Rows() - 1;
    for (int c = 0; c < kCols; ++c)
        to.setTextMatrix(r, c, from.TextMatrix(pos.currentQuestion, c));
    const int16_t before = suppressGridEvents;
    suppressGridEvents = 1;
    // The copy counts as a new question with key 0, while removeQuestions notes the old key for
    // deletion. In the database the move is thus a delete and an insert.
    to.setTextMatrix(r, 24, QStringLiteral("0"));
    to.setCellForeColor(r, 1, kRed);
    highlightCorrectCells(targetIndex, r);
    colourRow(to, r);
    suppressGridEvents = before;
    // The removal that follows lowers the total by one, so raising it here leaves the number of
    // questions in the test unchanged.
    ++pos.questionsInAll;
    removeQuestions(false, false, false);
}

// Exchanges the contents of two rows of the section. currentQuestion keeps its number, so goQ at
// the end loads the question that has come to this place.
void VTSVL_VLModel::swapQuestion()
{
    EditorPositionRecord& pos = EditorPosition();
    if (pos.currentQuestion <= 0) {
        platform::MsgBox(QStringLiteral("You must have selected a question to swap it with another question."));
        return;
    }
    GridModel& g = *sectionGrid(-1);
    if (g.Rows() == 2) {
        platform::MsgBox(QStringLiteral("You must have at least two questions in the test to be able to swap questions."));
        return;
    }
    const QString answer = platform::InputBox(
        QStringLiteral("With which question would you like to swap with question #%1?").arg(pos.currentQuestion) + lf() + lf() +
            QStringLiteral("A number between 1 and %1 is acceptable.").arg(pos.questionsInSection),
        QStringLiteral("Swap Question")).trimmed();
    bool ok = false;
    // Only whole numbers are taken here; "2.5" fails to convert and ends the command, unlike the
    // commands that round down.
    const int other = answer.toInt(&ok);
    if (!ok || other < 1 || other > pos.questionsInSection || other >= g.Rows())
        return;
    if (other == pos.currentQuestion)
        return;
    // Column 0 is left out because number and mark belong to the place and not to the question.
    for (int c = 1; c < kCols; ++c) {
        const QString t = g.TextMatrix(other, c);
        g.setTextMatrix(other, c, g.TextMatrix(pos.currentQuestion, c));
        g.setTextMatrix(pos.currentQuestion, c, t);
    }
    // The colour of the type column is not part of the text and is exchanged by hand. The marks
    // for correct answers are worked out again for both rows.
    const uint32_t fa = g.cellForeColor(other, 1);
    g.setCellForeColor(other, 1, g.cellForeColor(pos.currentQuestion, 1));
    g.setCellForeColor(pos.currentQuestion, 1, fa);
    highlightCorrectCells(gridIndexOfSection(-1), other);
    highlightCorrectCells(gridIndexOfSection(-1), pos.currentQuestion);
    setSave(true);
    goQ();
}

// Looks for equal questions within each section, never across sections. Question text, number of
// answers and answer texts are compared without regard to letter case; type and points play no
// part. The first of several equal questions stays.
void VTSVL_VLModel::removeDuplicateQuestions()
{
    platform::Hourglass busy;
    suppressGridEvents = 1;
    int removed = 0;
    auto same = [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; };
    for (int p = sectionTab.count(); p >= 1; --p) {
        if (!sectionHasQuestions(p))
            continue;
        const int gi = gridIndexOfSection(p);
        GridModel& g = *grid(gi);
        g.setRedraw(false);
        int lowest = -1;
        for (int k = 1; k < g.Rows(); ++k) {
            // Row k is compared with all rows below it, from the bottom up, so a removal does not
            // shift rows that are still to be compared. If the questions 1, 3 and 5 are equal, 5
            // goes first and then 3.
            for (int r = g.Rows() - 1; r > k; --r) {
                bool dup = same(g.TextMatrix(r, 2), g.TextMatrix(k, 2)) && same(g.TextMatrix(r, 26), g.TextMatrix(k, 26)) &&
                           same(g.TextMatrix(r, 16), g.TextMatrix(k, 16));
                // The answers are compared only when the counts agree, so the count of either row
                // will do. The bound to 0..10 keeps 29 + a within the ten answer columns.
                const int n = qBound(0, int(g.TextMatrix(r, 16).trimmed().toInt()), 10);
                for (int a = 0; dup && a < n; ++a)
                    dup = same(g.TextMatrix(r, 29 + a), g.TextMatrix(k, 29 + a));
                if (dup) {
                    removeGridRow(gi, r);
                    ++removed;
                    // Rows above the topmost removal kept their place, so the colouring can start
                    // there; -1 means that nothing was removed in this section.
                    lowest = lowest < 0 ? r : qMin(lowest, r);
                }
            }
        }
        if (lowest > 0)
            recolourRows(g, lowest);
        g.setRedraw(true);
    }
    suppressGridEvents = 0;
    // The open question may have been removed or have changed its number, so question 1 is opened.
    // Without any removal the position and the saved state stay as they were.
    if (removed > 0) {
        setSave(true);
        EditorPosition().currentQuestion = 1;
        computeTestTotal(false);
        goQ();
    }
    platform::MsgBox(QString::number(removed) + QStringLiteral(" duplicate questions were removed."), vb::vbInformation);
}
