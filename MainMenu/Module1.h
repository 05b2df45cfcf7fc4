#pragma once
// Veltora's program-wide objects and the general routines that several windows use.
#include "common/VLClass.h"
#include "common/VLTaker.h"

namespace platform::ui {
class TreeView;
}

// The logged-in user, created on first use and kept for the whole run.
VLTaker& CurrentUser();
// The class of the test open in the editor or shown in the test panel.
VLClass& CurrentClass();

// The test open in the editor or shown in the test panel: until the test record is
// wired in, what the tree needs of it to reselect its node after a rebuild.
bool CurrentTestIsValid();
int32_t CurrentTestID();
int32_t CurrentTestType();   // 3 for a question-bank subject

namespace Module1 {

// Hides the five recent-test entries "mnuList0".."mnuList4" of the File menus of the
// main window (and of the editor window once it exists) and shows one per stored
// recent test that still exists: "&" + n + " " + the test's name.
void RefreshMRUMenu();

// Moves the archive class node ("k" + CSession.ArchiveID) to the end of "Classes",
// with text "ARCHIVE", image "archive" and tag "ArchiveClass", keeping its tests.
void PlaceArchiveClassNode(platform::ui::TreeView& tree);

// Rich text of the early rich-edit layout as HTML; "+H" a whole page ("+T=\"title\"", "+G").
QString RTFtoHTMLPage(const QString& rtf, const QString& options);

} // namespace Module1
