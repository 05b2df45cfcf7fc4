/*
 * Searches the rich text cells of the current section's grid, row by row and part by part, and
 * resumes from the place kept in FindReplaceState: searchRow, searchPart (0 the question, 1 to 10
 * the answers, above that the row is done) and searchPos. FindNextText stops at a match, makes its
 * row current and selects the text in the editor's box, where replaceSelectedText can change it.
 * replaceAll uses the same row search but changes the cells directly. prepareDialog sets the
 * startRow from which a pass runs.
 */
#include "MainMenu/EditorFind.h"

#include "MainMenu/EditorState.h"
#include "MainMenu/VTSVL_VLModel.h"
#include "platform/GridModel.h"
#include "platform/Prompt.h"
#include "platform/rtf/RichTextModel.h"

namespace EditorFind {
namespace {

constexpr int kQuestionRtf = 26, kQuestionPlain = 2;
const QString kLf = QStringLiteral("\n");

platform::GridModel* grid(VTSVL_VLModel& m) { return m.sectionGrid(-1); }

bool hasQuestions(VTSVL_VLModel& m)
{
    platform::GridModel* g = grid(m);
    // A section without questions can still have row 1, with its number cell empty, so the row
    // count alone does not decide.
    return g && EditorPosition().questionsInSection > 0 && g->Rows() > 1 && !g->TextMatrix(1, 0).isEmpty();
}

bool isPointAndClick(platform::GridModel& g, int row)
{
    return g.TextMatrix(row, 1).compare(QLatin1String("Point and Click"), Qt::CaseInsensitive) == 0;
}

// Protected or partly protected.
bool selectionProtected(const rtf::RichTextModel& box)
{
    const QVariant p = box.SelProtected();
    return p.isNull() || p.toBool();
}

int findOptions()
{
    const FindReplaceRecord& s = FindReplaceState();
    return (s.matchCase ? rtf::rtfMatchCase : 0) | (s.wholeWord ? rtf::rtfWholeWord : 0);
}

rtf::RichTextModel* boxOfPart(VTSVL_VLModel& m, int part)
{
    // Parts 1 to 10 map to boxes 0 to 9; 11 and 12, left when a row is done, give nullptr and the
    // callers return.
    if (part == 0)
        return &m.rtbQuestion;
    if (part >= 1 && part <= 10)
        return m.rtbAnswer[part - 1].get();
    return nullptr;
}

} // namespace

bool prepareDialog(VTSVL_VLModel& model, bool replacePage)
{
    if (!hasQuestions(model))
        return false;
    FindReplaceRecord& s = FindReplaceState();
    // Only a start row of 0 is filled, so opening the dialog again during a pass keeps its start.
    if (s.startRow == 0)
        s.startRow = EditorPosition().currentQuestion;
    // replaceSelectedText overwrites whatever is selected in the box, so a selection made by hand
    // must not be left for the first replace.
    model.rtbQuestion.setSelLength(0);
    for (auto& a : model.rtbAnswer)
        if (a)
            a->setSelLength(0);
    s.dialogPage = replacePage ? QStringLiteral("FindReplace") : QStringLiteral("Find");
    return true;
}

bool searchQuestionRow(VTSVL_VLModel& model, int row)
{
    FindReplaceRecord& s = FindReplaceState();
    platform::GridModel& g = *grid(model);
    rtf::RichTextModel& temp = model.rtbTemp;
    // The answer cells of a "Point and Click" row hold click areas, not text.
    const bool answersAreAreas = isPointAndClick(g, row);
    while (s.searchPart < 12) {
        if (s.searchPart == 11) {
            s.searchPart = 12;
            break;
        }
        const int part = s.searchPart;
        // Part 3, the third answer, has its rich text in column 31 and its plain text in column 7.
        const int rtfCol = part == 0 ? kQuestionRtf : 28 + part;
        const int plainCol = part == 0 ? kQuestionPlain : 4 + part;
        const QString cell = g.TextMatrix(row, rtfCol);
        // Stays -1 for a skipped or empty cell, which then moves on just like a cell without a
        // match.
        int p = -1;
        if (!cell.isEmpty() && !(part > 0 && answersAreAreas)) {
            temp.setTextRTF(cell);
            p = temp.Find(s.findText, qMax(0, s.searchPos), -1, findOptions());
        }
        if (p < 0) {
            s.searchPos = 0;
            ++s.searchPart;
            continue;
        }
        if (s.action != 3) {
            // A match at 7 stores 8: the next search starts behind its first character, and
            // selectFoundText goes back by one to select it.
            s.searchPos = p + 1;
            s.found = true;
            return true;
        }
        // Replace all: the blanks' markers of the question text are protected.
        if (part == 0 && selectionProtected(temp)) {
            s.searchPos = p + int(s.findText.size());
            continue;
        }
        temp.setSelText(s.replaceText);
        // Goes on behind the inserted text, so replacing a by aa comes to an end: a match at 4
        // continues at 6 and does not meet its own result.
        s.searchPos = p + int(s.replaceText.size());
        g.setTextMatrix(row, rtfCol, temp.TextRTF());
        g.setTextMatrix(row, plainCol, temp.Text());
        ++s.replaceCount;
    }
    return false;
}

int16_t FindNextText(VTSVL_VLModel& model)
{
    if (!hasQuestions(model))
        return -1;
    FindReplaceRecord& s = FindReplaceState();
    platform::GridModel& g = *grid(model);
    // A row before the pass's start (left by Replace All) begins a new pass.
    if (s.searchRow == 0 || s.searchRow < s.startRow)
        s.searchRow = s.startRow;
    if (s.findText.isEmpty()) {
        s.findText = platform::InputBox(QStringLiteral("Search String:"));
        if (s.findText.isEmpty())
            return -1;
    }
    if (s.searchPos == -1)
        s.searchPos = 0;
    while (s.searchRow >= s.startRow && s.searchRow <= g.Rows() - 1) {
        if (s.searchPart > 11)
            s.searchPart = 0;
        if (searchQuestionRow(model, s.searchRow)) {
            EditorPositionRecord& pos = EditorPosition();
            if (pos.currentQuestion > 0 && pos.currentQuestion < g.Rows())
                g.setTextMatrix(pos.currentQuestion, 0, QString::number(pos.currentQuestion));
            pos.currentQuestion = s.searchRow;
            if (s.action != 3)
                model.goQ();
            selectFoundText(model);
            return 0;
        }
        ++s.searchRow;
    }
    QString text = QStringLiteral("Veltora has finished searching the ") + model.getTypeString() + u'.';
    if (!s.found)
        text += kLf + kLf + QStringLiteral("The search string was not found.");
    platform::MsgBox(text, vb::vbInformation);
    // Set back so that the next call runs the pass again from its start.
    s.searchRow = s.startRow;
    s.searchPart = 0;
    return -1;
}

int16_t findNextTool(VTSVL_VLModel& model)
{
    // An action left at 3 would make the row search replace matches instead of stopping at one.
    FindReplaceState().action = 1;
    return FindNextText(model);
}

void selectFoundText(VTSVL_VLModel& model)
{
    const FindReplaceRecord& s = FindReplaceState();
    const int part = s.searchPart;
    rtf::RichTextModel* box = boxOfPart(model, part);
    if (!box)
        return;
    if (part == 0) {
        model.seams().requestFocus(QStringLiteral("rtbQuestion"));
    } else {
        if (!model.answerBoxes[part - 1].visible)
            return;
        model.seams().requestFocus(QStringLiteral("rtbAnswer(%1)").arg(part - 1));
    }
    box->Find(s.findText, qMax(0, s.searchPos - 1));
}

void replaceSelectedText(VTSVL_VLModel& model)
{
    FindReplaceRecord& s = FindReplaceState();
    rtf::RichTextModel* box = boxOfPart(model, s.searchPart);
    if (!box || box->SelLength() == 0)
        return;
    if (selectionProtected(*box))
        return;
    box->setSelText(s.replaceText);
    s.searchPos += int(s.replaceText.size());
    // The row takes the change as from typing, before the search moves on.
    if (s.searchPart == 0)
        model.questionTextChanged();
    else
        model.rtbAnswer_SelChange(s.searchPart - 1);
    model.setSave(true);
}

void replaceAll(VTSVL_VLModel& model)
{
    // The action must already be 3 here: with another value searchQuestionRow stops at the first
    // match of each row and replaces nothing.
    FindReplaceRecord& s = FindReplaceState();
    platform::GridModel* g = grid(model);
    if (!g)
        return;
    s.searchPos = 0;
    s.searchPart = 0;
    s.searchRow = 1;
    s.replaceCount = 0;
    if (hasQuestions(model))
        for (int r = 1; r < g->Rows(); ++r) {
            searchQuestionRow(model, r);
            // The row search leaves the part at 12, at which the next row would end without being
            // searched.
            s.searchPos = 0;
            s.searchPart = 0;
        }
    platform::MsgBox(QStringLiteral("Veltora has completed its search of the ") + model.getTypeString() +
                         QStringLiteral(" and has made ") + QString::number(s.replaceCount) + QStringLiteral(" replacements."),
                     vb::vbInformation);
    if (s.replaceCount > 0)
        model.setSave(true);
    s.replaceCount = 0;
    model.goQ();
}

} // namespace EditorFind
