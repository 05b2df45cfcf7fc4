#include "platform/ui/Controls.h"
#include "platform/VLError.h"

#include <QApplication>
#include <QPalette>
#include <QRegularExpression>

namespace platform::ui {

QColor VBColorToQColor(uint32_t v)
{
    if (v & 0x80000000u) {
        const QPalette p = QApplication::palette();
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
        default: return p.color(QPalette::Window);
        }
    }
    return QColor(int(v & 255), int((v >> 8) & 255), int((v >> 16) & 255));
}

uint32_t QColorToVBColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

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
    default: text = vb::RuntimeErrorText(number);
    }
    vb::Raise(number, source, text);
}

} // namespace platform::ui
