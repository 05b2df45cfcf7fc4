/*
 * Builds a SCORM package by unpacking a template zip into a work folder, filling the placeholders
 * in its launch page and manifest, and zipping the folder to the requested path. The tester
 * address is asked for and checked first, so a cancelled or refused entry returns false before the
 * disk is touched. After that, a text file that cannot be read or written raises a runtime error
 * instead of returning false. The work folder carries all data between the steps, so their order
 * matters.
 */
#include "common/Scorm.h"
#include "common/ZipClass.h"
#include "common/ZipExtractionClass.h"
#include "common/modRegistry.h"
#include "common/modTmp.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"
#include "platform/VB.h"
#include "platform/VLError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

namespace Scorm {

namespace {

// A file of the work folder, whatever the letter case the template used.
QString WorkFile(const QString& folder, const QString& name)
{
    const QString found = platform::FindPathNoCase(platform::JoinPath(folder, name));
    // With no match the plain path is returned, so the caller's open fails on a name that can be
    // reported.
    return found.isEmpty() ? platform::JoinPath(folder, name) : found;
}

QString ReadText(const QString& path)
{
    QFile f(path);
    // Error 75 means the file exists but cannot be opened, 53 that it is not there.
    if (!f.open(QIODevice::ReadOnly))
        vb::RaiseRuntime(QFileInfo::exists(path) ? 75 : 53);
    return vb::FromCp1252(f.readAll());
}

void WriteText(const QString& path, const QString& text)
{
    // QSaveFile replaces the target only on commit, so a failed write leaves the previous file
    // intact.
    QSaveFile f(path);
    const QByteArray bytes = vb::ToCp1252(text + QStringLiteral("\r\n"));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        vb::RaiseRuntime(75);
}

// Text placed into the manifest or the launch page: the reserved characters as
// entities, and everything beyond ASCII as character references, so the file stays
// well-formed whatever encoding it declares.
QString MarkupText(const QString& s)
{
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        switch (c.unicode()) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case '"': out += QStringLiteral("&quot;"); break;
        case '\'': out += QStringLiteral("&apos;"); break;
        default:
            if (c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') {
                out += u' ';   // not allowed in XML 1.0 at all
            } else if (c.unicode() < 0x80) {
                out += c;
            } else {
                char32_t code = c.unicode();
                // Characters beyond U+FFFF take two UTF-16 units and must become one reference:
                // D83D DE00 gives &#128512;. The ++i steps over the second unit so it isn't
                // written again.
                if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate())
                    code = QChar::surrogateToUcs4(c, s.at(++i));
                out += QStringLiteral("&#") + QString::number(uint32_t(code)) + u';';
            }
        }
    }
    return out;
}

// The launch page sends the learner's browser there: only web addresses will do.
bool IsWebAddress(const QString& typed)
{
    const QUrl url(typed, QUrl::StrictMode);
    return url.isValid() && (url.scheme() == QStringLiteral("http") || url.scheme() == QStringLiteral("https"))
        && !url.host().isEmpty();
}

} // namespace

Folders FoldersOf(const QString& programFolder)
{
    Folders f;
    f.programFolder = platform::ToLocalPath(programFolder);
    f.workFolder = modTmp::GetTmpPath(f.programFolder, QStringLiteral("scorm12"));
    return f;
}

Folders DefaultFolders()
{
    return FoldersOf(modRegistry::GetHKLMValue(modRegistry::SuiteKey(), QStringLiteral("myPath")).toString());
}

QString TemplatePath(const Folders& folders)
{
    // An empty result stands for an unknown program folder as well as a template that was not
    // found.
    if (folders.programFolder.isEmpty())
        return QString();
    return platform::FindPathNoCase(platform::JoinPath(folders.programFolder, QStringLiteral("scorm12.zip")));
}

QString ExampleTesterURL()
{
    const QString v = modRegistry::GetHKLMValue(modRegistry::SuiteKey(), QStringLiteral("WebTesterURL")).toString();
    return v.isEmpty() ? QStringLiteral("http://localhost/webtester") : v;
}

QString LaunchAddress(const QString& testerURL, int32_t tstId, int32_t clId)
{
    // For test 12 and class 3 the part added is /scorm?tst_id=12&cl_id=3. An empty testerURL
    // yields that part alone, which the export relies on.
    return testerURL + QStringLiteral("/scorm?tst_id=") + QString::number(tstId) + QStringLiteral("&cl_id=")
        + QString::number(clId);
}

bool ExportScormPackage(int32_t tstId, const QString& tstName, int32_t clId, const QString& clName,
                        const QString& packagePath)
{
    return ExportScormPackage(tstId, tstName, clId, clName, packagePath, DefaultFolders());
}

bool ExportScormPackage(int32_t tstId, const QString& tstName, int32_t clId, const QString& clName,
                        const QString& packagePath, const Folders& folders)
{
    const QString example = ExampleTesterURL();
    const QString url = platform::InputBox(QStringLiteral("Please enter the URL for web tester (ex. ") + example
                                               + QStringLiteral(")"),
                                           QStringLiteral("Web Rizode URL"), example);
    // Covers a cleared box as well as Cancel; neither shows a message.
    if (url.isEmpty())
        return false;
    if (!IsWebAddress(url)) {
        platform::MsgBox(QStringLiteral("The web tester address must begin with http:// or https://."), vb::vbExclamation);
        return false;
    }

    const QString work = folders.workFolder;
    // Everything in this folder ends up in the package, so leftovers of an earlier export must go
    // before the template is unpacked.
    modTmp::DeleteFolderTree(work);
    modTmp::EnsureTmpFolder(folders.programFolder, work);

    {
        // The inner scope destroys the zip reader before the extracted files are rewritten.
        ZipExtractionClass zip;
        const QString tpl = TemplatePath(folders);
        // If the template cannot be opened, nothing is extracted and the export goes on to
        // ReadText below, which raises the error when launch.htm is missing.
        if (zip.OpenZip(tpl.isEmpty() ? platform::JoinPath(folders.programFolder, QStringLiteral("scorm12.zip")) : tpl))
            zip.Extract(work, true, true);
        zip.CloseZip();
    }

    const QString launch = WorkFile(work, QStringLiteral("launch.htm"));
    QString text = ReadText(launch);
    // The typed address is escaped; the part that follows it is the page's own.
    text.replace(QStringLiteral("{URL}"), MarkupText(url) + LaunchAddress(QString(), tstId, clId));
    WriteText(launch, text);

    const QString manifest = WorkFile(work, QStringLiteral("imsmanifest.xml"));
    text = ReadText(manifest);
    // Names are escaped before insertion, so a class called R&D goes in as R&amp;D and the
    // manifest stays parseable.
    text.replace(QStringLiteral("{CL_NAME}"), MarkupText(clName));
    text.replace(QStringLiteral("{TST_NAME}"), MarkupText(tstName));
    WriteText(manifest, text);

    // Packing comes last because the files are taken from disk, where both edited texts must
    // already be saved.
    ZipClass package;
    package.AddDirectory(work);
    package.WriteZip(packagePath, true);
    return true;
}

} // namespace Scorm
