#pragma once
// The spell checker's correction dialog ("Spelling") and the thesaurus dialog
// ("Thesaurus") of the editing boxes.
#include <QDialog>
#include <QList>
#include <QStringList>

class QLabel;
class QLineEdit;
class QListWidget;

class frmSpellCheck : public QDialog {
    Q_OBJECT
public:
    enum Decision { Change, ChangeAll, Ignore, IgnoreAll, Add, Cancel };
    frmSpellCheck(const QString& word, const QStringList& suggestions, QWidget* owner = nullptr);
    Decision decision() const { return m_decision; }
    QString replacement() const;

private:
    void decide(Decision d);
    QLineEdit* m_change = nullptr;
    QListWidget* m_suggestions = nullptr;
    Decision m_decision = Cancel;
};

class frmThesaurus : public QDialog {
    Q_OBJECT
public:
    struct Meaning {
        QString definition;
        QStringList synonyms;
    };
    frmThesaurus(const QString& word, const QList<Meaning>& meanings, QWidget* owner = nullptr);
    // The word chosen for the selection (empty when cancelled).
    QString chosen() const { return m_chosen; }

private:
    void showMeaning(int row);
    QList<Meaning> m_meanings;
    QListWidget* m_list = nullptr;
    QListWidget* m_synonyms = nullptr;
    QLineEdit* m_replace = nullptr;
    QString m_chosen;
};
