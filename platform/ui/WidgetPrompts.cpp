#include "platform/ui/WidgetPrompts.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

namespace platform::ui {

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
    switch (request.style & 0x70) {
    case vb::vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vb::vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vb::vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vb::vbInformation: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon);
    }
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
    if (request.style & vb::vbMsgBoxHelpButton)
        box.addButton(QMessageBox::Help);
    if (buttons.contains(vb::vbCancel)) {
        for (auto it = results.begin(); it != results.end(); ++it)
            if (it.value() == vb::vbCancel)
                box.setEscapeButton(it.key());
    } else if (buttons.size() == 1) {
        box.setEscapeButton(results.firstKey());
    }
    box.exec();
    PromptReply r;
    r.accepted = true;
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
    r.text = ok ? text : QString();
    r.button = ok ? vb::vbOK : vb::vbCancel;
    return r;
}

void WidgetPrompts::setBusy(bool busy)
{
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
    static WidgetPrompts instance;
    SetPromptService(&instance);
}

} // namespace platform::ui
