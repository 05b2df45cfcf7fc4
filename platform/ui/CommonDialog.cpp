/*
 * Copies the control's settings into a PromptRequest, lets Prompts().ask() answer it and writes an
 * accepted reply back into the same members. Settings and results share those members, so a second
 * call starts from the file name or page range the first one returned. ShowOpen() and ShowSave()
 * both run showFile(), and each Show method leaves a refused prompt through cancelled().
 * BrowseForFolder() keeps no state and reports a cancel by its return value alone.
 */
#include "platform/ui/CommonDialog.h"
#include "platform/ui/Controls.h"
#include "platform/Prompt.h"

#include <QDir>
#include <QFileInfo>

namespace platform::ui {

CommonDialog::CommonDialog(QObject* parent, const QString& name) : QObject(parent) { setObjectName(name); }

// Reads the parts in pairs, so a last description without a pattern is dropped and an empty filter
// gives an empty list. "Text (*.txt)|*.txt; *.log" becomes "Text [*.txt] (*.txt *.log)".
QStringList CommonDialog::QtFilters(const QString& vbFilter)
{
    QStringList out;
    const QStringList parts = vbFilter.split(u'|');
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        for (QString& p : patterns)
            p = p.trimmed();
        QString desc = parts[i];
        desc.replace(u'(', u'[').replace(u')', u']');   // Qt reads the patterns from the parentheses
        out << desc + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    return out;
}

// Without a NUL the text is one name and comes back unchanged. Otherwise the first part is the
// folder: "/a", "x.txt", "y.txt" give "/a/x.txt" and "/a/y.txt". Empty parts are skipped, so a
// trailing NUL adds no file.
QStringList CommonDialog::SelectedFiles(const QString& fileName)
{
    const QStringList parts = fileName.split(QChar(0));
    if (parts.size() < 2)
        return fileName.isEmpty() ? QStringList() : QStringList{fileName};
    QStringList files;
    const QDir folder(parts.first());
    for (int i = 1; i < parts.size(); ++i)
        if (!parts[i].isEmpty())
            files << folder.filePath(parts[i]);
    return files;
}

// The Show methods call this before they store anything, so a cancelled dialog leaves the earlier
// file name, colour and pages as they were.
bool CommonDialog::cancelled()
{
    if (m_cancelError)
        RaiseControlError(errCancel, QStringLiteral("CommonDialog"));
    return false;
}

bool CommonDialog::showFile(bool save)
{
    PromptRequest r;
    r.kind = save ? PromptRequest::SaveFile : PromptRequest::OpenFile;
    r.title = m_title.isEmpty() ? (save ? QStringLiteral("Save As") : QStringLiteral("Open")) : m_title;
    r.text = r.title;
    r.owner = parent();
    r.options[PromptOption::Filter] = m_filter;
    r.options[QStringLiteral("qtFilters")] = QtFilters(m_filter);
    r.options[PromptOption::FilterIndex] = m_filterIndex;
    r.options[PromptOption::FileName] = m_fileName;
    r.options[PromptOption::InitDir] = m_initDir;
    r.options[PromptOption::DefaultExt] = m_defaultExt;
    r.options[PromptOption::Flags] = m_flags;
    // The flag counts for opening only; a save prompt never asks for several files.
    r.options[PromptOption::MultiSelect] = !save && (m_flags & cdlOFNAllowMultiselect);
    const PromptReply reply = Prompts().ask(r);
    // An accepted reply without files counts as cancelled too; files.first() below relies on this.
    if (!reply.accepted || reply.files.isEmpty())
        return cancelled();
    // An index of 0 or less means the reply names no filter, and the earlier one stays.
    if (reply.index > 0)
        m_filterIndex = reply.index;
    QStringList files = reply.files;
    // Only a name without a suffix is extended. The dot is taken out of the setting and added
    // here, so "txt" and ".txt" both turn "report" into "report.txt".
    if (save && !m_defaultExt.isEmpty() && QFileInfo(files.first()).suffix().isEmpty())
        files.first() += u'.' + QString(m_defaultExt).remove(u'.');
    if (files.size() == 1) {
        m_fileName = QDir::toNativeSeparators(files.first());
        m_fileTitle = QFileInfo(files.first()).fileName();
    } else {
        // Several files: the folder, then each name, separated by NUL.
        QStringList parts{QFileInfo(files.first()).absolutePath()};
        // Only the first file's folder is stored, so the files must share one folder.
        // SelectedFiles() reads this form back.
        for (const QString& f : files)
            parts << QFileInfo(f).fileName();
        m_fileName = parts.join(QChar(0));
        m_fileTitle.clear();
    }
    return true;
}

bool CommonDialog::ShowOpen() { return showFile(false); }
bool CommonDialog::ShowSave() { return showFile(true); }

bool CommonDialog::ShowColor()
{
    PromptRequest r;
    r.kind = PromptRequest::Color;
    r.title = m_title.isEmpty() ? QStringLiteral("Color") : m_title;
    r.text = r.title;
    r.owner = parent();
    r.options[PromptOption::Flags] = m_flags;
    if (m_flags & cdlCCRGBInit)
        r.options[PromptOption::Colour] = m_color;
    const PromptReply reply = Prompts().ask(r);
    if (!reply.accepted)
        return cancelled();
    // A reply that carries no colour keeps the present one.
    m_color = reply.extra.value(PromptOption::Colour, m_color).toInt();
    return true;
}

bool CommonDialog::ShowPrinter()
{
    PromptRequest r;
    r.kind = PromptRequest::Printer;
    r.title = m_title.isEmpty() ? QStringLiteral("Print") : m_title;
    r.text = r.title;
    r.owner = parent();
    r.options[PromptOption::Flags] = m_flags;
    r.options[QStringLiteral("copies")] = m_copies;
    r.options[QStringLiteral("fromPage")] = m_fromPage;
    r.options[QStringLiteral("toPage")] = m_toPage;
    r.options[QStringLiteral("min")] = m_min;
    r.options[QStringLiteral("max")] = m_max;
    const PromptReply reply = Prompts().ask(r);
    if (!reply.accepted)
        return cancelled();
    // Values missing from the reply keep their present setting, except the printer name, which
    // becomes empty. The flags are replaced as well, so Flags() tells the caller what the dialog
    // returned.
    m_copies = reply.extra.value(QStringLiteral("copies"), m_copies).toInt();
    m_fromPage = reply.extra.value(QStringLiteral("fromPage"), m_fromPage).toInt();
    m_toPage = reply.extra.value(QStringLiteral("toPage"), m_toPage).toInt();
    m_flags = reply.extra.value(QStringLiteral("flags"), m_flags).toInt();
    m_printer = reply.extra.value(QStringLiteral("printer")).toString();
    return true;
}

QString BrowseForFolder(const QString& title, const QString& startFolder, QObject* owner)
{
    PromptRequest r;
    r.kind = PromptRequest::Folder;
    r.title = title;
    r.text = title;
    r.owner = owner;
    r.options[PromptOption::InitDir] = startFolder;
    const PromptReply reply = Prompts().ask(r);
    if (!reply.accepted)
        return {};
    // The first file is the folder; a reply with no files gives its text instead.
    return reply.files.value(0, reply.text);
}

} // namespace platform::ui
