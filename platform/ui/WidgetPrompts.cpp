/*
 * Answers prompt requests with Qt's modal dialogs and menus: ask picks a handler by the request's
 * kind, and the handler turns the options into widget settings and the user's answer into a
 * PromptReply. PopupMenu serves callers that hold a QMenu: it describes the menu as items, sends
 * the request to the current prompt service and triggers the chosen action unless the reply says
 * that was done. install makes one shared instance that service, and its busy counter drives the
 * wait cursor, which messageBox lifts while its box is open.
 */
#include "platform/ui/WidgetPrompts.h"

#include <QApplication>
#include <QColorDialog>
#include <QCursor>
#include <QFileDialog>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QWidget>

namespace platform::ui {

// An owner that is null or not a widget falls back to the active window, which can itself be null;
// the dialog then has no parent.
static QWidget* ownerWidget(QObject* owner)
{
    if (auto* w = qobject_cast<QWidget*>(owner))
        return w->window();
    return QApplication::activeWindow();
}

PromptReply WidgetPrompts::ask(const PromptRequest& request)
{
    switch (request.kind) {
    case PromptRequest::Message: return messageBox(request);
    case PromptRequest::Input: return inputBox(request);
    case PromptRequest::OpenFile: case PromptRequest::SaveFile: return fileDialog(request);
    case PromptRequest::Folder: return folderDialog(request);
    case PromptRequest::Printer: return printerDialog(request);
    case PromptRequest::PopupMenu: return popupMenu(request);
    case PromptRequest::Color: return colorDialog(request);
    // A kind without a dialog here comes back as not accepted, like a prompt the user cancelled.
    default: {
        PromptReply r;
        r.accepted = false;
        return r;
    }
    }
}

PromptReply WidgetPrompts::messageBox(const PromptRequest& request)
{
    // The hourglass must not hide the pointer while the user answers.
    const bool wasBusy = m_busy > 0;
    if (wasBusy)
        QApplication::restoreOverrideCursor();

    QMessageBox box(ownerWidget(request.owner));
    box.setWindowTitle(request.title);
    box.setText(request.text);
    // The icon is one value held in three bits, not separate flags, so it is masked and compared
    // whole: style 0x24 gives 0x20, the question icon.
    switch (request.style & 0x70) {
    case vb::vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vb::vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vb::vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vb::vbInformation: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon);
    }
    // clickedButton reports a widget, so this map leads from it back to the vb result.
    QMap<QAbstractButton*, int> results;
    const QList<int> buttons = vb::MsgBoxButtons(request.style);
    const int def = vb::MsgBoxDefaultButton(request.style);
    for (int b : buttons) {
        QMessageBox::StandardButton sb = QMessageBox::Ok;
        switch (b) {
        case vb::vbOK: sb = QMessageBox::Ok; break;
        case vb::vbCancel: sb = QMessageBox::Cancel; break;
        case vb::vbAbort: sb = QMessageBox::Abort; break;
        case vb::vbRetry: sb = QMessageBox::Retry; break;
        case vb::vbIgnore: sb = QMessageBox::Ignore; break;
        case vb::vbYes: sb = QMessageBox::Yes; break;
        case vb::vbNo: sb = QMessageBox::No; break;
        }
        QPushButton* pb = box.addButton(sb);
        results[pb] = b;
        if (b == def)
            box.setDefaultButton(pb);
    }
    if (request.style & vb::vbMsgBoxHelpButton) {
        // Help shows the box's topic and leaves the box open: the button box's own
        // handling, which would end the box, is cut off.
        QPushButton* help = box.addButton(QMessageBox::Help);
        help->setObjectName(QStringLiteral("cmdHelp"));
        QObject::disconnect(help, &QAbstractButton::clicked, nullptr, nullptr);
        QObject::connect(help, &QAbstractButton::clicked, &box, [request] { ShowMessageBoxHelp(request); });
        // F1 clicks the Help button instead of calling the help itself, so both ways share one
        // path. The shortcut is a child of the box and goes with it.
        auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), &box);
        QObject::connect(f1, &QShortcut::activated, help, &QAbstractButton::click);
    }
    // Only the owner waits for the answer, so the help window stays usable.
    if (box.parentWidget())
        box.setWindowModality(Qt::WindowModal);
    // Escape answers Cancel where there is one, or else the only button. Help is added apart from
    // this list and not counted, so a box with OK and Help still closes with OK. Other sets are
    // left to QMessageBox's own choice.
    if (buttons.contains(vb::vbCancel)) {
        for (auto it = results.begin(); it != results.end(); ++it)
            if (it.value() == vb::vbCancel)
                box.setEscapeButton(it.key());
    } else if (buttons.size() == 1) {
        box.setEscapeButton(results.firstKey());
    }
    box.exec();
    PromptReply r;
    // Accepted whichever button was pressed, Cancel included; callers must look at button.
    r.accepted = true;
    // If the clicked button is not in the map, or there is none, the answer is Cancel where
    // offered and otherwise the default button.
    r.button = results.value(box.clickedButton(), buttons.contains(vb::vbCancel) ? int(vb::vbCancel) : def);
    if (wasBusy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    return r;
}

PromptReply WidgetPrompts::inputBox(const PromptRequest& request)
{
    bool ok = false;
    const QString text = QInputDialog::getText(ownerWidget(request.owner), request.title, request.text,
                                               QLineEdit::Normal, request.defaultText, &ok);
    PromptReply r;
    r.accepted = ok;
    // An entry confirmed empty also gives empty text, so accepted or button tells it from a
    // cancelled box.
    r.text = ok ? text : QString();
    r.button = ok ? vb::vbOK : vb::vbCancel;
    return r;
}

PromptReply WidgetPrompts::fileDialog(const PromptRequest& request)
{
    const QVariantMap& o = request.options;
    QFileDialog dlg(ownerWidget(request.owner), request.title);
    const bool save = request.kind == PromptRequest::SaveFile;
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving must allow a name that does not exist yet; opening insists on existing files.
    if (save)
        dlg.setFileMode(QFileDialog::AnyFile);
    else
        dlg.setFileMode(o.value(PromptOption::MultiSelect).toBool() ? QFileDialog::ExistingFiles
                                                                    : QFileDialog::ExistingFile);
    const QStringList filters = o.value(QStringLiteral("qtFilters")).toStringList();
    if (!filters.isEmpty()) {
        dlg.setNameFilters(filters);
        // The index counts from 1: 2 selects filters[1]. A missing option reads as 0 and, like an
        // index past the end, leaves the dialog's own choice.
        const int index = o.value(PromptOption::FilterIndex).toInt();
        if (index >= 1 && index <= filters.size())
            dlg.selectNameFilter(filters[index - 1]);
    }
    const QString dir = o.value(PromptOption::InitDir).toString();
    if (!dir.isEmpty())
        dlg.setDirectory(dir);
    const QString name = o.value(PromptOption::FileName).toString();
    if (!name.isEmpty() && !name.contains(QChar(0)))
        dlg.selectFile(name);
    // Dots are taken out, so ".txt" and "txt" give the same suffix.
    const QString ext = o.value(PromptOption::DefaultExt).toString();
    if (!ext.isEmpty())
        dlg.setDefaultSuffix(QString(ext).remove(u'.'));
    // 0x2: the overwrite question.
    if (!(o.value(PromptOption::Flags).toInt() & 0x2))
        dlg.setOption(QFileDialog::DontConfirmOverwrite);
    PromptReply r;
    if (dlg.exec() != QDialog::Accepted)
        return r;
    r.accepted = true;
    r.files = dlg.selectedFiles();
    // Back to counting from 1: the first filter gives 1, and a filter not in the list gives 0,
    // since indexOf returns -1.
    r.index = int(filters.indexOf(dlg.selectedNameFilter())) + 1;
    return r;
}

PromptReply WidgetPrompts::folderDialog(const PromptRequest& request)
{
    PromptReply r;
    const QString dir = QFileDialog::getExistingDirectory(ownerWidget(request.owner), request.title,
                                                          request.options.value(PromptOption::InitDir).toString());
    // A cancelled dialog returns an empty path, which is the only sign of it.
    r.accepted = !dir.isEmpty();
    if (r.accepted)
        r.files << dir;
    r.text = dir;
    return r;
}

PromptReply WidgetPrompts::colorDialog(const PromptRequest& request)
{
    const QVariant preset = request.options.value(PromptOption::Colour);
    // Red sits in the low byte and blue in the third: 0xFF8000 is red 0, green 0x80, blue 0xFF.
    // The reply is packed the same way, so a colour survives the round trip.
    const qint32 bgr = preset.isValid() ? preset.toInt() : 0;
    const QColor start = preset.isValid() ? QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF) : QColor(Qt::black);
    const QColor c = QColorDialog::getColor(start, ownerWidget(request.owner), request.title);
    PromptReply r;
    // getColor returns an invalid colour on cancel; the reply then carries no colour entry.
    r.accepted = c.isValid();
    if (r.accepted)
        r.extra[PromptOption::Colour] = qint32(c.red() | (c.green() << 8) | (c.blue() << 16));
    return r;
}

PromptReply WidgetPrompts::printerDialog(const PromptRequest& request)
{
    const QVariantMap& o = request.options;
    QPrinter printer;
    // A missing count reads as 0 and is raised to 1.
    printer.setCopyCount(std::max(1, o.value(QStringLiteral("copies")).toInt()));
    QPrintDialog dlg(&printer, ownerWidget(request.owner));
    dlg.setWindowTitle(request.title);
    const int minPage = o.value(QStringLiteral("min")).toInt(), maxPage = o.value(QStringLiteral("max")).toInt();
    if (maxPage > 0)
        dlg.setMinMax(std::max(1, minPage), maxPage);
    PromptReply r;
    if (dlg.exec() != QDialog::Accepted)
        return r;
    r.accepted = true;
    r.extra[QStringLiteral("copies")] = printer.copyCount();
    r.extra[QStringLiteral("fromPage")] = printer.fromPage();
    r.extra[QStringLiteral("toPage")] = printer.toPage();
    r.extra[QStringLiteral("printer")] = printer.printerName();
    // The two low bits are cleared and set anew from the user's choice, the others pass through:
    // 0x5 becomes 0x6 for a page range, 0x5 for a selection and 0x4 otherwise.
    int flags = o.value(PromptOption::Flags).toInt() & ~0x3;
    if (printer.printRange() == QPrinter::PageRange)
        flags |= 0x2;
    else if (printer.printRange() == QPrinter::Selection)
        flags |= 0x1;
    r.extra[QStringLiteral("flags")] = flags;
    return r;
}

// Builds menu entries from maps shaped as itemsOf makes them, calling itself for submenus.
// Visibility is tested first, so a hidden entry drops out with its whole branch; missing "visible"
// and "enabled" count as true.
static void addItems(QMenu* menu, const QVariantList& items)
{
    for (const QVariant& v : items) {
        const QVariantMap m = v.toMap();
        if (!m.value(QStringLiteral("visible"), true).toBool())
            continue;
        if (m.value(QStringLiteral("separator")).toBool()) {
            menu->addSeparator();
            continue;
        }
        // The key's presence makes a submenu, even with an empty list.
        if (m.contains(QStringLiteral("items"))) {
            QMenu* sub = menu->addMenu(m.value(QStringLiteral("caption")).toString());
            sub->setEnabled(m.value(QStringLiteral("enabled"), true).toBool());
            addItems(sub, m.value(QStringLiteral("items")).toList());
            continue;
        }
        QAction* a = menu->addAction(m.value(QStringLiteral("caption")).toString());
        // The object name is what popupMenu reports for the chosen entry.
        a->setObjectName(m.value(QStringLiteral("name")).toString());
        a->setEnabled(m.value(QStringLiteral("enabled"), true).toBool());
        if (m.value(QStringLiteral("checked")).toBool()) {
            a->setCheckable(true);
            a->setChecked(true);
        }
    }
}

PromptReply WidgetPrompts::popupMenu(const PromptRequest& request)
{
    PromptReply r;
    // Without a QMenu in the options the cast gives null and the menu is built from the items
    // below.
    if (auto* menu = qobject_cast<QMenu*>(request.options.value(PromptOption::Menu).value<QObject*>())) {
        // The menu's own actions run their commands when triggered.
        QAction* chosen = menu->exec(QCursor::pos());
        r.accepted = chosen != nullptr;
        r.text = chosen ? chosen->objectName() : QString();
        // Tells PopupMenu not to trigger the action a second time.
        r.extra[PromptOption::Handled] = true;
        return r;
    }
    QMenu menu(ownerWidget(request.owner));
    addItems(&menu, request.options.value(PromptOption::Items).toList());
    QAction* chosen = menu.exec(QCursor::pos());
    r.accepted = chosen != nullptr;
    // The action belongs to the local menu, so its name is copied out before the menu is destroyed
    // on return.
    r.text = chosen ? chosen->objectName() : QString();
    return r;
}

// Hidden and disabled actions are listed too, with their state; "items" is set only where an
// action has a submenu.
static QVariantList itemsOf(QMenu* menu)
{
    QVariantList items;
    for (QAction* a : menu->actions()) {
        QVariantMap m;
        m[QStringLiteral("name")] = a->objectName();
        m[QStringLiteral("caption")] = a->text();
        m[QStringLiteral("enabled")] = a->isEnabled();
        m[QStringLiteral("visible")] = a->isVisible();
        m[QStringLiteral("checked")] = a->isChecked();
        m[QStringLiteral("separator")] = a->isSeparator();
        if (QMenu* sub = a->menu<QMenu*>())
            m[QStringLiteral("items")] = itemsOf(sub);
        items << m;
    }
    return items;
}

// Searches depth first and returns the first match, so names should be unique across the menu and
// its submenus.
static QAction* findAction(QMenu* menu, const QString& name)
{
    for (QAction* a : menu->actions()) {
        if (a->objectName() == name && !a->isSeparator())
            return a;
        if (QMenu* sub = a->menu<QMenu*>())
            if (QAction* found = findAction(sub, name))
                return found;
    }
    return nullptr;
}

QAction* PopupMenu(QMenu* menu, QObject* owner)
{
    if (!menu)
        return nullptr;
    PromptRequest r;
    r.kind = PromptRequest::PopupMenu;
    r.text = menu->objectName();
    r.owner = owner;
    // The request carries both a description and the menu itself, so a prompt service can answer
    // from either.
    r.options[PromptOption::Items] = itemsOf(menu);
    r.options[PromptOption::Menu] = QVariant::fromValue<QObject*>(menu);
    const PromptReply reply = Prompts().ask(r);
    // The reply names the action by its object name; an empty one, as after a cancelled menu,
    // gives nullptr.
    QAction* chosen = reply.text.isEmpty() ? nullptr : findAction(menu, reply.text);
    // A service that answers from the items alone could name an entry the user cannot click, so
    // state is checked before triggering. The action is returned either way.
    if (chosen && !reply.extra.value(PromptOption::Handled).toBool() && chosen->isEnabled() && chosen->isVisible())
        chosen->trigger();
    return chosen;
}

void WidgetPrompts::setBusy(bool busy)
{
    // Calls nest: after two with true, only the second false restores the cursor. Just the steps
    // between 0 and 1 touch Qt's cursor stack, and a surplus false is ignored.
    if (busy) {
        if (m_busy++ == 0)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (m_busy > 0) {
        if (--m_busy == 0)
            QApplication::restoreOverrideCursor();
    }
}

void WidgetPrompts::install()
{
    // Static, so the pointer handed over outlives this call; installing again registers the same
    // instance.
    static WidgetPrompts instance;
    SetPromptService(&instance);
}

} // namespace platform::ui
