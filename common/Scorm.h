#pragma once
// SCORM 1.2 package of a test: the template "scorm12.zip" of the program folder
// with its launch page pointed at the web tester and its manifest named after
// the test and class.
#include <QString>
#include <cstdint>

namespace Scorm {

// The folders the export works in; the session gives them (its program folder
// and the "scorm12" folder of its temporary folder).
struct Folders {
    QString programFolder;   // holds "scorm12.zip"
    QString workFolder;      // emptied and filled at each export, left in place
};
// The program folder and the work folder "scorm12" of its temporary folder.
Folders FoldersOf(const QString& programFolder);
// The same for the program folder of the "myPath" registry value.
Folders DefaultFolders();
// The template's path, found whatever its letter case; empty when it is missing.
QString TemplatePath(const Folders& folders = DefaultFolders());
// The web tester address that the prompt proposes ("WebTesterURL", machine registry).
QString ExampleTesterURL();
// The launch address: the tester's address, "/scorm?tst_id=", the test id, "&cl_id=", the class id.
QString LaunchAddress(const QString& testerURL, int32_t tstId, int32_t clId);

// Asks for the web tester address and writes the package; false when no address was
// given, or when it is not an http or https address (after a message; nothing written).
// File errors reach the caller.
bool ExportScormPackage(int32_t tstId, const QString& tstName, int32_t clId, const QString& clName,
                        const QString& packagePath);
bool ExportScormPackage(int32_t tstId, const QString& tstName, int32_t clId, const QString& clName,
                        const QString& packagePath, const Folders& folders);

} // namespace Scorm
