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
    QString findText;
    QString replaceText;
    bool matchCase = false;
    bool wholeWord = false;
    int32_t section = 0;
    int32_t question = 0;
    int32_t control = -1;        // -1 the question box, 0..9 an answer box
    int32_t position = 0;
    bool active = false;
};
FindReplaceRecord& FindReplaceState();
FindReplaceRecord& SpellCheckState();

// Everything back to a fresh start (tests, log-off).
void ResetEditorState();
