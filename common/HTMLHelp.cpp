#include "common/HTMLHelp.h"
#include "platform/HelpService.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"
#include "platform/Registry.h"
#include "platform/VB.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>

using platform::HelpRequest;

namespace {

const QString kTitle = QStringLiteral("HTML Help Class");

void warn(const QString& text) { platform::MsgBox(text, vb::vbExclamation, kTitle); }
void inform(const QString& text) { platform::MsgBox(text, vb::vbInformation, kTitle); }

bool isChm(const QString& name) { return name.endsWith(QStringLiteral("chm"), Qt::CaseInsensitive); }

QString baseName(const QString& path)
{
    const QString p = platform::ToLocalPath(path);
    return p.mid(p.lastIndexOf(u'/') + 1);
}

bool hasFolder(const QString& path) { return platform::ToLocalPath(path).contains(u'/'); }

} // namespace

QString HTMLHelp::RegistryKey() { return QStringLiteral("Software\\Microsoft\\Windows\\HTML Help"); }

bool HTMLHelp::HHInstalled() const { return true; }
QString HTMLHelp::HHVersion() const { return QString::fromLatin1(qVersion()); }
QString HTMLHelp::IEVersion() const { return QString::fromLatin1(qVersion()); }
QString HTMLHelp::HHFriendlyName() const { return QStringLiteral("unknown"); }
QString HTMLHelp::IEFriendlyName() const { return QStringLiteral("unknown"); }
bool HTMLHelp::HHVerifyMinConfig(const QString&, const QString&) const { return true; }

void HTMLHelp::HHDeleteJumpURLSysMenu(QObject*) {}

void HTMLHelp::HHCheckRegistry(const QString& fileName)
{
    const QString name = baseName(fileName);
    m_regName.clear();
    m_regPath.clear();
    m_regExists = false;
    if (!isChm(name))
        return;
    const QString folder = platform::Registry::getString(platform::Hive::LocalMachine, RegistryKey(), name);
    if (folder.isEmpty())
        return;
    m_regName = name;
    m_regPath = folder;
    m_regExists = QFileInfo::exists(platform::JoinPath(folder, name));
}

bool HTMLHelp::EnsureFileExists(QString& fileName)
{
    if (!hasFolder(fileName)) {
        HHCheckRegistry(fileName);
        const QString folder = !m_regPath.isEmpty() ? m_regPath
                             : (ProgramFolder.isEmpty() ? QCoreApplication::applicationDirPath() : ProgramFolder);
        fileName = platform::JoinPath(folder, fileName);
    }
    const QString found = platform::FindPathNoCase(fileName);
    if (found.isEmpty()) {
        warn(QStringLiteral("The file ") + fileName + QStringLiteral(" does not exist.") + u'\n'
             + QStringLiteral("Please make sure the correct path and file name have been specified."));
        return false;
    }
    fileName = found;
    return true;
}

bool HTMLHelp::prepare(const char* method, QObject* form, QString& book, QString& window, QObject*& owner)
{
    if (!isChm(CHMFile)) {
        warn(CHMFile + QStringLiteral(" is not a valid HTML Help file."));
        return false;
    }
    book = CHMFile;
    if (!EnsureFileExists(book))
        return false;
    if (HHShowOnTop && !form) {
        warn(QStringLiteral("The ") + QString::fromLatin1(method) + QStringLiteral(" method was called ")
             + QStringLiteral("without a form being specified, while HHShowOnTop ") + QStringLiteral("was set to True."));
        return false;
    }
    window = vb::Trim(HHWindow);
    owner = HHShowOnTop ? form : nullptr;
    return true;
}

static quintptr send(HelpRequest& r)
{
    platform::HelpService* s = platform::Help();
    return s ? s->show(r) : 0;
}

#define HH_DISPLAY(method, body)                                      \
    void HTMLHelp::method(QObject* form)                              \
    {                                                                 \
        HelpRequest r;                                                \
        if (!prepare(#method, form, r.book, r.windowType, r.owner))   \
            return;                                                   \
        body;                                                         \
        m_handle = send(r);                                           \
    }

HH_DISPLAY(HHDisplayTopicURL, r.command = HelpRequest::DisplayTopic; r.topic = HHTopicURL)
HH_DISPLAY(HHDisplayTopicID, r.command = HelpRequest::HelpContext; r.contextId = HHTopicID)
HH_DISPLAY(HHDisplaySearch, r.command = HelpRequest::DisplaySearch)
HH_DISPLAY(HHDisplayIndex, r.command = HelpRequest::DisplayIndex)
HH_DISPLAY(HHDisplayContents, r.command = HelpRequest::DisplayToc)

static void fillLink(HelpRequest& r, const QString& keys, const HTMLHelp& h)
{
    r.keywords = keys.split(u';', Qt::SkipEmptyParts);
    r.defaultUrl = h.HHDefaultURL;
    r.msgText = h.HHMsgText;
    r.msgTitle = h.HHMsgTitle;
}

HH_DISPLAY(HHDisplayKeyword, {
    HelpRequest open = r;
    open.command = HelpRequest::DisplayTopic;
    send(open);
    r.command = HelpRequest::KeywordLookup;
    fillLink(r, HHKeyword, *this);
})
HH_DISPLAY(HHDisplayALink, r.command = HelpRequest::ALinkLookup; fillLink(r, HHALink, *this))

#undef HH_DISPLAY

void HTMLHelp::HHRegister(const QString& filePath)
{
    const QString file = baseName(filePath);
    if (file.isEmpty() || !isChm(file))
        return;
    HHCheckRegistry(file);
    if (!m_regName.isEmpty()) {
        inform(QStringLiteral("The file ") + file + QStringLiteral(" is already registered.  ")
               + QStringLiteral("HHRegister will not be run as no action need be taken."));
        return;
    }
    if (!hasFolder(filePath)) {
        warn(QStringLiteral("Cannot register ") + file + QStringLiteral(" without having a supplied path.") + u'"');
        return;
    }
    const QString local = platform::ToLocalPath(filePath);
    const QString folder = local.left(local.lastIndexOf(u'/'));
    if (platform::Registry::createKey(platform::Hive::LocalMachine, RegistryKey()) != 0
        || platform::Registry::setString(platform::Hive::LocalMachine, RegistryKey(), file, folder) != 0)
        warn(QStringLiteral("HTML Help Class: HHRegister Error"));
}

void HTMLHelp::HHUnRegister(const QString& filePath)
{
    const QString file = baseName(filePath);
    HHCheckRegistry(file);
    if (m_regName.isEmpty()) {
        inform(QStringLiteral("The file ") + file + QStringLiteral(" is not registered.  ")
               + QStringLiteral("HHUnRegister will not be run as no action need be taken."));
        return;
    }
    platform::Registry::deleteValue(platform::Hive::LocalMachine, RegistryKey(), file);
}

void HTMLHelp::HHClose()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    HelpRequest r;
    r.command = HelpRequest::CloseAll;
    send(r);
    m_handle = 0;
}

void HTMLHelp::HHDisplayPopup(QObject* form)
{
    HelpRequest r;
    r.command = HelpRequest::TextPopup;
    r.owner = form;
    bool show = false;
    switch (HHPopupType) {
    case 1:
        if (!HHPopupFile.endsWith(QStringLiteral("txt"), Qt::CaseInsensitive)) {
            warn(QStringLiteral("The file specified as the text popup source, '") + HHPopupFile + QStringLiteral("', is not a valid popup file."));
            break;
        }
        r.book = CHMFile;
        r.topic = HHPopupFile;
        r.contextId = HHPopupID;
        show = EnsureFileExists(r.book);
        break;
    case 4:
        r.popupText = HHPopupText;
        show = !HHPopupText.isEmpty();
        break;
    default:
        // Type 2 names a string resource; the programs carry none.
        break;
    }
    if (show)
        send(r);
    HHPopupTextColor = HHPopupBackColor = HHPopupCustomTextColor = HHPopupCustomBackColor = 0;
    HHPopupTextFont = QStringLiteral("Arial");
    HHPopupTextSize = QStringLiteral("10");
    HHPopupTextBold = HHPopupTextItalic = HHPopupTextUnderline = false;
}

void HTMLHelp::HHInvokeWhatsThisHelp(QObject* form)
{
    HelpRequest r;
    r.command = HelpRequest::WhatsThis;
    r.owner = form;
    send(r);
}

QString HTMLHelp::HHSetHelpFile(int kind) const
{
    const QString folder = ProgramFolder.isEmpty() ? QCoreApplication::applicationDirPath() : ProgramFolder;
    if (kind == 1)
        return platform::JoinPath(folder, QStringLiteral("Library.chm"));
    if (kind == 2)
        return platform::JoinPath(folder, QStringLiteral("Library.txt"));
    return QString();
}

HTMLHelp& AppHelp()
{
    static HTMLHelp help;
    return help;
}

namespace modHHSubclass {

void ShowHelpTopic(const QString& contextId)
{
    AppHelp().HHTopicID = vb::CLng(vb::CDbl(contextId));
    AppHelp().HHDisplayTopicID();
}

void ShowHelpContents() { AppHelp().HHDisplayContents(); }
void ShowHelpIndex() { AppHelp().HHDisplayIndex(); }

} // namespace modHHSubclass
