#pragma once
// Find and replace over the questions and answers of the editor's current section.
// All state is in FindReplaceState, so a search goes on after its dialog closed.
#include <cstdint>

class VTSVL_VLModel;

namespace EditorFind {

// Prepares an opening of the dialog on "Find" or "FindReplace": false when the
// current section has no questions (nothing opens).
bool prepareDialog(VTSVL_VLModel& model, bool replacePage);
// Searches one row from searchPart and searchPos; true when it stopped at a match.
bool searchQuestionRow(VTSVL_VLModel& model, int row);
// 0 when a match was found and shown, -1 when the pass ended or there was nothing to search.
int16_t FindNextText(VTSVL_VLModel& model);
// The toolbar's "findNext": always a plain search.
int16_t findNextTool(VTSVL_VLModel& model);
void selectFoundText(VTSVL_VLModel& model);
void replaceSelectedText(VTSVL_VLModel& model);
void replaceAll(VTSVL_VLModel& model);

} // namespace EditorFind
