/*
 * Reads typed answers and authored answer texts as numbers and decides whether a value lies in a
 * range. canonical holds the grammar of a number, and readNumber, on which the other readers rest,
 * converts what it lets through. evalFraction gives back text rather than a value, so a fraction
 * it cannot work out goes on as text and is refused by the readNumber that follows. answerRange
 * fills the bounds and flags that inRange then takes in the same order.
 */
#include "Rizode/modQUtil.h"

#include "platform/VB.h"
#include "platform/rtf/RichTextModel.h"

#include <QLocale>

namespace rizode::modQUtil {

namespace {

// QChar::isDigit would also accept the digits of other scripts, so the range is spelled out.
bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The text with "." as its decimal separator, or empty when it is not a number.
QString canonical(const QString& raw)
{
    const QString s = raw.trimmed();
    const QString localePoint = QLocale().decimalPoint();
    QString out;
    int i = 0;
    const int n = int(s.size());
    if (i < n && (s[i] == u'+' || s[i] == u'-'))
        out += s[i++];
    bool digits = false, point = false;
    while (i < n) {
        if (isAsciiDigit(s[i])) {
            out += s[i++];
            digits = true;
        } else if (!point && s[i] == u'.') {
            // The point is tried before the locale's separator, and either one uses up the single
            // separator allowed. "1.2.3" stops at the second point with text left over, so the
            // last line refuses it.
            out += u'.';
            point = true;
            ++i;
        } else if (!point && !localePoint.isEmpty() && s.mid(i, localePoint.size()) == localePoint) {
            out += u'.';
            point = true;
            i += int(localePoint.size());
        } else {
            break;
        }
    }
    // A sign or a separator alone is no number, while ".5" and "5." get past this test.
    if (!digits)
        return QString();
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        // The exponent that the number-to-text conversion writes for very small or large values.
        QString ex = QStringLiteral("e");
        ++i;
        if (i < n && (s[i] == u'+' || s[i] == u'-'))
            ex += s[i++];
        bool expDigits = false;
        while (i < n && isAsciiDigit(s[i])) {
            ex += s[i++];
            expDigits = true;
        }
        // "5e" is refused as a whole rather than read as 5.
        if (!expDigits)
            return QString();
        out += ex;
    }
    return i == n ? out : QString();
}

// W ± Nm / D with the sign of the whole part as typed, so "-0 1/2" stays negative.
bool mixedValue(const QString& w, const QString& nm, const QString& d, QString* result)
{
    double whole = 0, num = 0, den = 0;
    if (!readNumber(w, &whole) || !readNumber(nm, &num) || !readNumber(d, &den) || den == 0)
        return false;
    // The sign comes from the text because -0 is not less than 0 as a double. "-1 1/2" becomes -1
    // - 0.5 = -1.5, where adding the fraction would give -0.5.
    const bool negative = w.trimmed().startsWith(u'-');
    *result = vb::CStr(negative ? whole - num / den : whole + num / den);
    return true;
}

int firstBlank(const QString& s) { return int(s.indexOf(u' ')); }

} // namespace

bool readNumber(const QString& text, double* value)
{
    const QString c = canonical(text);
    if (c.isEmpty())
        return false;
    bool ok = false;
    const double v = QLocale::c().toDouble(c, &ok);
    // A null pointer is allowed, and isNumeric uses it. Text can fit the grammar and still fail
    // here: "1e999" overflows a double and sets ok to false.
    if (ok && value)
        *value = v;
    return ok;
}

bool isNumeric(const QString& text) { return readNumber(text, nullptr); }

QString evalFraction(const QString& text)
{
    const int p = int(text.indexOf(u'/'));
    if (p < 0)
        return text;
    QString l = text.left(p).trimmed();
    const QString d = text.mid(p + 1).trimmed();
    QString result;
    // A blank before the slash parts the whole number from the numerator: "1 1/2" gives "1", "1"
    // and "2", so 1.5.
    const int b = firstBlank(l);
    if (b >= 0) {
        const QString w = l.left(b).trimmed();
        const QString r = l.mid(b + 1);
        if (w != QLatin1String("+") && w != QLatin1String("-"))
            return mixedValue(w, r.trimmed(), d, &result) ? result : text;
        // A sign typed apart from the number.
        const QString l2 = w + r.trimmed();
        // "- 1 1/2" is now "-1 1" and goes on as a mixed number, -1.5. "- 3/4" is now "-3", has no
        // blank, and falls through to the plain division, -0.75.
        const int b2 = firstBlank(l2);
        if (b2 >= 0)
            return mixedValue(l2.left(b2).trimmed(), l2.mid(b2 + 1).trimmed(), d, &result) ? result : l2;
        l = l2;
    }
    double num = 0, den = 0;
    if (!readNumber(l, &num) || !readNumber(d, &den) || den == 0)
        return text;
    return vb::CStr(num / den);
}

bool answerRange(const QString& answerText, double& low, double& high, bool& lowInclusive,
                 bool& highInclusive, rtf::RichTextModel& rtbTmp1)
{
    // A bare number, or an end without a bracket, counts as inclusive.
    lowInclusive = highInclusive = true;
    rtbTmp1.setTextRTF(answerText);
    const QString t = rtbTmp1.Text().trimmed();
    double v = 0;
    if (readNumber(t, &v)) {
        low = high = v;
        return true;
    }
    // front() and back() below need at least one character.
    if (t.isEmpty())
        return false;
    int start = 0, end = int(t.size());   // the inner text is [start, end)
    if (t.front() == u'[' || t.front() == u'(') {
        lowInclusive = t.front() == u'[';
        start = 1;
    }
    // The length test keeps a text of one opening bracket from being cut twice; its inner text is
    // then empty and is refused as no number.
    if (end > start && (t.back() == u']' || t.back() == u')')) {
        highInclusive = t.back() == u']';
        --end;
    }
    const QString inner = t.mid(start, end - start);
    const int c = int(inner.indexOf(u':'));
    if (c < 0) {
        if (!readNumber(inner, &v))
            return false;
        low = high = v;
        return true;
    }
    // "(1/2:3/4]" has the inner text "1/2:3/4", which gives 0.5 exclusive to 0.75 inclusive. Both
    // sides must be present: "[1:]" leaves the high text empty and returns false.
    const QString lowText = evalFraction(inner.left(c).trimmed());
    const QString highText = c + 1 < inner.size() ? evalFraction(inner.mid(c + 1).trimmed()) : QString();
    double lo = 0, hi = 0;
    if (!readNumber(lowText, &lo) || !readNumber(highText, &hi))
        return false;
    low = lo;
    high = hi;
    // A reversed range such as "[3:1]" is refused, although low and high have been written by
    // then.
    return hi >= lo;
}

bool inRange(double v, double low, double high, bool lowInclusive, bool highInclusive)
{
    const bool aboveLow = lowInclusive ? v >= low : v > low;
    const bool belowHigh = highInclusive ? v <= high : v < high;
    return aboveLow && belowHigh;
}

} // namespace rizode::modQUtil
