/*
 * Runs the modal find and replace dialog and passes its commands on to EditorFind. The edits and
 * check boxes write each change straight into the record FindReplaceState(), and the buttons set
 * the record's action before they call EditorFind with the model. The two strings also go to the
 * settings and come back at the next opening. A single find box serves both tab pages and moves to
 * the page that is shown. FindText and FindReplaceText let EditorFind::prepareDialog decide first
 * whether the dialog opens at all.
 */
#include "MainMenu/ui/frmFindReplace.h"

#include "MainMenu/EditorFind.h"
#include "MainMenu/EditorState.h"
#include "MainMenu/VTSVL_VLModel.h"
#include "MainMenu/ui/FixedDialog.h"
#include "platform/App.h"
#include "platform/Settings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
const QString kSection = QStringLiteral("VLMessages");
QString setting(const char* key) { return vb::GetSetting(vb::App::Title(), kSection, QString::fromLatin1(key), QString()); }
void saveSetting(const char* key, const QString& v) { vb::SaveSetting(vb::App::Title(), kSection, QString::fromLatin1(key), v); }
} // namespace

frmFindReplace::frmFindReplace(VTSVL_VLModel& model, QWidget* owner) : QDialog(owner, kFixedDialogFlags), m_model(model)
{
    setObjectName(QStringLiteral("frmFindReplace"));
    setWindowTitle(QStringLiteral("Find and Replace"));
    setModal(true);

    // The find box lies outside the pages; each page shows its own label beside it.
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    auto* findPage = new QWidget;
    auto* replacePage = new QWidget;
    m_tabs->addTab(findPage, QStringLiteral("Find"));
    m_tabs->addTab(replacePage, QStringLiteral("Replace"));

    m_find = new QLineEdit(this);
    m_find->setObjectName(QStringLiteral("txtFind"));
    m_replace = new QLineEdit(replacePage);
    m_replace->setObjectName(QStringLiteral("txtReplace"));
    auto* findLabel0 = new QLabel(QStringLiteral("&Find what:"), findPage);
    findLabel0->setObjectName(QStringLiteral("lblFind0"));
    auto* findLabel1 = new QLabel(QStringLiteral("&Find what:"), replacePage);
    findLabel1->setObjectName(QStringLiteral("lblFind1"));
    auto* replaceLabel = new QLabel(QStringLiteral("Replace w&ith:"), replacePage);
    replaceLabel->setObjectName(QStringLiteral("lblReplace"));
    findLabel0->setBuddy(m_find);
    findLabel1->setBuddy(m_find);
    replaceLabel->setBuddy(m_replace);

    m_replaceOne = new QPushButton(QStringLiteral("&Replace"), replacePage);
    m_replaceOne->setObjectName(QStringLiteral("cmdReplace"));
    m_replaceAll = new QPushButton(QStringLiteral("Replace &All"), replacePage);
    m_replaceAll->setObjectName(QStringLiteral("cmdReplaceAll"));
    m_replaceOne->setEnabled(false);
    m_replaceAll->setEnabled(false);
    // An auto-default button becomes the dialog's default while it has the focus. With that off
    // here, Enter still means Find Next after a click on a replace button.
    m_replaceOne->setAutoDefault(false);
    m_replaceAll->setAutoDefault(false);

    auto* fl = new QGridLayout(findPage);
    fl->addWidget(findLabel0, 0, 0);
    fl->setColumnMinimumWidth(1, 260);
    fl->setRowStretch(2, 1);
    fl->setRowMinimumHeight(1, 30);
    auto* rl = new QGridLayout(replacePage);
    rl->addWidget(findLabel1, 0, 0);
    rl->setColumnMinimumWidth(1, 260);
    rl->addWidget(replaceLabel, 1, 0);
    rl->addWidget(m_replace, 1, 1);
    auto* rb = new QHBoxLayout;
    rb->addStretch();
    rb->addWidget(m_replaceOne);
    rb->addWidget(m_replaceAll);
    rl->addLayout(rb, 2, 0, 1, 2);

    m_findNext = new QPushButton(QStringLiteral("Find &Next"), this);
    m_findNext->setObjectName(QStringLiteral("cmdFindNext"));
    m_findNext->setEnabled(false);
    m_findNext->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setAutoDefault(false);
    m_matchCase = new QCheckBox(QStringLiteral("Matc&h case"), this);
    m_matchCase->setObjectName(QStringLiteral("chkMatchCase"));
    m_wholeWord = new QCheckBox(QStringLiteral("Find Whole Words Onl&y"), this);
    m_wholeWord->setObjectName(QStringLiteral("chkWholeWord"));

    auto* right = new QVBoxLayout;
    right->addWidget(m_findNext);
    right->addWidget(cancel);
    right->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(m_tabs, 1);
    top->addLayout(right);
    auto* checks = new QHBoxLayout;
    checks->addWidget(m_matchCase);
    checks->addWidget(m_wholeWord);
    checks->addStretch();
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addLayout(checks);
    all->setSizeConstraint(QLayout::SetFixedSize);

    // The find box sits over the pages' first line, beside their labels.
    auto placeFind = [this](int page) {
        // addWidget makes the page the box's parent and takes it out of the other page's grid, so
        // one box keeps its text across both tabs. The cast relies on each page having a
        // QGridLayout with cell (0, 1) left free, and on those layouts being set before the first
        // call.
        static_cast<QGridLayout*>(m_tabs->widget(page)->layout())->addWidget(m_find, 0, 1);
    };
    // Page 0 is already current, and currentChanged fires only on a change, so the first placing
    // is done by hand.
    placeFind(0);
    connect(m_tabs, &QTabWidget::currentChanged, this, [placeFind](int page) { placeFind(page); });

    connect(m_find, &QLineEdit::textChanged, this, &frmFindReplace::findTextChanged);
    connect(m_replace, &QLineEdit::textChanged, this, &frmFindReplace::replaceTextChanged);
    connect(m_matchCase, &QCheckBox::toggled, this, [](bool on) { FindReplaceState().matchCase = on; });
    connect(m_wholeWord, &QCheckBox::toggled, this, [](bool on) { FindReplaceState().wholeWord = on; });
    connect(m_findNext, &QPushButton::clicked, this, &frmFindReplace::findNextClicked);
    // The action codes used here are 1 for find next, 2 for replace and 3 for replace all. The
    // code is set before the call into EditorFind.
    connect(m_replaceOne, &QPushButton::clicked, this, [this] {
        FindReplaceState().action = 2;
        EditorFind::replaceSelectedText(m_model);
    });
    connect(m_replaceAll, &QPushButton::clicked, this, [this] {
        FindReplaceState().action = 3;
        EditorFind::replaceAll(m_model);
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Dialog start.
    FindReplaceRecord& s = FindReplaceState();
    // The toggled handlers above write to the same record, so both flags are copied before any
    // control is filled.
    const bool matchCase = s.matchCase, wholeWord = s.wholeWord;
    m_find->setText(setting("VLSearchStr"));
    // setText emits textChanged only when the text differs. With no stored string the box stays
    // empty and no signal comes, so the handler is called directly to bring button and record into
    // line; the replace box needs the same.
    findTextChanged(m_find->text());
    m_replace->setText(setting("VLReplaceStr"));
    replaceTextChanged(m_replace->text());
    s.searchPos = 0;
    // Any value other than Find, an empty one included, opens the Replace page.
    if (s.dialogPage == QLatin1String("Find"))
        setFind();
    else
        setFindReplace();
    m_wholeWord->setChecked(wholeWord);
    m_matchCase->setChecked(matchCase);
}

void frmFindReplace::setFind()
{
    m_tabs->setCurrentIndex(0);
    m_findNext->setDefault(true);
    m_replaceOne->setDefault(false);
}

void frmFindReplace::setFindReplace()
{
    m_tabs->setCurrentIndex(1);
    m_findNext->setDefault(true);
    m_replaceOne->setDefault(false);
}

void frmFindReplace::findTextChanged(const QString& text)
{
    m_findNext->setEnabled(!text.isEmpty());
    FindReplaceState().findText = text;
}

void frmFindReplace::replaceTextChanged(const QString& text)
{
    m_replaceOne->setEnabled(!text.isEmpty());
    m_replaceAll->setEnabled(!text.isEmpty());
    FindReplaceState().replaceText = text;
    // An empty text is not stored. Typing cat saves c, ca and cat in turn; clearing the box
    // afterwards in one step leaves cat stored for the next opening.
    if (!text.isEmpty())
        saveSetting("VLReplaceStr", text);
}

void frmFindReplace::findNextClicked()
{
    FindReplaceRecord& s = FindReplaceState();
    if (s.findText.isEmpty())
        return;
    // Unlike the replacement, the search string is stored only when a search starts, not at each
    // keystroke.
    saveSetting("VLSearchStr", m_find->text());
    s.found = false;
    s.action = 1;
    EditorFind::FindNextText(m_model);
}

namespace {
void openFind(VTSVL_VLModel& model, QWidget* owner, bool replacePage)
{
    // prepareDialog has to come before the constructor, which reads the record's flags and page.
    // When it returns false no dialog is built.
    if (!EditorFind::prepareDialog(model, replacePage))
        return;
    frmFindReplace dlg(model, owner);
    dlg.exec();
}
} // namespace

void FindText(VTSVL_VLModel& model, QWidget* owner) { openFind(model, owner, false); }
void FindReplaceText(VTSVL_VLModel& model, QWidget* owner) { openFind(model, owner, true); }
