/*
 * Shows a generated test or study guide in an editable rich-text box and lets the person edit,
 * export, preview or print it. A PrintEngine works on the box's model, and PrintTest and
 * PrintStudyGuide tell it what to build. The box starts out holding the marker [T_TMP], and
 * resetOutput puts it back for a fresh document. Printing and previewing go through a frmRTPreview
 * that is given the box and the four margins, and the left and right margins also set the window's
 * width. Toolbar and menu clicks arrive in toolClick.
 */
#include "common/ui/frmTestPreview.h"
#include "common/VLDatabase.h"
#include "common/modRandom.h"
#include "common/ui/frmPageSetup.h"
#include "common/ui/frmPrintingXofY.h"
#include "common/ui/frmRTPreview.h"
#include "common/ui/modURL_RTF.h"
#include "platform/Prompt.h"
#include "platform/VB.h"
#include "platform/VLError.h"
#include "platform/db/Recordset.h"
#include "platform/rtf/RichTextModel.h"
#include "platform/ui/CommandBar.h"
#include "platform/ui/CommonDialog.h"
#include "platform/ui/RichTextBox.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QRegularExpression>
#include <cmath>

using platform::ui::Band;
using platform::ui::CommandBar;
using platform::ui::Tool;

// Returned by reference, so a caller can replace how dialogs are shown for all windows of this
// class; the default runs exec().
std::function<void(QDialog&)>& frmTestPreview::modalShow()
{
    static std::function<void(QDialog&)> show = [](QDialog& d) { d.exec(); };
    return show;
}

// At 15 twips per pixel, 10575 twips give 705 pixels.
int frmTestPreview::twipsToPixels(int twips) { return int(std::lround(twips / frmRTPreview::screenTwipsPerPixel())); }

frmTestPreview::frmTestPreview(VLDatabase& db, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_db(db)
{
    setObjectName(QStringLiteral("frmTestPreview"));
    setWindowTitle(QStringLiteral("Format Output"));
    ActiveBar21 = new CommandBar(this, QStringLiteral("ActiveBar21"));
    CommonDialog1 = new platform::ui::CommonDialog(this, QStringLiteral("CommonDialog1"));
    m_rtbOutput = new platform::ui::RichTextBox(this);
    m_rtbOutput->setObjectName(QStringLiteral("rtbOutput"));
    // The engine is handed the box's model, so the box has to be created first.
    m_engine = std::make_unique<PrintEngine>(db, *m_rtbOutput->model());

    int id = 1;
    // The counter runs on through toolbars and menus, so each tool added here gets its own id.
    auto add = [&](const char* name, const char* caption, int kind = Tool::ddTTButton) {
        Tool* t = ActiveBar21->Tools().Add(id++, QString::fromLatin1(name));
        t->setControlType(kind);
        t->setCaption(QString::fromLatin1(caption));
        return t;
    };
    struct T { const char* name; const char* caption; };
    const T tools[] = {{"save", "Export To File"}, {"undo", "Undo"},   {"cut", "Cut"},
                       {"copy", "Copy"},           {"paste", "Paste"}, {"clear", "Clear"},
                       {"pageSetup", "Page Setup"}, {"print", "Print"}, {"printPreview", "Print Preview"},
                       {"Close", "Close"}};
    Band* bar = ActiveBar21->Bands().Add(QStringLiteral("Band1"));
    bar->setDockingArea(Band::ddDATop);
    bar->setCloseButton(false);
    for (const T& t : tools)
        bar->Tools().Add(add(t.name, t.caption));
    Band* number = ActiveBar21->Bands().Add(QStringLiteral("bandTestNumber"));
    number->setDockingArea(Band::ddDATop);
    number->setCloseButton(false);
    number->Tools().Add(add("lblTestNumber", "Test Number", Tool::ddTTLabel));
    Tool* box = add("txtTestNumber", "", Tool::ddTTEdit);
    box->setWidth(1000);
    number->Tools().Add(box);
    number->Tools().Add(add("btnTestNumberGenerate", "Generate"));
    // The menus offer the same tools.
    Band* menu = ActiveBar21->Bands().Add(QStringLiteral("menuBar"));
    menu->setType(Band::ddBTMenuBar);
    struct M { const char* band; const char* caption; std::initializer_list<T> tools; };
    // The menus word the same tools their own way.
    for (const M& m : {M{"mnuFile", "&File", {{"save", " &Export to File"}, {"pageSetup", "Page Setup..."},
                                              {"printPreview", "Print Preview"}, {"print", "Print..."}, {"Close", "&Close"}}},
                       M{"mnuEdit", "&Edit", {{"undo", "&Undo"}, {"cut", "&Cut"}, {"copy", "&Copy"}, {"paste", "&Paste"},
                                              {"clear", "Clear"}}}}) {
        Band* sub = ActiveBar21->Bands().Add(QString::fromLatin1(m.band));
        sub->setType(Band::ddBTPopup);
        // The entry refers to the toolbar's tool by name, so toolClick needs no separate case for
        // menus.
        for (const T& t : m.tools)
            sub->Tools().Add(ActiveBar21->Tools().Item(QString::fromLatin1(t.name)))->setCaption(QString::fromLatin1(t.caption));
        Tool* opener = add(m.band, m.caption);
        opener->setSubBand(QString::fromLatin1(m.band));
        menu->Tools().Add(opener);
    }
    connect(ActiveBar21, &CommandBar::ToolClick, this, &frmTestPreview::toolClick);
    // The box starts below the bands wherever they end up.
    connect(ActiveBar21, &CommandBar::Resize, this, [this] {
        // clientRect() is what the bands leave free, so its top is the height they take.
        m_toolbarSpace = ActiveBar21->clientRect().top();
        m_rtbOutput->setGeometry(0, m_toolbarSpace, m_rtbOutput->width(), std::max(0, height() - m_toolbarSpace));
    });

    // Load.
    ActiveBar21->RecalcLayout();
    resize(twipsToPixels(10575), 600);
    m_toolbarSpace = ActiveBar21->clientRect().top();
    // PrintTest shows this band; for a study guide it stays hidden.
    number->setVisible(false);
    m_engine->onlyMissed = m_engine->onlyUserFeedback = false;
    m_engine->testNumber = 0;
    // Puts a number drawn by the engine into the edit field when the engine reports it.
    m_engine->testNumberDrawn = [this](int16_t n) {
        ActiveBar21->Tools().Item(QStringLiteral("txtTestNumber"))->setText(QString::number(n));
    };
    FitWidthToMargins();
    m_rtbOutput->setText(QStringLiteral("[T_TMP]"));
    m_engine->removeInsertionMarker = true;
    modRandom::VTSRandomize();
    modURL_RTF::HookLinkWindow(this);
    modURL_RTF::EnableLinkDetection(m_rtbOutput, this);
}

frmTestPreview::~frmTestPreview()
{
    // closeEvent has already unhooked a window that was closed, so it must not happen a second
    // time here.
    if (!m_unloaded)
        modURL_RTF::UnhookLinkWindow(this);
}

void frmTestPreview::closeEvent(QCloseEvent* e)
{
    m_rtbOutput->setText(QString());
    modURL_RTF::UnhookLinkWindow(this);
    m_unloaded = true;
    QDialog::closeEvent(e);
}

rtf::RichTextModel& frmTestPreview::output() { return *m_rtbOutput->model(); }

void frmTestPreview::resetOutput() { m_rtbOutput->setText(QStringLiteral("[T_TMP]")); }

void frmTestPreview::setTestNumber(int16_t number) { m_engine->testNumber = number; }
int16_t frmTestPreview::getTestNumber() const { return m_engine->testNumber; }

// Sets the widths of window and box from the left and right margins and keeps the window's height.
void frmTestPreview::FitWidthToMargins()
{
    m_resizing = true;
    ActiveBar21->RecalcLayout();
    m_toolbarSpace = ActiveBar21->clientRect().top();
    // 9135 twips is the width for margins adding up to 2 inches, and each inch less adds 1440: two
    // half-inch margins give 10575. The box is 100 twips narrower than the window.
    const int width = int(std::lround(9135 - 1440 * (g_leftMargin + g_rightMargin - 2)));
    // The widest margins frmPageSetup offers, 4 and 4, still give 495. At 100 or less the box
    // would have no width, so the sizes are left alone.
    if (width > 100) {
        resize(twipsToPixels(width), height());
        m_rtbOutput->setGeometry(0, m_toolbarSpace, twipsToPixels(width - 100), std::max(0, height() - m_toolbarSpace));
    }
    m_resizing = false;
}

void frmTestPreview::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    ActiveBar21->RecalcLayout();
    if (m_resizing)
        return;
    // The resize() below can bring a nested resize event; the flag makes that one return early.
    m_resizing = true;
    m_toolbarSpace = ActiveBar21->clientRect().top();
    // The width follows the margins only.
    const int wanted = m_rtbOutput->width() + twipsToPixels(100);
    // A width dragged by hand is put back: a box of 602 pixels plus 7 for the 100 twips gives 609.
    // The height is free.
    if (width() != wanted)
        resize(wanted, height());
    m_rtbOutput->setGeometry(0, m_toolbarSpace, m_rtbOutput->width(), std::max(0, height() - m_toolbarSpace));
    m_resizing = false;
}

bool frmTestPreview::PrintTest(int32_t test_id, int32_t class_id, int mode)
{
    ActiveBar21->Bands().Item(QStringLiteral("bandTestNumber"))->setVisible(true);
    // Kept so that the Generate button can rebuild the same test with another number.
    m_testId = test_id;
    m_classId = class_id;
    m_mode = mode;
    // The two -1 values stand where PrintStudyGuide passes the attempt and its taker.
    const bool ok = m_engine->BuildDocument(test_id, class_id, -1, -1, mode);
    // Read back after the build, since the engine may have drawn a number itself.
    ActiveBar21->Tools().Item(QStringLiteral("txtTestNumber"))->setText(QString::number(m_engine->testNumber));
    return ok;
}

bool frmTestPreview::PrintStudyGuide(int32_t SummaryID, int mode, bool onlyMissed, bool onlyUserFeedback)
{
    m_engine->onlyMissed = onlyMissed;
    m_engine->onlyUserFeedback = onlyUserFeedback;
    RecordsetPtr rs = m_db.Database().RunSQLReturnRS(QStringLiteral("select tst_id, cl_id, ta_id from summary where su_id = %1").arg(SummaryID), 0, 1, 1);
    // An unknown attempt raises error 3021 here instead of going on to build from a missing row.
    if (rs->Eof())
        vb::Raise(3021, QStringLiteral("frmTestPreview"), QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                                                                         "Requested operation requires a current record."));
    const int32_t test = rs->value(0).toInt(), cls = rs->value(1).toInt(), taker = rs->value(2).toInt();
    rs->Close();
    m_testId = test;
    m_classId = cls;
    m_mode = mode;
    return m_engine->BuildDocument(test, cls, SummaryID, taker, mode);
}

// Builds a study guide for each attempt in the list. For a preview they collect in the one box;
// otherwise each is printed and the box is reset before the next.
bool frmTestPreview::PrintStudyGuideEx(const QString& SummaryIDList, int mode, bool onlyMissed, bool onlyUserFeedback, bool bPreview)
{
    QString list = SummaryIDList;
    list.remove(u'(').remove(u')');
    // "(0,12,15)" splits into 0, 12 and 15, of which 12 and 15 become ids.
    const QStringList parts = list.split(u',');
    // Ids reach SQL as whole numbers only; the text before the first comma is not used.
    QList<int32_t> ids;
    for (int i = 1; i < parts.size(); ++i) {
        bool ok = false;
        const int32_t id = parts[i].trimmed().toInt(&ok);
        // An empty entry fails as well, as in "0,12,,15". The whole list is checked before the
        // first guide is built, so one bad entry stops them all.
        if (!ok) {
            platform::MsgBox(QStringLiteral("The list of attempts holds an entry that is not an attempt number: \"%1\".").arg(parts[i].trimmed()),
                             vb::vbExclamation);
            return false;
        }
        ids.append(id);
    }
    const int n = int(ids.size());
    // In a preview the next guide goes into the same box, so the marker is kept through the builds
    // and removed after the loop.
    m_engine->removeInsertionMarker = false;
    std::unique_ptr<frmPrintingXofY> progress;
    if (!bPreview) {
        progress = std::make_unique<frmPrintingXofY>(this);
        progress->show();
    }
    bool result = true;
    for (int i = 1; i <= n; ++i) {
        // Lets a click on the progress dialog's cancel button be handled between documents.
        QCoreApplication::processEvents();
        if (!PrintStudyGuide(ids[i - 1], mode, onlyMissed, onlyUserFeedback)) {
            result = false;
            break;
        }
        QCoreApplication::processEvents();
        if (bPreview)
            continue;
        resize(width(), 0);
        progress->XofY(QStringLiteral("Printing %1 of %2").arg(i).arg(n));
        // The printer dialog comes up for the first document only; the others go out without
        // asking.
        DirectPrint(i == 1);
        // Asked after the document has been printed, so a cancel stops the ones that follow and
        // the result stays true.
        if (progress->isCanceled())
            break;
        resetOutput();
    }
    if (bPreview) {
        rtf::RichTextModel& box = output();
        if (box.Find(QStringLiteral("[T_TMP]")) >= 0)
            box.setSelText(QString());
        box.select(0, 0);
    } else {
        progress.reset();
    }
    return result;
}

// Prints without showing a preview window: frmRTPreview serves for its page layout, and Prepare
// has to come before DocPrintProc. The inner block ends the hourglass before the printer dialog
// opens.
void frmTestPreview::DirectPrint(bool bShowPrinter)
{
    frmRTPreview preview(this);
    {
        platform::Hourglass busy;
        preview.Prepare(&output(), g_leftMargin, g_rightMargin, g_topMargin, g_bottomMargin);
    }
    preview.DocPrintProc(bShowPrinter);
}

void frmTestPreview::Export(const QString& strExportFileName)
{
    // Saved before close(), because closeEvent empties the box.
    output().SaveFile(strExportFileName, rtf::rtfRTF);
    close();
}

void frmTestPreview::toolClick(Tool* tool)
{
    if (m_busy)
        return;   // a click while another is handled
    m_busy = true;
    // Lowers the flag on every way out, early returns and exceptions included. A stuck flag would
    // make the window ignore all later clicks.
    struct Clear { bool& b; ~Clear() { b = false; } } clear{m_busy};
    const QString name = tool->Name();
    rtf::RichTextModel& box = output();
    if (name == QLatin1String("btnTestNumberGenerate")) {
        const QString text = ActiveBar21->Tools().Item(QStringLiteral("txtTestNumber"))->Text().trimmed();
        bool ok = false;
        const int n = text.toInt(&ok);
        // The upper bound is the most an int16_t can hold, so the cast below loses nothing.
        if (!ok || n < 1 || n > 32767) {
            platform::MsgBox(QStringLiteral("Please enter a test number between 1 and 32767"), vb::vbInformation);
            return;
        }
        m_engine->testNumber = int16_t(n);
        // Hidden while it is emptied and rebuilt.
        m_rtbOutput->hide();
        resetOutput();
        PrintTest(m_testId, m_classId, m_mode);
        m_rtbOutput->show();
    } else if (name == QLatin1String("print")) {
        DirectPrint(true);
    } else if (name == QLatin1String("pageSetup")) {
        frmPageSetup setup(this);
        showModal(setup);
        // Also runs after Cancel, when the margins, and so the width, are unchanged.
        FitWidthToMargins();
    } else if (name == QLatin1String("printPreview")) {
        frmRTPreview preview(this);
        {
            platform::Hourglass busy;
            preview.Prepare(&box, g_leftMargin, g_rightMargin, g_topMargin, g_bottomMargin);
        }
        showModal(preview);
    } else if (name == QLatin1String("save")) {
        CommonDialog1->setDialogTitle(QStringLiteral("Save to File"));
        CommonDialog1->setFilter(QStringLiteral("Rich Text Format (*.rtf)|*.rtf|Text (*.txt)|*.txt"));
        CommonDialog1->setCancelError(true);
        try {
            CommonDialog1->ShowSave();
        } catch (const vb::VLError& e) {
            // 32755 is the person's cancel, raised because of setCancelError; other errors go on
            // to the caller.
            if (e.Number() == 32755)
                return;
            throw;
        }
        if (!CommonDialog1->FileName().isEmpty())
            Export(CommonDialog1->FileName());
    } else if (name == QLatin1String("cut")) {
        box.cut();
    } else if (name == QLatin1String("copy")) {
        box.copy();
    } else if (name == QLatin1String("paste")) {
        box.paste();
    } else if (name == QLatin1String("clear")) {
        // Replaces the selection with nothing; the rest of the text stays.
        box.setSelText(QString());
    } else if (name == QLatin1String("undo")) {
        box.undo();
    } else if (name == QLatin1String("Close")) {
        close();
    }
}
