/*
 * Carries out the import and export commands of the main window. A command usually checks the
 * selected tree node, asks for a file through the window's shared CommonDialog1, reads ids from
 * the node's key and hands the work to an exchange routine or to a callback in windows(). Because
 * the dialog is shared, what one command leaves in it reaches the next unless it is set again.
 * Test exchange reports its progress through MainProgress, and cancelling a dialog ends the
 * command without a message.
 */
#include "MainMenu/ui/ImportExport.h"

#include "MainMenu/CSession.h"
#include "MainMenu/Module1.h"
#include "MainMenu/ui/VTSVL_MEDIA.h"
#include "MainMenu/ui/VTSVL_TREEVIEW.h"
#include "MainMenu/ui/frmTreeview.h"
#include "common/ProgressSink.h"
#include "common/Scorm.h"
#include "common/VLDatabase.h"
#include "common/VLTaker.h"
#include "common/modCache.h"
#include "common/modVLTestsExchange.h"
#include "platform/App.h"
#include "platform/Prompt.h"
#include "platform/Settings.h"
#include "platform/VB.h"
#include "platform/VLError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/CommonDialog.h"
#include "platform/ui/TreeView.h"

#include <QFile>
#include <QFileInfo>

using platform::ui::CommonDialog;
using platform::ui::Node;

namespace Module1 {

bool ShowDataFileDialog(bool open, CommonDialog& dialog)
{
    // The order matters: callers pass on FilterIndex, which counts from 1, and it alone tells the
    // two Excel entries apart, as both use *.xls.
    dialog.setFilter(QStringLiteral("Comma Delimited (*.txt;*.csv)|*.txt;*.csv|Excel 5.0 (*.xls)|*.xls|Excel 8.0 (*.xls)|*.xls"));
    // Cancel arrives as an error and is turned into false below, so callers have a single result
    // to test.
    dialog.setCancelError(true);
    try {
        return open ? dialog.ShowOpen() : dialog.ShowSave();
    } catch (const vb::VLError&) {
        return false;
    }
}

} // namespace Module1

namespace ImportExport {

namespace {

// The main window's progress display and media tree, for the exchange routines.
class MainProgress : public ProgressSink {
public:
    explicit MainProgress(frmTreeview& main) : m(main) {}
    void startPercent() override { m.startPercent(); }
    void showPercent(float percent) override { m.showPercent(percent); }
    void endPercent() override { m.endPercent(); }
    void updateNewImage(int32_t mediaId, const QString& description, int32_t mediaType) override
    {
        m.updateNewImage(mediaId, description, int16_t(mediaType));
    }

private:
    // Borrowed: a MainProgress lives on the stack for one command, within the life of the window
    // it was given.
    frmTreeview& m;
};

Node* selected(frmTreeview& main) { return main.tvwDB()->SelectedItem(); }
// No selection gives an empty tag, so callers can compare tags without testing for null first.
QString tagOf(Node* n) { return n ? n->Tag().toString() : QString(); }
// Skips the key's leading letter and reads the number after it: "x42" gives 42.
int32_t keyId(const QString& key) { return int32_t(vb::Val(key.mid(1))); }

bool isTest(Node* n)
{
    const QString tag = tagOf(n);
    return tag == QLatin1String("Tests") || tag == QLatin1String("Surveys");
}

// The test and class of a test node's key "t<test>k<class>".
void testAndClass(Node* n, int32_t& testId, int32_t& classId)
{
    const QString key = n->Key();
    // For "t12k7" the k is at 3, so the test is mid(1, 2) = 12 and the class mid(4) = 7. "t12" has
    // no k and gives test 12, class 0. The node must not be null.
    const int k = int(key.indexOf(u'k'));
    testId = int32_t(vb::Val(k > 0 ? key.mid(1, k - 1) : key.mid(1)));
    classId = k > 0 ? int32_t(vb::Val(key.mid(k + 1))) : 0;
}

bool requireTest(frmTreeview& main)
{
    if (isTest(selected(main)))
        return true;
    platform::MsgBox(QStringLiteral("Please choose a Test to export."), vb::vbExclamation);
    // Opens the branch "Classes", if the tree has it, to help the user find a test.
    if (Node* classes = main.tvwDB()->Nodes().Find(QStringLiteral("Classes")))
        classes->setExpanded(true);
    return false;
}

modCache::CacheSession cacheSession()
{
    modCache::CacheSession s = modCache::CacheSession::of(*Session().common());
    // The data folder falls back to the database's own path when the session has none.
    if (s.dataFolder.isEmpty())
        s.dataFolder = Session().vldb()->dataPath();
    return s;
}

// The save dialog offered with each proposed name in turn while the name cannot be
// used; false when cancelled or when no proposal could be offered.
bool saveWithProposals(CommonDialog& d, const QStringList& proposals)
{
    // With the error switched off, a cancelled dialog comes back as false from ShowSave().
    d.setCancelError(false);
    for (const QString& name : proposals) {
        // The first usable name is the one offered, and the dialog is shown once; a cancel does
        // not lead on to the next proposal.
        if (!IsUsableProposal(name))
            continue;
        d.setFileName(name);
        return d.ShowSave();
    }
    return false;
}

QStringList testProposals(Node* n)
{
    const QString test = n->Text();
    const QString cls = n->Parent() ? n->Parent()->Text() : QString();
    // For test "Quiz" in class "A/B", "Quiz-A/B" is refused for its slash and "Quiz" is offered.
    // The empty name at the end is usable, so the dialog opens even when both others are refused.
    return {test + u'-' + cls, test, QString()};
}

} // namespace

Windows& windows()
{
    // One shared set of callbacks, created on first use. A callback may be unset, so each command
    // tests the one it needs before calling it.
    static Windows w;
    return w;
}

bool IsUsableProposal(const QString& name) { return !name.contains(u'/') && !name.contains(QChar(0)); }

void doExportTest(frmTreeview& main)
{
    if (!requireTest(main))
        return;
    // Not null from here on, because requireTest() has just found a test selected.
    Node* n = selected(main);
    CommonDialog& d = *main.CommonDialog1;
    d.setDialogTitle(QStringLiteral("Export File Name"));
    d.setFilter(QStringLiteral("Veltora (*.mdb)|*.mdb"));
    d.setFlags(0);
    if (!saveWithProposals(d, testProposals(n)))
        return;
    int32_t T = 0, C = 0;
    testAndClass(n, T, C);
    MainProgress progress(main);
    bool ok = false;
    {
        // The inner block ends the hourglass before the message box appears.
        platform::Hourglass busy;
        ok = modVLTests::ExportTestFile(*Session().vldb(), cacheSession(), d.FileName(), T, C, &progress);
    }
    if (ok)
        platform::MsgBox(QStringLiteral("The test has been exported to ") + d.FileName() + u'.', vb::vbInformation);
}

void doImportTest(frmTreeview& main)
{
    CommonDialog& d = *main.CommonDialog1;
    d.setDialogTitle(QStringLiteral("Import File Name"));
    d.setFilter(QStringLiteral("Veltora (*.mdb)|*.mdb"));
    d.setFlags(0);
    d.setCancelError(false);
    d.setFileName(vb::GetSetting(vb::App::Title(), QStringLiteral("VLMessages"), QStringLiteral("impVLPath"), QString()));
    if (!d.ShowOpen())
        return;
    // Stored as soon as a file is chosen, so the path is offered again even if the import fails.
    vb::SaveSetting(vb::App::Title(), QStringLiteral("VLMessages"), QStringLiteral("impVLPath"), d.FileName());
    MainProgress progress(main);
    if (!modVLTests::ImportTestFile(*Session().vldb(), cacheSession(), &progress, d.FileName(), false, CurrentUser().ID))
        return;
    // The import is already done at this point, so an error while refreshing the tree is not
    // reported as a failed import.
    try {
        main.uctreeview->refreshSubjects();
        main.uctreeview->refreshTree(true);
    } catch (const vb::VLError&) {
    }
}

void doExportScorm(frmTreeview& main)
{
    if (!requireTest(main))
        return;
    const Scorm::Folders folders = Scorm::FoldersOf(Session().sMyPath());
    // The add-on is looked for before the user is asked for a file name.
    if (!QFileInfo(folders.programFolder + QStringLiteral("/scorm12.zip")).isFile()) {
        platform::MsgBox(QStringLiteral("Scorm 1.2 add-on not found.  Please install the Scorm 1.2 package and try again."), vb::vbInformation);
        return;
    }
    Node* n = selected(main);
    CommonDialog& d = *main.CommonDialog1;
    d.setDialogTitle(QStringLiteral("Export File Name"));
    d.setFilter(QStringLiteral("SCORM Zip File (*.zip)|*.zip"));
    d.setFlags(0);
    if (!saveWithProposals(d, testProposals(n)))
        return;
    int32_t T = 0, C = 0;
    testAndClass(n, T, C);
    if (Scorm::ExportScormPackage(T, n->Text(), C, n->Parent() ? n->Parent()->Text() : QString(), d.FileName(), folders))
        platform::MsgBox(QStringLiteral("The scorm compliant test has been exported to ") + d.FileName(), vb::vbInformation);
}

void doExportQuestions(frmTreeview& main)
{
    Node* n = selected(main);
    // A question bank topic is accepted as well as a test; requireTest() and its message come into
    // play only when the node is no topic.
    const bool subject = tagOf(n) == QLatin1String("QBTopic");
    if (!subject && !requireTest(main))
        return;
    if (!windows().exportTestQuestions || !windows().exportBankQuestions)
        return;
    CommonDialog& d = *main.CommonDialog1;
    d.setFileName(QString());
    d.setDialogTitle(QStringLiteral("Export File Name"));
    if (!Module1::ShowDataFileDialog(false, d))
        return;
    if (subject) {
        windows().exportBankQuestions(keyId(n->Key()), n->Text(), d.FileTitle(), d.FileName(), d.FilterIndex());
    } else {
        int32_t T = 0, C = 0;
        testAndClass(n, T, C);
        windows().exportTestQuestions(T, d.FileTitle(), d.FileName(), d.FilterIndex());
    }
}

void doExportTestActivity(frmTreeview& main)
{
    if (!windows().exportActivity)
        return;
    Node* n = selected(main);
    // Zero stands for no restriction from the tree: a test node sets both ids, a class node only
    // C, and other nodes or no selection leave both at 0.
    int32_t T = 0, C = 0;
    if (isTest(n))
        testAndClass(n, T, C);
    else if (tagOf(n) == QLatin1String("Class"))
        C = keyId(n->Key());
    CommonDialog& d = *main.CommonDialog1;
    d.setFileName(QString());
    d.setDialogTitle(QStringLiteral("Export File Name"));
    if (!Module1::ShowDataFileDialog(false, d))
        return;
    windows().exportActivity(d.FileTitle(), d.FileName(), d.FilterIndex(), C, T);
}

void doExportMedia(frmTreeview& main)
{
    Node* n = selected(main);
    const QString tag = tagOf(n);
    if (tag != QLatin1String("PWX") && tag != QLatin1String("MWX") && tag != QLatin1String("SWX") && tag != QLatin1String("ZWX")) {
        platform::MsgBox(QStringLiteral("Please choose a Media to export."));
        return;
    }
    QString source, stored;
    try {
        VLDatabase& vldb = *Session().vldb();
        RecordsetPtr rs = vldb.Database().RunSQLReturnRS(
            QStringLiteral("select media_filename, media_id, media_type from media where media_id = %1").arg(keyId(n->Key())), 3, 1, 2);
        // No row for the id is raised as an error, so it ends in the same message as a failed
        // query. The recordset is closed first, since the raise skips the close below.
        if (rs->Eof()) {
            rs->Close();
            vb::RaiseRuntime(3021);
        }
        stored = rs->value(0).toString();
        const int32_t type = rs->value(2).toInt();
        rs->Close();
        source = modCache::GetMediaFile(vldb, cacheSession(), keyId(n->Key()), type);
    } catch (const vb::VLError&) {
        platform::MsgBox(QStringLiteral("An error occurred exporting the chosen media."));
        return;
    }
    CommonDialog& d = *main.CommonDialog1;
    d.setDialogTitle(QStringLiteral("Export Media Name"));
    d.setFilter(QStringLiteral("All Files (*.*)|*.*"));
    d.setFlags(0);
    d.setCancelError(false);
    d.setFileName(modCache::SafeFileName(stored));
    if (!d.ShowSave())
        return;
    bool copied = false;
    {
        platform::Hourglass busy;
        // QFile::copy does not overwrite, so a file of that name has to go first.
        QFile::remove(d.FileName());
        copied = !source.isEmpty() && QFile::copy(source, d.FileName());
    }
    if (copied)
        platform::MsgBox(QStringLiteral("The Media has been exported to ") + d.FileName() + u'.');
    else
        platform::MsgBox(QStringLiteral("An error occurred exporting the chosen media."));
}

// The open dialog with several files at once; false when cancelled or failed.
static bool chooseSeveral(CommonDialog& d, const QString& filter)
{
    d.setFlags(platform::ui::cdlOFNAllowMultiselect);
    d.setFilter(filter);
    d.setFileName(QString());
    d.setCancelError(false);
    bool chosen = false;
    try {
        chosen = d.ShowOpen();
    } catch (const vb::VLError&) {
    }
    // The multiselect flag must not stay in the shared dialog: ShowDataFileDialog sets no flags
    // and would open with it.
    d.setFlags(0);
    return chosen;
}

bool ChooseMediaFiles(CommonDialog& d)
{
    return chooseSeveral(d, QStringLiteral("JPEG Images (*.jpg;*.jpeg)|*.jpg;*.jpeg|GIF Images (*.gif)|*.gif|Bitmaps (*.bmp;*.dib)|*.bmp;*.dib|")
                                + QStringLiteral("Icons (*.ico;*.cur)|*.ico;*.cur|Sounds (*.wav;*.mid;*.midi;*.mp3)|*.wav;*.mid;*.midi;*.mp3|")
                                + QStringLiteral("Video (*.mpg;*.mpeg;*.mov)|*.mpg;*.mpeg;*.mov|Avi (*.avi)|*.avi|")
                                + QStringLiteral("Flash (*.swf)|*.swf|Text (*.txt)|*.txt|PDF (*.pdf)|*.pdf|HTML (*.htm;*.html)|*.htm;*.html|All Files (*.*)|*.*"));
}

void doImportMedia(frmTreeview& main)
{
    CommonDialog& d = *main.CommonDialog1;
    if (!ChooseMediaFiles(d))
        return;
    // The selected node's click handler runs before the media panel is looked up; an error in it
    // does not stop the import.
    try {
        if (Node* n = selected(main))
            main.uctreeview->tvwDB_NodeClick(n);
    } catch (const vb::VLError&) {
    }
    // If the control is no media panel, nothing is imported.
    if (WindowMakers::MediaNodePanel* media = WindowMakers::MediaNodePanel::of(main.uctreeview->GetControl(QStringLiteral("ucMedia"))))
        media->importMediaFile(d.FileName());
}

void ExpScores(frmTreeview& main)
{
    // The test is required first, so the request to choose one appears even when no callback is
    // set.
    if (!requireTest(main) || !windows().exportScores)
        return;
    int32_t T = 0, C = 0;
    testAndClass(selected(main), T, C);
    windows().exportScores(T, C);
}

void impUsers(frmTreeview& main)
{
    if (!windows().importUsers)
        return;
    CommonDialog& d = *main.CommonDialog1;
    d.setDialogTitle(QStringLiteral("Import File Name"));
    d.setFileName(QString());
    if (!Module1::ShowDataFileDialog(true, d))
        return;
    Node* n = selected(main);
    const QString tag = tagOf(n);
    // Folder 0 and type 3, the type of "Takers", apply when the selection says nothing about
    // users.
    int32_t folder = 0, type = 3;
    auto typeOfTag = [](const QString& t) { return t == QLatin1String("Takers") ? 3 : t == QLatin1String("Instructors") ? 2 : t == QLatin1String("Admins") ? 1 : 0; };
    if (typeOfTag(tag) != 0) {
        type = typeOfTag(tag);
    } else if (tag == QLatin1String("UserTopic")) {
        folder = keyId(n->Key());
        // A topic does not carry its user type, so the nearest ancestor with one decides: a topic
        // below "Instructors" gives type 2 with the topic's own id as folder. If none is found,
        // type 3 stays.
        for (Node* p = n->Parent(); p; p = p->Parent())
            if (const int t = typeOfTag(tagOf(p))) {
                type = t;
                break;
            }
    }
    windows().importUsers(d.FileTitle(), d.FileName(), d.FilterIndex(), folder, type);
}

void expUsers(frmTreeview& main)
{
    if (!windows().exportUsers)
        return;
    CommonDialog& d = *main.CommonDialog1;
    d.setDialogTitle(QStringLiteral("Export File Name"));
    d.setFileName(QString());
    if (!Module1::ShowDataFileDialog(false, d))
        return;
    windows().exportUsers(d.FileTitle(), d.FileName(), d.FilterIndex());
}

bool chooseScoresFiles(frmTreeview& main)
{
    return chooseSeveral(*main.CommonDialog1, QStringLiteral("MS Access (*.mdb)|*.mdb|All Files (*.*)|*.*"));
}

void impScores(frmTreeview& main)
{
    // Without a callback the file dialog is not opened at all.
    if (!windows().importScores || !chooseScoresFiles(main))
        return;
    CommonDialog& d = *main.CommonDialog1;
    windows().importScores(d.FileTitle(), d.FileName(), d.FilterIndex());
}

} // namespace ImportExport
