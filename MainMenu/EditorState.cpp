#include "MainMenu/EditorState.h"

VLTest& CurrentTest()
{
    static VLTest test;
    return test;
}

SectionList& CurrentSections()
{
    static SectionList sections{nullptr};
    return sections;
}

EditorPositionRecord& EditorPosition()
{
    static EditorPositionRecord pos;
    return pos;
}

QuestionBufferRecord& QuestionBuffer()
{
    static QuestionBufferRecord buffer;
    return buffer;
}

FindReplaceRecord& FindReplaceState()
{
    static FindReplaceRecord state;
    return state;
}

FindReplaceRecord& SpellCheckState()
{
    static FindReplaceRecord state;
    return state;
}

void ResetEditorState()
{
    CurrentTest().Reset();
    CurrentSections() = SectionList{nullptr};
    EditorPosition() = EditorPositionRecord();
    QuestionBuffer() = QuestionBufferRecord();
    FindReplaceState() = FindReplaceRecord();
    SpellCheckState() = FindReplaceRecord();
}
