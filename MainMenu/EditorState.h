#pragma once
// The program-wide objects of the question editor: the edited test and its
// sections, the editor's position, the question buffer and the find and spell
// states. The editor, its window, the property dialogs and the imports share them.
#include "common/VLSection.h"
#include "common/VLTest.h"

#include <QString>
#include <QVector>
#include <array>
#include <cstdint>
#include <memory>

// The test, survey or question-bank subject being edited.
VLTest& CurrentTest();

// The sections of the tabs, 1-based: element 0 stays empty; a removed section
// leaves an empty element.
using SectionList = QVector<std::shared_ptr<VLSection>>;
SectionList& CurrentSections();

struct EditorPositionRecord {
    int32_t currentQuestion = 0;     // row in the current section's grid, 0 = none
    int32_t currentSection = 0;      // tab position, 0 = none
    int32_t questionsInSection = 0;
    int32_t questionsInAll = 0;
    int32_t answerFontSize = 12;
};
EditorPositionRecord& EditorPosition();

struct QuestionBufferRecord {
    int16_t answerCount = 0;
    int32_t mediaId = 0;
    int32_t mediaKind = 0;
    QString mediaName;
    QString mediaOptions;
    std::array<QString, 10> answerAreas;
    int32_t subjectId = 0;      // -1 when the choice was cancelled, 0 no subject
    QString subjectName;
    QString chosenBankIds;      // keys each followed by a comma
};
QuestionBufferRecord& QuestionBuffer();

// Find and replace, and the spell check's position: one layout.
struct FindReplaceRecord {
    QString unused;
    QString dialogPage;          // "Find" or "FindReplace"
    QString findText;
    QString replaceText;
    int32_t startRow = 0;        // row where every pass begins, 0 = not set
    int32_t searchRow = 0;       // row being searched, 0 = not set
    int16_t searchPart = 0;      // 0 the question, 1..10 answer n, above 11 the row is done
    int32_t searchPos = -1;      // where the next search starts in the part's text, -1 = not set
    bool matchCase = false;
    bool wholeWord = false;
    bool found = false;
    int16_t action = 0;          // 1 find next, 2 replace, 3 replace all
    int16_t replaceCount = 0;
};
FindReplaceRecord& FindReplaceState();
FindReplaceRecord& SpellCheckState();

// Everything back to a fresh start (tests, log-off).
void ResetEditorState();
