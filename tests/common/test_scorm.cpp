/*
 * Exports SCORM packages from a small template and checks them with outside tools. The fixture
 * zips a template into a fresh program folder; each test then queues the answers to the prompts,
 * calls the export, and unpacks the result to look at its manifest and launch page. Answers must
 * be queued before the export that asks for them. The tests cover names and addresses with special
 * characters, a cancelled prompt, repeated export, a lost template, folders taken from the
 * registry, refused addresses and the template that the build makes.
 */
#include "common/Scorm.h"
#include "common/ZipClass.h"
#include "common/ZipExtractionClass.h"
#include "common/modRegistry.h"
#include "platform/VB.h"
#include "platform/VLError.h"
#include "tests/common/TestFiles.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using vts::test::prompts;
using vts::test::ReadFile;
using vts::test::WriteFile;

namespace {

// The test name stands in two places and the class name in one, all as element text, so the names
// must be escaped for XML when they are filled in. The rest has to satisfy the schema that
// ExpectValidManifest() uses.
const char* kManifest =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<manifest identifier=\"vts.test.package\" version=\"1\"\r\n"
    "  xmlns=\"http://www.imsproject.org/xsd/imscp_rootv1p1p2\"\r\n"
    "  xmlns:adlcp=\"http://www.adlnet.org/xsd/adlcp_rootv1p2\"\r\n"
    "  xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\r\n"
    "  xsi:schemaLocation=\"http://www.imsproject.org/xsd/imscp_rootv1p1p2 imscp_rootv1p1p2.xsd\r\n"
    "                      http://www.adlnet.org/xsd/adlcp_rootv1p2 adlcp_rootv1p2.xsd\">\r\n"
    "  <metadata>\r\n"
    "    <schema>ADL SCORM</schema>\r\n"
    "    <schemaversion>1.2</schemaversion>\r\n"
    "  </metadata>\r\n"
    "  <organizations default=\"org_1\">\r\n"
    "    <organization identifier=\"org_1\">\r\n"
    "      <title>{CL_NAME}: {TST_NAME}</title>\r\n"
    "      <item identifier=\"item_1\" identifierref=\"resource_1\">\r\n"
    "        <title>{TST_NAME}</title>\r\n"
    "      </item>\r\n"
    "    </organization>\r\n"
    "  </organizations>\r\n"
    "  <resources>\r\n"
    "    <resource identifier=\"resource_1\" type=\"webcontent\" adlcp:scormtype=\"sco\" href=\"launch.htm\">\r\n"
    "      <file href=\"launch.htm\"/>\r\n"
    "      <file href=\"scorm.js\"/>\r\n"
    "    </resource>\r\n"
    "  </resources>\r\n"
    "</manifest>\r\n";

// {URL} stands in two attribute values, so a correct page holds the address twice. The text has no
// line break at its end, which matters for the exact comparison in the first test.
const char* kLaunch =
    "<html><head><script src=\"scorm.js\"></script><meta http-equiv=\"refresh\" content=\"0; url={URL}\"></head>\r\n"
    "<body><a href=\"{URL}\">Start</a></body></html>";

// Returns the exit code and hands the program's output over only when asked, so a check can show
// that output when it fails.
int Exec(const QString& program, const QStringList& args, const QString& cwd, QString* out = nullptr)
{
    const vts::test::ProcResult r = vts::test::Exec(program, args, cwd);
    if (out)
        *out = r.out;
    return r.code;
}

// The shared test data beside the repository; found from this file when the
// environment does not say where the sources are.
QString TestData()
{
    const QString d = vts::test::testdataDir();
    if (!d.isEmpty())
        return d;
    // The first ".." removes the file name, the next three climb from tests/common to the folder
    // that holds the repository, where shared/testdata is looked for. canonicalFilePath() gives an
    // empty string when that folder does not exist.
    return QFileInfo(QDir::cleanPath(QStringLiteral(__FILE__ "/../../../../shared/testdata"))).canonicalFilePath();
}

// GoogleTest builds a new fixture for each test, so each has its own temporary folder, and
// packages or work files never pass from one test to another.
class ScormTest : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    Scorm::Folders folders;
    QString path(const QString& rel) const { return tmp.path() + u'/' + rel; }

    void SetUp() override
    {
        // The template as an add-on would install it, made with Info-ZIP.
        WriteFile(path("tpl/imsmanifest.xml"), kManifest);
        WriteFile(path("tpl/launch.htm"), kLaunch);
        WriteFile(path("tpl/scorm.js"), "function api() { return 1; }\n");
        // A file in a sub-folder, to tell what is unpacked into the work folder from what is
        // packed again.
        WriteFile(path("tpl/extra/inner.txt"), "kept out of the package");
        folders.programFolder = path("prog");
        // The work folder is named but not created here. The path agrees with what
        // DefaultFolders() derives from the program folder, as a later test checks.
        folders.workFolder = path("prog/tmp/scorm12");
        // zip writes the archive into this folder, so it must exist first.
        QDir().mkpath(folders.programFolder);
        QString out;
        // Run inside the template folder on ".", so the entries lie at the archive's root without
        // a "tpl/" prefix. A failed ASSERT in SetUp() makes GoogleTest skip the test body.
        ASSERT_EQ(Exec(QStringLiteral("zip"), {QStringLiteral("-qr"), folders.programFolder + QStringLiteral("/scorm12.zip"),
                                                QStringLiteral(".")}, path("tpl"), &out), 0) << out.toStdString();
    }

    // The package's entries, extracted with Info-ZIP into a fresh folder.
    QStringList Unpack(const QString& package, const QString& into)
    {
        QString out;
        // The -t run checks the archive's checksums before anything is extracted. The target
        // folder should be new, since unzip asks before it overwrites files.
        EXPECT_EQ(Exec(QStringLiteral("unzip"), {QStringLiteral("-t"), package}, tmp.path(), &out), 0) << out.toStdString();
        EXPECT_EQ(Exec(QStringLiteral("unzip"), {QStringLiteral("-q"), package, QStringLiteral("-d"), into}, tmp.path(), &out), 0)
            << out.toStdString();
        // Folders are listed too, so a sub-folder that slipped into the package would upset the
        // expected list. Sorting makes that list independent of the order in the archive.
        QStringList entries = QDir(into).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        entries.sort();
        return entries;
    }

    void ExpectValidManifest(const QString& manifest)
    {
        const QString xsd = TestData() + QStringLiteral("/scorm12/adlcp_rootv1p2.xsd");
        // ASSERT leaves just this helper, not the calling test, and needs a function that returns
        // void.
        ASSERT_TRUE(QFileInfo::exists(xsd)) << xsd.toStdString();
        QString out;
        // xmllint ends with a code other than 0 both for broken XML and for a manifest that breaks
        // the schema.
        EXPECT_EQ(Exec(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--schema"), xsd, manifest},
                       tmp.path(), &out), 0) << out.toStdString();
    }
};

} // namespace

TEST_F(ScormTest, PackageOfTestTwelveInClassThree)
{
    prompts().input(QStringLiteral("http://tester.example/rizode"), QStringLiteral("Please enter the URL for web tester"));
    // The test name holds all five characters that XML reserves, and the class name one beyond
    // ASCII, so both escaping and encoding are put to the test.
    const QString tst = QStringLiteral("Quiz & <Review> \"1\" 'a'");
    const QString cl = QStringLiteral("Français 101");
    ASSERT_TRUE(Scorm::ExportScormPackage(12, tst, 3, cl, path("out.zip"), folders));

    const platform::PromptRequest& asked = prompts().shown().last();
    EXPECT_EQ(asked.title, QStringLiteral("Web Rizode URL"));
    EXPECT_EQ(asked.text, QStringLiteral("Please enter the URL for web tester (ex. http://localhost/webtester)"));
    EXPECT_EQ(asked.defaultText, QStringLiteral("http://localhost/webtester"));

    // Only the template's top-level files reach the package.
    EXPECT_EQ(Unpack(path("out.zip"), path("unz")),
              (QStringList{QStringLiteral("imsmanifest.xml"), QStringLiteral("launch.htm"), QStringLiteral("scorm.js")}));
    const QByteArray launch = ReadFile(path("unz/launch.htm"));
    const QByteArray url = "http://tester.example/rizode/scorm?tst_id=12&cl_id=3";
    // The page must equal the template with both placeholders filled and one line break added at
    // the end. The address is the typed one followed by "/scorm?tst_id=12&cl_id=3", the numbers
    // being the first and third arguments of the export.
    EXPECT_EQ(launch, QByteArray(kLaunch).replace("{URL}", url) + "\r\n");
    EXPECT_EQ(launch.count(url), 2);
    EXPECT_EQ(ReadFile(path("unz/scorm.js")), QByteArray("function api() { return 1; }\n"));

    const QByteArray manifest = ReadFile(path("unz/imsmanifest.xml"));
    EXPECT_FALSE(manifest.contains("{TST_NAME}"));
    EXPECT_FALSE(manifest.contains("{CL_NAME}"));
    ExpectValidManifest(path("unz/imsmanifest.xml"));
    // The names read back as they were given, wherever the template put them.
    QString out;
    // local-name() matches the elements without declaring the manifest's namespace to xmllint.
    // string() gives the text with entities resolved, so escaped names come back as they were
    // passed in.
    ASSERT_EQ(Exec(QStringLiteral("xmllint"), {QStringLiteral("--xpath"),
                   QStringLiteral("string(//*[local-name()='organization']/*[local-name()='title'])"),
                   path("unz/imsmanifest.xml")}, tmp.path(), &out), 0) << out.toStdString();
    // trimmed() takes off the line break that xmllint prints after the value.
    EXPECT_EQ(out.trimmed(), cl + QStringLiteral(": ") + tst);
    ASSERT_EQ(Exec(QStringLiteral("xmllint"), {QStringLiteral("--xpath"),
                   QStringLiteral("string(//*[local-name()='item']/*[local-name()='title'])"),
                   path("unz/imsmanifest.xml")}, tmp.path(), &out), 0);
    EXPECT_EQ(out.trimmed(), tst);

    // The work folder stays, sub-folder included.
    EXPECT_TRUE(QFileInfo::exists(folders.workFolder + QStringLiteral("/extra/inner.txt")));
    // Our own reader agrees with Info-ZIP.
    ZipExtractionClass z;
    ASSERT_TRUE(z.OpenZip(path("out.zip")));
    ASSERT_TRUE(z.Extract(path("own"), true, false));
    EXPECT_EQ(ReadFile(path("own/imsmanifest.xml")), manifest);
}

TEST_F(ScormTest, CancelLeavesEverythingAsItWas)
{
    // A file already in the work folder shows whether the export clears it before the user has
    // answered.
    WriteFile(folders.workFolder + QStringLiteral("/earlier.txt"), "from before");
    // nullopt stands for a cancelled prompt, the empty string further down for one confirmed with
    // nothing typed. Both end in false, not in an error, and leave no package.
    prompts().input(std::nullopt);
    EXPECT_FALSE(Scorm::ExportScormPackage(1, QStringLiteral("T"), 2, QStringLiteral("C"), path("out.zip"), folders));
    EXPECT_EQ(ReadFile(folders.workFolder + QStringLiteral("/earlier.txt")), QByteArray("from before"));
    EXPECT_FALSE(QFileInfo::exists(path("out.zip")));
    prompts().input(QString());
    EXPECT_FALSE(Scorm::ExportScormPackage(1, QStringLiteral("T"), 2, QStringLiteral("C"), path("out.zip"), folders));
    EXPECT_FALSE(QFileInfo::exists(path("out.zip")));
}

TEST_F(ScormTest, SecondExportReplacesTheFirst)
{
    // The work folder is packed again, so a leftover there would show up as a fourth entry in the
    // package unless it is cleared first.
    WriteFile(folders.workFolder + QStringLiteral("/stale.txt"), "left from an earlier export");
    prompts().input(QStringLiteral("http://a"));
    ASSERT_TRUE(Scorm::ExportScormPackage(1, QStringLiteral("First"), 2, QStringLiteral("C"), path("out.zip"), folders));
    prompts().input(QStringLiteral("http://b"));
    // Same target file, but other names, numbers and address, so that anything surviving from the
    // first export can be told apart.
    ASSERT_TRUE(Scorm::ExportScormPackage(5, QStringLiteral("Second"), 6, QStringLiteral("D"), path("out.zip"), folders));
    EXPECT_EQ(Unpack(path("out.zip"), path("unz")),
              (QStringList{QStringLiteral("imsmanifest.xml"), QStringLiteral("launch.htm"), QStringLiteral("scorm.js")}));
    EXPECT_TRUE(ReadFile(path("unz/launch.htm")).contains("http://b/scorm?tst_id=5&cl_id=6"));
    EXPECT_FALSE(ReadFile(path("unz/launch.htm")).contains("http://a"));
    EXPECT_TRUE(ReadFile(path("unz/imsmanifest.xml")).contains("<title>Second</title>"));
    ExpectValidManifest(path("unz/imsmanifest.xml"));
}

TEST_F(ScormTest, MissingTemplateFailsOnTheLaunchPage)
{
    QFile::remove(folders.programFolder + QStringLiteral("/scorm12.zip"));
    // A missing template shows as an empty path here, yet the export below still asks for the
    // address before it fails.
    EXPECT_TRUE(Scorm::TemplatePath(folders).isEmpty());
    prompts().input(QStringLiteral("http://a"));
    try {
        Scorm::ExportScormPackage(1, QStringLiteral("T"), 2, QStringLiteral("C"), path("out.zip"), folders);
        // Reached when nothing was thrown. An exception of another type is not caught below, and
        // GoogleTest reports it as a failure.
        ADD_FAILURE() << "no error";
    } catch (const vb::VLError& e) {
        EXPECT_EQ(e.Number(), 53);
    }
    EXPECT_FALSE(QFileInfo::exists(path("out.zip")));
}

TEST_F(ScormTest, FoldersFromTheProgramFolderSetting)
{
    // The key has to exist before values are written under it; without it the rest of the test
    // would mean nothing, hence ASSERT.
    ASSERT_EQ(modRegistry::CreateKey(modRegistry::SuiteKey(), modRegistry::Hive::LocalMachine), 0);
    modRegistry::SetHKLMValue(modRegistry::SuiteKey(), QStringLiteral("myPath"), folders.programFolder, modRegistry::REG_SZ);
    modRegistry::SetHKLMValue(modRegistry::SuiteKey(), QStringLiteral("WebTesterURL"), QStringLiteral("https://lms.example/web"),
                              modRegistry::REG_SZ);
    const Scorm::Folders f = Scorm::DefaultFolders();
    EXPECT_EQ(f.programFolder, folders.programFolder);
    EXPECT_EQ(f.workFolder, folders.workFolder);
    // The template is found whatever its letter case.
    QFile::rename(folders.programFolder + QStringLiteral("/scorm12.zip"), folders.programFolder + QStringLiteral("/SCORM12.ZIP"));
    EXPECT_EQ(Scorm::TemplatePath(), folders.programFolder + QStringLiteral("/SCORM12.ZIP"));
    EXPECT_EQ(Scorm::ExampleTesterURL(), QStringLiteral("https://lms.example/web"));
    // The address set in the registry is now the example in the prompt, in place of the localhost
    // one seen in the first test.
    prompts().input(QStringLiteral("https://lms.example/web"), QStringLiteral("(ex. https://lms.example/web)"));
    // Called without folders, so the export has to find them through the registry values set
    // above.
    ASSERT_TRUE(Scorm::ExportScormPackage(7, QStringLiteral("T"), 8, QStringLiteral("C"), path("out.zip")));
    Unpack(path("out.zip"), path("unz"));
    EXPECT_TRUE(ReadFile(path("unz/launch.htm")).contains("https://lms.example/web/scorm?tst_id=7&cl_id=8"));
}

TEST_F(ScormTest, OnlyWebAddressesAreAccepted)
{
    WriteFile(folders.workFolder + QStringLiteral("/earlier.txt"), "from before");
    // Each entry breaks the rule in its own way: three other schemes, no scheme, no host, a blank
    // in the host, and a quote followed by markup.
    const char* refused[] = {
        "javascript:alert(1)", "ftp://tester.example/rizode", "file:///etc/passwd", "tester.example/rizode",
        "http://", "http://tester example/", "http://tester.example/\"><script>x()</script>",
    };
    for (const char* typed : refused) {
        prompts().input(QString::fromLatin1(typed));
        // The refusal is a message box that names the accepted schemes. Its answer is queued after
        // the address because it is shown second.
        prompts().answer(vb::vbOK, QStringLiteral("http:// or https://"));
        EXPECT_FALSE(Scorm::ExportScormPackage(12, QStringLiteral("T"), 3, QStringLiteral("C"), path("out.zip"), folders)) << typed;
        // Nothing left in the queue proves that both the prompt and the message were shown.
        EXPECT_EQ(prompts().pending(), 0) << typed;
        EXPECT_FALSE(QFileInfo::exists(path("out.zip"))) << typed;
        EXPECT_EQ(ReadFile(folders.workFolder + QStringLiteral("/earlier.txt")), QByteArray("from before")) << typed;
    }
    // The scheme is accepted in capitals, and a port is allowed.
    prompts().input(QStringLiteral("HTTPS://tester.example:8443/rizode"));
    EXPECT_TRUE(Scorm::ExportScormPackage(12, QStringLiteral("T"), 3, QStringLiteral("C"), path("out.zip"), folders));
}

TEST_F(ScormTest, OnlyTheTypedAddressIsEscaped)
{
    prompts().input(QStringLiteral("https://tester.example/w?site=a&b='c'"));
    ASSERT_TRUE(Scorm::ExportScormPackage(12, QStringLiteral("T"), 3, QStringLiteral("C"), path("out.zip"), folders));
    Unpack(path("out.zip"), path("unz"));
    const QByteArray launch = ReadFile(path("unz/launch.htm"));
    // In the typed part "&" becomes "&amp;" and each quote "&apos;", while the "&" before cl_id,
    // added by the export, stays as it is. The count of 2 covers both places in the template.
    EXPECT_EQ(launch.count("https://tester.example/w?site=a&amp;b=&apos;c&apos;/scorm?tst_id=12&cl_id=3"), 2) << launch.constData();
    EXPECT_FALSE(launch.contains("b='c'"));
}

// The template that the build packs beside the program.
TEST_F(ScormTest, ShippedTemplateMakesAValidPackage)
{
    // The path starts from the folder of the running test program, so the build must have packed
    // the template into the neighbouring bin folder before this test runs.
    const QString shipped = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/scorm12.zip");
    ASSERT_TRUE(QFileInfo::exists(shipped)) << shipped.toStdString();
    const QString tpl = folders.programFolder + QStringLiteral("/scorm12.zip");
    // QFile::copy() does not overwrite, so the template made in SetUp() has to go first.
    QFile::remove(tpl);
    ASSERT_TRUE(QFile::copy(shipped, tpl));
    EXPECT_EQ(Unpack(tpl, path("tpl-shipped")), (QStringList{QStringLiteral("imsmanifest.xml"), QStringLiteral("launch.htm")}));

    // The address stands in attributes or text, never where a script would run it.
    const QString page = QString::fromLatin1(ReadFile(path("tpl-shipped/launch.htm")));
    EXPECT_GE(page.count(QStringLiteral("{URL}")), 1);
    // The lazy ".*?" ends each match at the nearest closing tag, so two scripts are not taken as
    // one with the page between them. The dot must match line breaks because a script can run over
    // several lines.
    static const QRegularExpression script(QStringLiteral("<script[^>]*>.*?</script>"),
                                           QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // Finds inline handlers with a quoted value, such as onclick="go()", where the address would
    // also be run as script.
    static const QRegularExpression handler(QStringLiteral("\\son\\w+\\s*=\\s*(\"[^\"]*\"|'[^']*')"), QRegularExpression::CaseInsensitiveOption);
    for (const QRegularExpression* re : {&script, &handler}) {
        for (auto it = re->globalMatch(page); it.hasNext();)
            EXPECT_FALSE(it.next().captured(0).contains(QStringLiteral("{URL}")));
    }

    prompts().input(QStringLiteral("https://tester.example/rizode?x=1&y=2"));
    const QString tst = QStringLiteral("Final <exam> & \"review\" \u00e9t\u00e9");
    const QString cl = QStringLiteral("Group 'B' & <C>");
    ASSERT_TRUE(Scorm::ExportScormPackage(12, tst, 3, cl, path("out.zip"), folders));
    EXPECT_EQ(Unpack(path("out.zip"), path("unz")), (QStringList{QStringLiteral("imsmanifest.xml"), QStringLiteral("launch.htm")}));
    ExpectValidManifest(path("unz/imsmanifest.xml"));
    QString out;
    ASSERT_EQ(Exec(QStringLiteral("xmllint"), {QStringLiteral("--xpath"),
                   QStringLiteral("string(//*[local-name()='item']/*[local-name()='title'])"),
                   path("unz/imsmanifest.xml")}, tmp.path(), &out), 0) << out.toStdString();
    EXPECT_EQ(out.trimmed(), tst);
    ASSERT_EQ(Exec(QStringLiteral("xmllint"), {QStringLiteral("--xpath"),
                   QStringLiteral("string(//*[local-name()='organization']/*[local-name()='title'])"),
                   path("unz/imsmanifest.xml")}, tmp.path(), &out), 0);
    // Tested with contains() because the words around the two names belong to the shipped template
    // and may change.
    EXPECT_TRUE(out.contains(tst) && out.contains(cl)) << out.toStdString();
    const QByteArray launch = ReadFile(path("unz/launch.htm"));
    // The closing quote in the pattern shows that the address fills the whole attribute and
    // nothing follows the class number.
    EXPECT_TRUE(launch.contains("href=\"https://tester.example/rizode?x=1&amp;y=2/scorm?tst_id=12&cl_id=3\"")) << launch.constData();
    EXPECT_FALSE(launch.contains("{URL}"));
}
