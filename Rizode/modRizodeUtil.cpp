/*
 * Stateless helpers that put a number of seconds into words, count the words of a text box, name
 * the kind of test and check a text for plain ASCII letters and digits.
 */
#include "Rizode/modRizodeUtil.h"

#include "common/VLTest.h"
#include "platform/rtf/RichTextModel.h"

namespace rizode {

QString secondsToWords(int32_t seconds, bool& flag)
{
    flag = true;
    const int32_t total = seconds < 0 ? 0 : seconds;
    // 3725 seconds give h = 1, m = 125 / 60 = 2 and s = 5, so "1 hour and 2 minutes and 5
    // seconds".
    const int32_t h = total / 3600;
    const int32_t m = (total - 3600 * h) / 60;
    const int32_t s = total % 60;
    QString hours;
    if (h == 1)
        hours = QStringLiteral("1 hour");
    else if (h > 1)
        hours = QString::number(h) + QStringLiteral(" hours");
    QString minutes;
    // Past the first hour a zero minute count leaves this part empty and the seconds are dropped:
    // 3605 reads "1 hour".
    if (m == 0) {
        if (h == 0)
            minutes = QStringLiteral("less than a minute... (") + QString::number(s) + QStringLiteral(" s)");
    } else if (m == 1) {
        minutes = s == 0 ? QStringLiteral("1 minute") : QStringLiteral("1 minute and ") + QString::number(s) + QStringLiteral(" seconds");
    } else {
        minutes = s == 0 ? QString::number(m) + QStringLiteral(" minutes ")
                         : QString::number(m) + QStringLiteral(" minutes and ") + QString::number(s) + QStringLiteral(" seconds");
    }
    if (!hours.isEmpty() && !minutes.isEmpty())
        return hours + QStringLiteral(" and ") + minutes;
    // At most one of the two parts holds text here, so no joining word is needed.
    return hours + minutes;
}

int32_t countWords(const rtf::RichTextModel& box)
{
    const QString text = box.Text();
    // The apostrophe keeps "don't" one word. Digits and accented letters end a word, so "42"
    // counts nothing.
    auto isWordChar = [](QChar c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'\'';
    };
    int32_t words = 0;
    bool inWord = false;
    for (QChar c : text) {
        const bool w = isWordChar(c);
        // A word is counted at its first character, so one that runs to the end of the text needs
        // no step after the loop.
        if (w && !inWord)
            ++words;
        inWord = w;
    }
    return words;
}

QString testKindWord(const VLTest& currentTest)
{
    return currentTest.bIsSurvey ? QStringLiteral("Survey") : QStringLiteral("Test");
}

bool onlyLettersDigits(const QString& text)
{
    for (QChar c : text) {
        const bool ok = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
        if (!ok)
            return false;
    }
    return true;
}

} // namespace rizode
