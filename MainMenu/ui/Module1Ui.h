#pragma once
// The routines of Module1 that work on windows.
#include "MainMenu/Module1.h"
#include "common/ui/PrintCertificate.h"

namespace platform::ui {
class TreeView;
}

namespace Module1 {

// Hides the five recent-test entries "mnuList0".."mnuList4" of the File menus of the
// main window and of the editor window and shows one per stored
// recent test that still exists: "&" + n + " " + the test's name.
void RefreshMRUMenu();

// Moves the archive class node ("k" + CSession.ArchiveID) to the end of "Classes",
// with text "ARCHIVE", image "archive" and tag "ArchiveClass", keeping its tests.
void PlaceArchiveClassNode(platform::ui::TreeView& tree);

// The shared certificate printing, under the name the program calls it by.
using ::PrintCertificate;

} // namespace Module1
