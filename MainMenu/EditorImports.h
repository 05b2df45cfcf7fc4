#pragma once
// Question imports into the editor's current section: the XML question file read
// here, and the comma-delimited/workbook and rich-text imports up to the hand-off
// to their windows. All only add grid rows; the next save stores them.
#include <QHash>
#include <QString>
#include <functional>

class QObject;
class VTSVL_VLModel;
namespace platform {
class GridModel;
}

namespace EditorImports {

// The wizard of the comma-delimited and workbook import: loadTestData with the file
// title, the full name, the filter (1 comma-delimited, 2 Excel 5.0, 3 Excel 8.0) and
// the grid; when it accepts, it is shown and appends rows. Empty: not available.
using CustomImportTarget = std::function<bool(const QString& fileTitle, const QString& fileName, int filter,
                                              platform::GridModel& grid)>;
// The rich-text import window given the grid; it appends rows while shown.
using RtfImportTarget = std::function<void(platform::GridModel& grid)>;

void importXmlQuestions(VTSVL_VLModel& model, QObject* owner = nullptr);
// The same on a file already chosen (the file dialog's part skipped).
void importXmlFile(VTSVL_VLModel& model, const QString& fileName);
void importCustomQuestions(VTSVL_VLModel& model, const CustomImportTarget& target, QObject* owner = nullptr);
void importRtfQuestions(VTSVL_VLModel& model, const RtfImportTarget& target);

// The paths of the file applied to an HTML text (keys lower-cased).
QString replaceXmlPaths(const QHash<QString, QString>& paths, const QString& html);

} // namespace EditorImports
