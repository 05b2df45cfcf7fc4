/*
 * Checks words against a Hunspell dictionary and looks up synonyms in a MyThes thesaurus, both
 * read from folders that an environment variable can replace. Where the dictionary files are
 * missing the engine pointer stays null: words then count as correct and lookups come back empty,
 * so callers need no test of their own. nextMisspelling cuts a text into words and asks check,
 * which also honours words added or ignored meanwhile.
 */
#include "platform/spell/SpellChecker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <hunspell/hunspell.hxx>
#include <mythes.hxx>

namespace platform::spell {
namespace {

QString folderOf(const char* variable, const QString& fallback)
{
    const QString v = qEnvironmentVariable(variable);
    return v.isEmpty() ? fallback : v;
}

// Both the straight and the curly apostrophe count, so "don't" stays one word.
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'\'' || c == u'\x2019'; }

} // namespace

SpellChecker::SpellChecker(const QString& customDictionary) : m_custom(customDictionary)
{
    m_folder = folderOf("VTS_HUNSPELL_DIR", QStringLiteral("/usr/share/hunspell"));
    const QString aff = QDir(m_folder).filePath(QStringLiteral("en_US.aff"));
    const QString dic = QDir(m_folder).filePath(QStringLiteral("en_US.dic"));
    // Leaving here keeps m_hunspell null, and the custom words are not read either.
    if (!QFileInfo::exists(aff) || !QFileInfo::exists(dic))
        return;
    m_hunspell = std::make_unique<Hunspell>(QFile::encodeName(aff).constData(), QFile::encodeName(dic).constData());
    QFile f(m_custom);
    if (!m_custom.isEmpty() && f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&f);
        while (!in.atEnd()) {
            const QString w = in.readLine().trimmed();
            if (!w.isEmpty())
                m_hunspell->add(w.toStdString());
        }
    }
}

SpellChecker::~SpellChecker() = default;

bool SpellChecker::check(const QString& word) const
{
    // Ignored words match by exact case: ignoring "Foo" does not cover "foo".
    if (!m_hunspell || word.isEmpty() || m_ignored.contains(word))
        return true;
    return m_hunspell->spell(word.toStdString());
}

QStringList SpellChecker::suggest(const QString& word) const
{
    QStringList out;
    if (!m_hunspell)
        return out;
    for (const std::string& s : m_hunspell->suggest(word.toStdString()))
        out << QString::fromStdString(s);
    return out;
}

void SpellChecker::addToCustom(const QString& word)
{
    if (!m_hunspell || word.isEmpty())
        return;
    // The word counts from now on even if the file below cannot be written; it is then lost with
    // this object.
    m_hunspell->add(word.toStdString());
    if (m_custom.isEmpty())
        return;
    QDir().mkpath(QFileInfo(m_custom).path());
    QFile f(m_custom);
    if (f.open(QIODevice::Append | QIODevice::Text))
        QTextStream(&f) << word << '\n';
}

void SpellChecker::ignoreAll(const QString& word) { m_ignored.insert(word); }

std::optional<SpellChecker::Word> SpellChecker::nextMisspelling(const QString& text, int from) const
{
    // From 2 in "hello wrld" the position moves on to 5, so the rest "llo" is not checked as a
    // word, and the result is "wrld" at 6 with length 4.
    int i = qMax(0, from);
    // A position inside a word starts at its end.
    while (i > 0 && i < text.size() && isWordChar(text.at(i - 1)) && isWordChar(text.at(i)))
        ++i;
    while (i < text.size()) {
        while (i < text.size() && !isWordChar(text.at(i)))
            ++i;
        const int start = i;
        while (i < text.size() && isWordChar(text.at(i)))
            ++i;
        // Quotes around a word are not part of it.
        int s = start, e = i;
        // A run such as 'hello' in quotes, at 0 with length 7, shrinks to 1 and 5. One made of
        // quotes alone shrinks to nothing and is passed over.
        while (s < e && !text.at(s).isLetterOrNumber())
            ++s;
        while (e > s && !text.at(e - 1).isLetterOrNumber())
            --e;
        if (e > s) {
            const QString w = text.mid(s, e - s);
            if (!check(w))
                return Word {s, e - s, w};
        }
    }
    return std::nullopt;
}

Thesaurus::Thesaurus()
{
    const QString folder = folderOf("VTS_MYTHES_DIR", QStringLiteral("/usr/share/mythes"));
    const QString idx = QDir(folder).filePath(QStringLiteral("th_en_US_v2.idx"));
    const QString dat = QDir(folder).filePath(QStringLiteral("th_en_US_v2.dat"));
    if (QFileInfo::exists(idx) && QFileInfo::exists(dat))
        m_thes = std::make_unique<MyThes>(QFile::encodeName(idx).constData(), QFile::encodeName(dat).constData());
}

Thesaurus::~Thesaurus() = default;

QList<Thesaurus::Meaning> Thesaurus::lookup(const QString& word) const
{
    QList<Meaning> out;
    if (!m_thes || word.trimmed().isEmpty())
        return out;
    // The index holds lower-case entries.
    const QByteArray w = word.trimmed().toLower().toUtf8();
    // MyThes allocates the entries and frees them in CleanUpAfterLookup, which needs the same
    // count, so the strings are copied out before that call.
    mentry* entries = nullptr;
    const int n = m_thes->Lookup(w.constData(), int(w.size()), &entries);
    for (int i = 0; i < n; ++i) {
        Meaning m;
        m.definition = QString::fromUtf8(entries[i].defn ? entries[i].defn : "");
        for (int k = 0; k < entries[i].count; ++k) {
            if (!entries[i].psyns[k])
                continue;
            QString syn = QString::fromUtf8(entries[i].psyns[k]).trimmed();
            // Antonyms are no replacement; the kind of a similar or related term is not part of it.
            if (syn.endsWith(QLatin1String("(antonym)")))
                continue;
            // Cuts the kind off the term: "vehicle (generic term)" becomes "vehicle".
            const int paren = syn.indexOf(QLatin1String(" ("));
            if (paren > 0)
                syn = syn.left(paren);
            if (!syn.isEmpty() && !syn.startsWith(u'(') && !m.synonyms.contains(syn))
                m.synonyms << syn;
        }
        out << m;
    }
    if (n > 0)
        m_thes->CleanUpAfterLookup(&entries, n);
    return out;
}

} // namespace platform::spell
