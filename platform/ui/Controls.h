#pragma once
// Shared ground of the control stand-ins in platform/ui.
//
// Conventions, the same for every control here:
// - A property of the original control is a getter named like the property and
//   a setter prefixed "set": Rows() / setRows(n), TextMatrix(r, c) / setTextMatrix(r, c, t),
//   Checked() / setChecked(b). Indexed properties take the index first.
// - Events of the original are Qt signals under the original event names
//   (Click, DblClick, RowColChange, NodeClick, ToolClick ...), emitted on the UI thread.
// - Colours are the runtime's values: 0x00BBGGRR, or a system colour 0x800000xx
//   that is taken from the application palette when drawn.
// - Lengths the original gave in twips stay twips (15 to a pixel, as on a 96 dpi
//   screen); the names that carry pixels say so.
// - Collections are 1-based where the original's were; errors are vb::VLError with
//   the runtime's numbers (35601, 35602, 32755 ...).
#include <QColor>
#include <QRect>
#include <Qt>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <functional>

class QMimeData;
class QWidget;

class QWidget;
class QMouseEvent;
class QKeyEvent;
class QPoint;

namespace platform::ui {

// Screen.TwipsPerPixelX and Y.
constexpr int TwipsPerPixel = 15;
inline int TwipsToPixels(double twips) { return int(twips / TwipsPerPixel + 0.5); }
inline int PixelsToTwips(int pixels) { return pixels * TwipsPerPixel; }

// A control's Left, Top, Width and Height in twips, and its Move method (a negative
// width or height keeps the present one).
QRect GeometryInTwips(const QWidget* control);
void MoveInTwips(QWidget* control, double left, double top, double width = -1, double height = -1);

// System colours the windows name.
enum SystemColor : uint32_t {
    vbScrollBars = 0x80000000u, vbDesktop = 0x80000001u, vbActiveTitleBar = 0x80000002u,
    vbInactiveTitleBar = 0x80000003u, vbMenuBar = 0x80000004u, vbWindowBackground = 0x80000005u,
    vbWindowFrame = 0x80000006u, vbMenuText = 0x80000007u, vbWindowText = 0x80000008u,
    vbTitleBarText = 0x80000009u, vbActiveBorder = 0x8000000Au, vbInactiveBorder = 0x8000000Bu,
    vbApplicationWorkspace = 0x8000000Cu, vbHighlight = 0x8000000Du, vbHighlightText = 0x8000000Eu,
    vbButtonFace = 0x8000000Fu, vbButtonShadow = 0x80000010u, vbGrayText = 0x80000011u,
    vbButtonText = 0x80000012u, vbInactiveCaptionText = 0x80000013u, vb3DHighlight = 0x80000014u,
    vb3DDKShadow = 0x80000015u, vb3DLight = 0x80000016u, vbInfoText = 0x80000017u, vbInfoBackground = 0x80000018u,
};

// The colour a VB colour value stands for (system colours through the palette).
QColor VBColorToQColor(uint32_t vbColor);
// RGB(r, g, b) and the reverse of VBColorToQColor for plain colours.
constexpr uint32_t RGB(int r, int g, int b) { return uint32_t(r & 255) | (uint32_t(g & 255) << 8) | (uint32_t(b & 255) << 16); }
uint32_t QColorToVBColor(const QColor& c);

// "Control+P" (the bar's text form) to the form QKeySequence reads ("Ctrl+P").
QString ShortcutTextToQt(const QString& text);

// The data of a drag (the original's DataObject): text (format 1) and file lists (format 15).
enum ClipFormat : int { vbCFText = 1, vbCFFiles = 15 };
enum DropEffect : int { vbDropEffectNone = 0, vbDropEffectCopy = 1, vbDropEffectMove = 2 };
// The format a drag started inside the suite carries beside its text, so that a text
// dragged from another program is told apart.
inline constexpr const char* kSuiteDragFormat = "application/x-vts-tree-drag";
struct DataObject {
    QString text;
    QStringList files;
    bool hasText = false;
    bool fromSuite = false;   // the drag started inside the suite
    bool GetFormat(int format) const { return format == vbCFText ? hasText : (format == vbCFFiles && !files.isEmpty()); }
    QString GetData(int format = vbCFText) const { return format == vbCFText ? text : files.join(u'\n'); }
    void SetData(const QString& t)
    {
        text = t;
        hasText = true;
    }
    void Clear()
    {
        text.clear();
        files.clear();
        hasText = false;
        fromSuite = false;
    }
};

// Runs a drag of the data from the source, with the suite's format beside its text;
// the effect done (vbDropEffectNone when dropped nowhere or there was nothing to drag).
int RunSuiteDrag(QWidget* source, const DataObject& data, int allowedEffects);
// What carries the drag out; tests replace it (a real drag follows the mouse until
// the button is released).
using DragRunner = std::function<int(QWidget* source, QMimeData* mime, int allowedEffects)>;
DragRunner& dragRunner();
// A control's OLEDrag: its OLEStartDrag signal fills the data, OLECompleteDrag gets the effect.
template <class Control> void StartControlDrag(Control& control)
{
    DataObject data;
    int allowed = vbDropEffectCopy | vbDropEffectMove;
    Q_EMIT control.OLEStartDrag(data, allowed);
    if (!data.hasText && data.files.isEmpty())
        return;
    Q_EMIT control.OLECompleteDrag(RunSuiteDrag(&control, data, allowed));
}

// Qt's key, buttons and modifiers as the original's KeyCode (Enter is 13, F1 112),
// Button (1 left, 2 right, 4 middle) and Shift (1 Shift, 2 Ctrl, 4 Alt) values.
int VBKeyCode(int qtKey);
int VBButton(Qt::MouseButtons buttons);
int VBShift(Qt::KeyboardModifiers modifiers);

// Runtime errors the controls raise.
enum ControlError : int {
    errElementNotFound = 35601,      // "Element not found"
    errKeyNotUnique = 35602,         // "Key is not unique in collection"
    errInvalidKey = 35603,           // "Invalid key"
    errIndexOutOfBounds = 35600,     // "Index out of bounds"
    errCancel = 32755,               // "Cancel was selected."
    errSubscript = 381,              // "Subscript out of range" (grid rows and columns)
    errInvalidProperty = 380,        // "Invalid property value"
    errInvalidRow = 30009,           // "Invalid Row value" (grid Row, RowSel, TopRow)
    errInvalidCol = 30010,           // "Invalid Col value" (grid Col, ColSel, LeftCol)
};
[[noreturn]] void RaiseControlError(int number, const QString& source);

// A 1-based position within 1..count, else errIndexOutOfBounds.
inline void CheckPosition(int position, int count, const QString& source)
{
    if (position < 1 || position > count)
        RaiseControlError(errIndexOutOfBounds, source);
}

// Where Add puts an item: 0 at the end, else a position from 1 to count + 1.
inline void CheckAddPosition(int index, int count, const QString& source)
{
    if (index < 0 || index > count + 1)
        RaiseControlError(errIndexOutOfBounds, source);
}

// The item a collection's "key or 1-based index" argument names: a text is a key,
// found by byKey (which gives nullptr when no item has it: errElementNotFound);
// any other value is a position from 1 to count, taken by at from 0
// (errIndexOutOfBounds outside).
template <class ByKey, class At>
auto ItemByKeyOrIndex(const QVariant& keyOrIndex, int count, ByKey&& byKey, At&& at, const QString& source)
    -> decltype(at(0))
{
    if (keyOrIndex.typeId() == QMetaType::QString) {
        if (auto found = byKey(keyOrIndex.toString()))
            return found;
        RaiseControlError(errElementNotFound, source);
    }
    const int position = keyOrIndex.toInt();
    CheckPosition(position, count, source);
    return at(position - 1);
}

// The item of a key in a list of owned items that give it as Key(), or nullptr.
template <class Items> auto ItemWithKey(const Items& items, const QString& key) -> decltype(items.begin()->get())
{
    for (const auto& item : items)
        if (item->Key() == key)
            return item.get();
    return nullptr;
}

// A mouse or key event as the original's event arguments: Button (the button that
// changed for a release, those held otherwise), Shift, and the position in twips.
struct VBMouseArgs {
    int button;
    int shift;
    float x;
    float y;
};
VBMouseArgs VBMouse(const QMouseEvent* event, const QPoint& position);
struct VBKeyArgs {
    int keyCode;
    int shift;
};
VBKeyArgs VBKey(const QKeyEvent* event);

} // namespace platform::ui
