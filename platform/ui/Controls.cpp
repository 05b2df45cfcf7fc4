/*
 * Translates between Qt's values and the twips, colour numbers, key codes and button masks the
 * controls use, raises the controls' errors and runs their drags. The conversions keep no state;
 * VBMouse() and VBKey() build event arguments out of the smaller ones. A drag passes from
 * RunSuiteDrag(), which packs the data, to the function held by dragRunner(). That function is
 * shared by the whole process and can be replaced through the returned reference.
 */
#include "platform/ui/Controls.h"
#include "platform/VLError.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QUrl>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QRegularExpression>
#include <QWidget>

namespace platform::ui {

// The position is relative to the parent widget; for a window, geometry() leaves out the frame.
QRect GeometryInTwips(const QWidget* c)
{
    const QRect g = c->geometry();
    return {PixelsToTwips(g.x()), PixelsToTwips(g.y()), PixelsToTwips(g.width()), PixelsToTwips(g.height())};
}

// A negative width or height keeps the present size, while 0 is applied as a size. Left and top
// have no such marker: negative values are real positions.
void MoveInTwips(QWidget* c, double left, double top, double width, double height)
{
    c->setGeometry(TwipsToPixels(left), TwipsToPixels(top), width < 0 ? c->width() : TwipsToPixels(width),
                   height < 0 ? c->height() : TwipsToPixels(height));
}

// A set top bit marks a system colour, looked up in the application palette at the time of the
// call, so a colour already fetched does not follow a later palette change. Other values hold red
// in the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
QColor VBColorToQColor(uint32_t v)
{
    if (v & 0x80000000u) {
        const QPalette p = QApplication::palette();
        // The palette has fewer roles than there are system colours, so several share one role.
        switch (v) {
        case vbScrollBars: case vbButtonFace: case vbMenuBar: case vbActiveBorder: case vbInactiveBorder:
        case vb3DLight:
            return p.color(QPalette::Button);
        case vbDesktop: case vbApplicationWorkspace: return p.color(QPalette::Dark);
        case vbActiveTitleBar: case vbHighlight: return p.color(QPalette::Highlight);
        case vbInactiveTitleBar: return p.color(QPalette::Inactive, QPalette::Highlight);
        case vbWindowBackground: return p.color(QPalette::Base);
        case vbWindowFrame: case vb3DDKShadow: return p.color(QPalette::Shadow);
        case vbMenuText: case vbWindowText: return p.color(QPalette::Text);
        case vbTitleBarText: case vbHighlightText: return p.color(QPalette::HighlightedText);
        case vbButtonShadow: return p.color(QPalette::Mid);
        case vbGrayText: case vbInactiveCaptionText: return p.color(QPalette::Disabled, QPalette::Text);
        case vbButtonText: return p.color(QPalette::ButtonText);
        case vb3DHighlight: return p.color(QPalette::Light);
        case vbInfoText: return p.color(QPalette::ToolTipText);
        case vbInfoBackground: return p.color(QPalette::ToolTipBase);
        // An unlisted system colour gets the window colour; its low bytes are not read as red,
        // green and blue.
        default: return p.color(QPalette::Window);
        }
    }
    return QColor(int(v & 255), int((v >> 8) & 255), int((v >> 16) & 255));
}

// Alpha is dropped, and a system colour that went through VBColorToQColor() comes back as a plain
// colour number.
uint32_t QColorToVBColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

// Replaces whole parts between plus signs, ignoring case, so "control+PageDown" becomes
// "Ctrl+PgDown". Parts not in the table, such as "Shift" or "F5", pass through trimmed.
QString ShortcutTextToQt(const QString& text)
{
    static const QList<QPair<QString, QString>> words = {
        {QStringLiteral("Control"), QStringLiteral("Ctrl")}, {QStringLiteral("Delete"), QStringLiteral("Del")},
        {QStringLiteral("Insert"), QStringLiteral("Ins")}, {QStringLiteral("Escape"), QStringLiteral("Esc")},
        {QStringLiteral("PageUp"), QStringLiteral("PgUp")}, {QStringLiteral("PageDown"), QStringLiteral("PgDown")},
        {QStringLiteral("Back"), QStringLiteral("Backspace")}, {QStringLiteral("Enter"), QStringLiteral("Return")},
    };
    QStringList parts = text.split(u'+', Qt::KeepEmptyParts);
    for (QString& part : parts) {
        part = part.trimmed();
        for (const auto& [from, to] : words) {
            if (part.compare(from, Qt::CaseInsensitive) == 0) {
                part = to;
                break;
            }
        }
    }
    // "Control++" names the plus key itself.
    QString joined = parts.join(u'+');
    if (joined.endsWith(QStringLiteral("++")))
        joined.chop(1);
    return joined;
}

int VBKeyCode(int key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return key;   // same codes as 'A'..'Z'
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return key;
    // The function keys are consecutive in both numberings: F5 gives 112 + 4 = 116.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 112 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    // Qt reports Shift+Tab as a key of its own. Both give 9 here, and the shift mask from
    // VBShift() tells them apart.
    case Qt::Key_Tab: case Qt::Key_Backtab: return 9;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    default: return key & 0xFF;
    }
}

// The values are bits and add up: left and right held together give 3.
int VBButton(Qt::MouseButtons b)
{
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}

// Also a bit mask: Shift with Alt gives 1 + 4 = 5.
int VBShift(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

// Errors listed here carry the controls' own wording; other numbers take the general runtime text.
void RaiseControlError(int number, const QString& source)
{
    QString text;
    switch (number) {
    case errElementNotFound: text = QStringLiteral("Element not found"); break;
    case errKeyNotUnique: text = QStringLiteral("Key is not unique in collection"); break;
    case errInvalidKey: text = QStringLiteral("Invalid key"); break;
    case errIndexOutOfBounds: text = QStringLiteral("Index out of bounds"); break;
    case errCancel: text = QStringLiteral("Cancel was selected."); break;
    case errSubscript: text = QStringLiteral("Subscript out of range"); break;
    case errInvalidProperty: text = QStringLiteral("Invalid property value"); break;
    case errInvalidRow: text = QStringLiteral("Invalid Row value"); break;
    case errInvalidCol: text = QStringLiteral("Invalid Col value"); break;
    default: text = vb::RuntimeErrorText(number);
    }
    vb::Raise(number, source, text);
}

// On a release, buttons() no longer contains the button that went up, so button() is read instead;
// other events report all the buttons held. Releasing right while left stays down gives 2, moving
// with both down gives 3. The caller passes the point, and so chooses which widget's coordinates
// are reported.
VBMouseArgs VBMouse(const QMouseEvent* e, const QPoint& p)
{
    const int button = e->type() == QEvent::MouseButtonRelease ? VBButton(e->button()) : VBButton(e->buttons());
    return {button, VBShift(e->modifiers()), float(PixelsToTwips(p.x())), float(PixelsToTwips(p.y()))};
}

VBKeyArgs VBKey(const QKeyEvent* e) { return {VBKeyCode(e->key()), VBShift(e->modifiers())}; }

} // namespace platform::ui

namespace platform::ui {

DragRunner& dragRunner()
{
    static DragRunner runner = [](QWidget* source, QMimeData* mime, int allowed) {
        // The drag lives on the heap with the source as parent, as Qt requires, and takes
        // ownership of the mime data.
        auto* drag = new QDrag(source);
        drag->setMimeData(mime);
        Qt::DropActions actions;
        if (allowed & vbDropEffectCopy)
            actions |= Qt::CopyAction;
        if (allowed & vbDropEffectMove)
            actions |= Qt::MoveAction;
        // exec() returns only when the drag has ended, so events are handled in the meantime and
        // the caller's state may have changed.
        const Qt::DropAction done = drag->exec(actions);
        return done == Qt::MoveAction ? int(vbDropEffectMove) : done == Qt::CopyAction ? int(vbDropEffectCopy) : int(vbDropEffectNone);
    };
    return runner;
}

int RunSuiteDrag(QWidget* source, const DataObject& data, int allowedEffects)
{
    // hasText decides, not the text itself, so an empty text can still be dragged. With neither
    // text nor files no drag starts.
    if (!data.hasText && data.files.isEmpty())
        return vbDropEffectNone;
    auto* mime = new QMimeData;
    if (data.hasText) {
        mime->setText(data.text);
        // The text goes in twice: as plain text for other drop targets, and as UTF-8 under the
        // suite's own format so that a target can recognise it.
        mime->setData(QString::fromLatin1(kSuiteDragFormat), data.text.toUtf8());
    }
    QList<QUrl> urls;
    for (const QString& f : data.files)
        urls << QUrl::fromLocalFile(f);
    if (!urls.isEmpty())
        mime->setUrls(urls);
    const DragRunner& run = dragRunner();
    // An empty runner means no drag takes place. The mime data has not been handed over at this
    // point, so it is deleted here; in the call below it passes to the runner, and a replacement
    // runner must take care of it.
    if (!run) {
        delete mime;
        return vbDropEffectNone;
    }
    return run(source, mime, allowedEffects);
}

} // namespace platform::ui
