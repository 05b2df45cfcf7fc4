/*
 * Stores the questions of a running attempt as numbered text fields, in one list per section.
 * Typed readers and writers convert on each call, so the text is the only stored form. The lists
 * are addressed from 1, and a section must be created with ensureSection before records are added
 * to it or read from it.
 */
#include "Rizode/AttemptQuestion.h"

#include "platform/VB.h"
#include "platform/VLError.h"

namespace rizode {

// Flags and numbers get texts that flag() and number() can convert. Fields not named here, such as
// points and takerAnswer, stay empty until setField fills them.
AttemptQuestion::AttemptQuestion()
{
    m_fields[status] = QStringLiteral("Not Answered");
    m_fields[randomFlag] = m_fields[partialCredit] = m_fields[shuffleFlag] = QStringLiteral("False");
    m_fields[storedMarker] = QStringLiteral("0");
    m_fields[fractionCorrect] = m_fields[secondsSpent] = m_fields[timesAnswered] = QStringLiteral("0");
    m_fields[bookmark] = m_fields[perAnswerScoring] = m_fields[countOmittedAsIncorrect] = QStringLiteral("False");
    m_fields[incorrectPoints] = m_fields[mediaLaunchCount] = QStringLiteral("0");
    for (int k = 0; k < 10; ++k)
        m_fields[answerPoints1 + k] = QStringLiteral("0");
}

const QString& AttemptQuestion::field(int n) const
{
    // Number 0 is refused too, although the array has an entry for it.
    if (n < 1 || n > FieldCount)
        vb::RaiseRuntime(9);
    return m_fields[n];
}

void AttemptQuestion::setField(int n, const QString& value)
{
    if (n < 1 || n > FieldCount)
        vb::RaiseRuntime(9);
    m_fields[n] = value;
}

double AttemptQuestion::number(int n) const { return vb::CDbl(field(n)); }

int32_t AttemptQuestion::wholeNumber(int n) const { return vb::CLng(number(n)); }

bool AttemptQuestion::flag(int n) const { return vb::CBool(field(n)); }

void AttemptQuestion::setNumber(int n, double value) { setField(n, vb::CStr(value)); }

void AttemptQuestion::setFlag(int n, bool value) { setField(n, value ? QStringLiteral("True") : QStringLiteral("False")); }

// A third held as a float would widen to 0.333333343...; cutting it to seven digits first makes it
// 0.3333333.
QString AttemptQuestion::singleText(float value)
{
    // Seven significant digits, as a single-precision number is written.
    return vb::CStr(QString::number(double(value), 'g', 7).toDouble());
}

void AttemptQuestion::setFraction(float value) { setField(fractionCorrect, singleText(value)); }

// ---- the lists -------------------------------------------------------------------------------------------

void AttemptQuestionLists::ensureSection(int section)
{
    if (section < 0)
        vb::RaiseRuntime(9);
    // Entry 0 is created but cannot be reached through list(), so ensureSection(2) on an empty
    // object makes three entries. Growing can move the lists, so references from list() should not
    // be held across this call.
    while (m_lists.size() <= section)
        m_lists.append(QList<AttemptQuestion>());
}

int AttemptQuestionLists::count(int section) const { return int(list(section).size()); }

// The section itself remains, and numbering restarts: the next record added gets position "1".
void AttemptQuestionLists::clear(int section) { list(section).clear(); }

AttemptQuestion& AttemptQuestionLists::add(int section, AttemptQuestion record)
{
    QList<AttemptQuestion>& l = list(section);
    // Taken before the append, so the first record gets "1"; a position the caller set is
    // replaced. The returned reference holds only until the list grows again or is cleared.
    record.position = QString::number(l.size() + 1);
    l.append(std::move(record));
    return l.last();
}

QList<AttemptQuestion>& AttemptQuestionLists::list(int section)
{
    if (section < 1 || section >= m_lists.size())
        vb::RaiseRuntime(9);
    return m_lists[section];
}

const QList<AttemptQuestion>& AttemptQuestionLists::list(int section) const
{
    if (section < 1 || section >= m_lists.size())
        vb::RaiseRuntime(9);
    return m_lists[section];
}

AttemptQuestion& AttemptQuestionLists::item(int section, int item)
{
    QList<AttemptQuestion>& l = list(section);
    if (item < 1 || item > l.size())
        vb::RaiseRuntime(9);
    // Items count from 1 and the list from 0, so item 1 is l[0]; list() has already checked the
    // section.
    return l[item - 1];
}

const AttemptQuestion& AttemptQuestionLists::item(int section, int item) const
{
    const QList<AttemptQuestion>& l = list(section);
    if (item < 1 || item > l.size())
        vb::RaiseRuntime(9);
    return l[item - 1];
}

} // namespace rizode
