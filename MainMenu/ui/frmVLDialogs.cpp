// The editor window's connections to the editor's dialogs: the choose dialog, the
// media chooser, find and replace, the feedback and notes editors.
#include "MainMenu/EditorFind.h"
#include "MainMenu/EditorImports.h"
#include "MainMenu/ui/EditorTextTools.h"
#include "platform/ui/RichTextBox.h"
#include "MainMenu/EditorState.h"
#include "MainMenu/ui/VTSVL_VL.h"
#include "MainMenu/ui/frmFeedback.h"
#include "MainMenu/ui/frmFindReplace.h"
#include "MainMenu/ui/frmGenericChoice.h"
#include "MainMenu/ui/frmMedia.h"
#include "MainMenu/ui/frmNotes.h"
#include "MainMenu/ui/frmVL.h"
#include "MainMenu/ui/WindowMakers.h"
#include "platform/ui/Tabs.h"

void frmVL::connectDialogs()
{
    auto& h = VTSVL_VL1->toolHandlers;
    h.insert(QStringLiteral("find"), [this] { FindText(VTSVL_VL1->model(), this); });
    h.insert(QStringLiteral("replace"), [this] { FindReplaceText(VTSVL_VL1->model(), this); });
    h.insert(QStringLiteral("findNext"), [this] { EditorFind::findNextTool(VTSVL_VL1->model()); });
    h.insert(QStringLiteral("editFeedback"),
             [this] { VTSVL_VL1->setFeedback([this](platform::GridModel& g) { ShowFeedbackDialog(g, this); }); });
    h.insert(QStringLiteral("editNotes"), [this] { VTSVL_VL1->setNotes([this](platform::GridModel& g) { ShowNotesDialog(g, this); }); });
    h.insert(QStringLiteral("editMedia"), [this] { VTSVL_VL1->setMedia(); });
    h.insert(QStringLiteral("impCustomXML"), [this] { EditorImports::importXmlQuestions(VTSVL_VL1->model(), this); });
    // The imports and the section properties whose windows are in the program.
    const WindowMakers::Dialogs& windows = WindowMakers::dialogs();
    if (windows.importCustom)
        h.insert(QStringLiteral("impCustom"),
                 [this] { EditorImports::importCustomQuestions(VTSVL_VL1->model(), WindowMakers::dialogs().importCustom, this); });
    if (windows.importCustomRTF)
        h.insert(QStringLiteral("impCustomRTF"),
                 [this] { EditorImports::importRtfQuestions(VTSVL_VL1->model(), WindowMakers::dialogs().importCustomRTF); });
    if (windows.sectionProperties)
        h.insert(QStringLiteral("mnuSectionProperties"), [this] {
            // The section's number is its tab's key without the first character.
            const platform::ui::Tab* tab = VTSVL_VL1->sectionTab ? VTSVL_VL1->sectionTab->SelectedItem() : nullptr;
            if (!tab)
                return;
            bool ok = false;
            const int32_t number = tab->Key().mid(1).toInt(&ok);
            if (ok)
                WindowMakers::dialogs().sectionProperties(this, number, 0);
        });
    h.insert(QStringLiteral("spelling"), [this] { EditorTextTools::spell(VTSVL_VL1->model(), this); });
    h.insert(QStringLiteral("Thesaurus"), [this] { EditorTextTools::thesaurize(VTSVL_VL1->model(), this); });
    for (const char* n : {"miBold", "miItalic", "miUnderline", "miStrikeThrough", "Normal", "Subscript", "Superscript", "miLeft",
                          "miCenter", "miRight", "miBullets", "miMoreIndent", "miLessIndent", "miFontColor", "miIDate", "miITime",
                          "miStandardizeFontAll", "miStandardizeFontQuestions", "miStandardizeFontAnswers"}) {
        const QString name = QString::fromLatin1(n);
        h.insert(name, [this, name] { EditorTextTools::handleFormatTool(VTSVL_VL1->model(), name, this); });
    }
    // The submenu's opener is a command of its own only through its entries.
    h.insert(QStringLiteral("miStandardizeFont"), [] {});
    for (const QString& colour : paletteTools())
        h.insert(QStringLiteral("FormatColorEx:") + colour,
                 [this, colour] { EditorTextTools::FormatColorEx(VTSVL_VL1->model(), paletteColour(colour)); });
    // The formatting tools follow the selection of the box in use.
    auto refresh = [this] {
        if (VTSVL_VL1->isVisible())
            EditorTextTools::refreshFormatTools(VTSVL_VL1->model());
    };
    // After an edit too: while the box reports the caret's move the edit is not yet undoable.
    QList<platform::ui::RichTextBox*> boxes{VTSVL_VL1->rtbQuestion};
    for (platform::ui::RichTextBox* box : VTSVL_VL1->rtbAnswer)
        boxes << box;
    for (platform::ui::RichTextBox* box : boxes) {
        connect(box, &platform::ui::RichTextBox::SelChange, this, refresh);
        connect(box, &platform::ui::RichTextBox::Change, this, refresh);
    }
}

void frmVL::chooseDialog(const QString& action)
{
    if (dialogs().choose)
        dialogs().choose(*this, action);
    else
        ShowChooseDialog(VTSVL_VL1->model(), action, this);
}

bool frmVL::mediaChooserOpen() const { return m_media && m_media->isVisible(); }

void frmVL::closeMediaChooser()
{
    EditorSeams::closeMediaChooser();
    if (m_media)
        delete m_media.data();
}

void frmVL::mediaLoadData(int32_t mediaId, bool pointAndClick, const QString& options)
{
    if (!m_media) {
        m_media = new frmMedia(VTSVL_VL1->model(), this);
        m_media->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_media->loadData(mediaId, pointAndClick, options);
    // Modeless, its top a third of the way down the editor.
    m_media->move(m_media->x(), y() + height() / 3);
    m_media->show();
}
