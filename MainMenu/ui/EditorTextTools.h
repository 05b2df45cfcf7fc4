#pragma once
// The editor's text tools on the rich-text box last used: formatting commands and
// the refresh of their tools, the standard font for the whole test, the spell check
// (Hunspell) with its correction dialog, and the thesaurus (MyThes).
#include <QString>
#include <QVariant>

class QWidget;
class VTSVL_VLModel;
namespace platform {
class GridModel;
}
namespace rtf {
class RichTextModel;
}

namespace EditorTextTools {

// The rich-text box of the editing surface a control name stands for
// ("rtbQuestion", "rtbAnswer(n)"); nullptr for any other control.
rtf::RichTextModel* richBox(VTSVL_VLModel& model, const QString& control);

// Runs a formatting tool on lastControl ("miBold" ... "miStandardizeFontAnswers");
// false when the tool is not one of them. The colour tools pass their colour value.
bool handleFormatTool(VTSVL_VLModel& model, const QString& tool, QWidget* owner);
// A colour tool of the "Color" category with the colour value it carries.
void FormatColorEx(VTSVL_VLModel& model, qint32 colour);
// The formatting tools' states from lastControl's selection.
void refreshFormatTools(VTSVL_VLModel& model);
// Scope 0 all, 1 questions, 2 answers; the font and size of the tools "miFont" and "miFontSize".
void standardizeFont(VTSVL_VLModel& model, int scope);
// One cell in that font and size (protected blanks kept); true when it changed.
bool standardizeCellFont(VTSVL_VLModel& model, platform::GridModel& grid, int row, int col, const QString& fontName,
                         double fontSize);
// The tool "spelling": from the current question to the end of the current section.
void spell(VTSVL_VLModel& model, QWidget* owner);
// The tool "Thesaurus" on lastControl's selection.
void thesaurize(VTSVL_VLModel& model, QWidget* owner);

} // namespace EditorTextTools
