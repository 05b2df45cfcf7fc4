#pragma once
// The spell checker and the thesaurus of the editing boxes: Hunspell and MyThes
// with the system's English dictionaries (VTS_HUNSPELL_DIR and VTS_MYTHES_DIR
// override their folders), and a custom dictionary of the user's own words, one
// word a line.
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class Hunspell;
class MyThes;

namespace platform::spell {

class SpellChecker {
public:
    // customDictionary: the file of the user's own words (made when the first is added).
    explicit SpellChecker(const QString& customDictionary = QString());
    ~SpellChecker();
    SpellChecker(const SpellChecker&) = delete;
    SpellChecker& operator=(const SpellChecker&) = delete;

    bool isValid() const { return m_hunspell != nullptr; }
    QString dictionaryFolder() const { return m_folder; }
    bool check(const QString& word) const;
    QStringList suggest(const QString& word) const;
    // The word is right from now on and kept in the custom dictionary.
    void addToCustom(const QString& word);
    // The word is right for the life of this checker.
    void ignoreAll(const QString& word);

    struct Word {
        int start = 0, length = 0;
        QString text;
    };
    // The first misspelled word of the text at or after the position.
    std::optional<Word> nextMisspelling(const QString& text, int from = 0) const;

private:
    std::unique_ptr<Hunspell> m_hunspell;
    QString m_folder, m_custom;
    QSet<QString> m_ignored;
};

class Thesaurus {
public:
    Thesaurus();
    ~Thesaurus();
    Thesaurus(const Thesaurus&) = delete;
    Thesaurus& operator=(const Thesaurus&) = delete;

    bool isValid() const { return m_thes != nullptr; }
    struct Meaning {
        QString definition;
        QStringList synonyms;
    };
    QList<Meaning> lookup(const QString& word) const;

private:
    std::unique_ptr<MyThes> m_thes;
};

} // namespace platform::spell
