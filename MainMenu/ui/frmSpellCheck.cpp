/*
 * Two modal dialogs that ask the user what to do with one word, one offering spelling suggestions
 * and the other synonyms grouped by meaning. In each, a list copies its current line into an edit
 * box, and the text of that box is what the caller gets, so it can also be typed freely. The
 * caller runs the dialog and then reads the outcome from it: a decision and replacement text from
 * frmSpellCheck, a chosen word from frmThesaurus. Both build their buttons with the same helper.
 */
#include "MainMenu/ui/frmSpellCheck.h"

#include "MainMenu/ui/FixedDialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Autodefault is turned off because a QDialog otherwise lets the focused push button take over
// Enter. With it off, Enter goes to the one button marked with setDefault, Change or Replace.
QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}
} // namespace

frmSpellCheck::frmSpellCheck(const QString& word, const QStringList& suggestions, QWidget* owner)
    : QDialog(owner, kFixedDialogFlags)
{
    setObjectName(QStringLiteral("frmSpellCheck"));
    setWindowTitle(QStringLiteral("Spelling"));
    setModal(true);
    auto* notFound = new QLabel(QStringLiteral("Not in dictionary:"), this);
    auto* wordLabel = new QLabel(word, this);
    wordLabel->setObjectName(QStringLiteral("lblWord"));
    QFont f = wordLabel->font();
    f.setBold(true);
    wordLabel->setFont(f);
    auto* changeLabel = new QLabel(QStringLiteral("Change &to:"), this);
    // With no suggestions the box starts with the word itself, so pressing Change then returns it
    // unaltered.
    m_change = new QLineEdit(suggestions.value(0, word), this);
    m_change->setObjectName(QStringLiteral("txtChangeTo"));
    changeLabel->setBuddy(m_change);
    auto* sugLabel = new QLabel(QStringLiteral("Suggestio&ns:"), this);
    m_suggestions = new QListWidget(this);
    m_suggestions->setObjectName(QStringLiteral("lstSuggestions"));
    m_suggestions->addItems(suggestions);
    if (!suggestions.isEmpty())
        m_suggestions->setCurrentRow(0);
    sugLabel->setBuddy(m_suggestions);
    connect(m_suggestions, &QListWidget::currentTextChanged, m_change, &QLineEdit::setText);
    // The double-clicked line has already become current by then, so the box holds its text before
    // the dialog closes.
    connect(m_suggestions, &QListWidget::itemDoubleClicked, this, [this] { decide(Change); });

    QPushButton* change = button(this, "cmdChange", QStringLiteral("&Change"));
    change->setDefault(true);
    QPushButton* changeAll = button(this, "cmdChangeAll", QStringLiteral("Change A&ll"));
    QPushButton* ignore = button(this, "cmdIgnore", QStringLiteral("&Ignore"));
    QPushButton* ignoreAll = button(this, "cmdIgnoreAll", QStringLiteral("I&gnore All"));
    QPushButton* add = button(this, "cmdAdd", QStringLiteral("&Add"));
    QPushButton* cancel = button(this, "cmdCancel", QStringLiteral("Cancel"));
    connect(change, &QPushButton::clicked, this, [this] { decide(Change); });
    connect(changeAll, &QPushButton::clicked, this, [this] { decide(ChangeAll); });
    connect(ignore, &QPushButton::clicked, this, [this] { decide(Ignore); });
    connect(ignoreAll, &QPushButton::clicked, this, [this] { decide(IgnoreAll); });
    connect(add, &QPushButton::clicked, this, [this] { decide(Add); });
    connect(cancel, &QPushButton::clicked, this, [this] { decide(Cancel); });

    auto* g = new QGridLayout(this);
    g->addWidget(notFound, 0, 0);
    g->addWidget(wordLabel, 0, 1);
    g->addWidget(changeLabel, 1, 0);
    g->addWidget(m_change, 1, 1);
    g->addWidget(sugLabel, 2, 0, Qt::AlignTop);
    g->addWidget(m_suggestions, 2, 1);
    auto* buttons = new QVBoxLayout;
    // The column order on screen differs from the order of creation, which Qt uses for tabbing.
    for (QPushButton* b : {ignore, ignoreAll, add, change, changeAll, cancel})
        buttons->addWidget(b);
    buttons->addStretch();
    g->addLayout(buttons, 0, 2, 3, 1);
    g->setColumnMinimumWidth(1, 240);
    setFixedSize(sizeHint());
}

QString frmSpellCheck::replacement() const { return m_change->text(); }

// The decision is stored before the dialog closes, since closing ends the caller's exec. Escape
// and the window's close box bypass this method, but m_decision starts as Cancel and so still
// gives the right answer.
void frmSpellCheck::decide(Decision d)
{
    m_decision = d;
    if (d == Cancel)
        reject();
    else
        accept();
}

frmThesaurus::frmThesaurus(const QString& word, const QList<Meaning>& meanings, QWidget* owner)
    : QDialog(owner, kFixedDialogFlags), m_meanings(meanings)
{
    setObjectName(QStringLiteral("frmThesaurus"));
    setWindowTitle(QStringLiteral("Thesaurus"));
    setModal(true);
    auto* lookedUp = new QLabel(QStringLiteral("Looked up: ") + word, this);
    lookedUp->setObjectName(QStringLiteral("lblWord"));
    auto* meaningsLabel = new QLabel(QStringLiteral("&Meanings:"), this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lstMeanings"));
    meaningsLabel->setBuddy(m_list);
    for (const Meaning& m : meanings)
        m_list->addItem(m.definition);
    auto* synLabel = new QLabel(QStringLiteral("&Synonyms:"), this);
    m_synonyms = new QListWidget(this);
    m_synonyms->setObjectName(QStringLiteral("lstSynonyms"));
    synLabel->setBuddy(m_synonyms);
    auto* replaceLabel = new QLabel(QStringLiteral("&Replace with:"), this);
    m_replace = new QLineEdit(word, this);
    m_replace->setObjectName(QStringLiteral("txtReplaceWith"));
    replaceLabel->setBuddy(m_replace);
    // This placeholder has no entry in m_meanings; the range check in showMeaning gives it an
    // empty synonym list, and Replace stays disabled.
    if (meanings.isEmpty())
        m_list->addItem(QStringLiteral("(No meanings found)"));
    connect(m_list, &QListWidget::currentRowChanged, this, &frmThesaurus::showMeaning);
    connect(m_synonyms, &QListWidget::currentTextChanged, m_replace, &QLineEdit::setText);
    QPushButton* replace = button(this, "cmdReplace", QStringLiteral("Re&place"));
    replace->setDefault(true);
    replace->setEnabled(!meanings.isEmpty());
    QPushButton* cancel = button(this, "cmdCancel", QStringLiteral("Cancel"));
    connect(replace, &QPushButton::clicked, this, [this] {
        // The only place m_chosen is set, so it stays empty after Cancel or Escape.
        m_chosen = m_replace->text();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* g = new QGridLayout(this);
    g->addWidget(lookedUp, 0, 0, 1, 2);
    g->addWidget(meaningsLabel, 1, 0);
    g->addWidget(synLabel, 1, 1);
    g->addWidget(m_list, 2, 0);
    g->addWidget(m_synonyms, 2, 1);
    g->addWidget(replaceLabel, 3, 0);
    g->addWidget(m_replace, 3, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(replace);
    buttons->addWidget(cancel);
    buttons->addStretch();
    g->addLayout(buttons, 0, 2, 4, 1);
    // Done after the connections so that the row change reaches showMeaning and fills the synonyms
    // of the first meaning.
    if (!meanings.isEmpty())
        m_list->setCurrentRow(0);
    resize(560, 320);
}

// Row is -1 when the list has no current line. With two meanings, rows 0 and 1 fill the synonyms;
// any other row just leaves them empty.
void frmThesaurus::showMeaning(int row)
{
    m_synonyms->clear();
    if (row >= 0 && row < m_meanings.size())
        m_synonyms->addItems(m_meanings[row].synonyms);
}
