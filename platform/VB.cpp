/*
 * Reimplements Visual Basic runtime functions on Qt types: code page 1252 text, number conversion,
 * string functions, Format, date arithmetic, the clock and random numbers. Invalid arguments are
 * reported through RaiseRuntime() with the runtime's error numbers. The parts build on each other:
 * Format() goes through IsNumeric() and CDbl(), which share one text parser, and turns a number
 * into a date through FromOADate(). Two pieces of state are shared by callers: the installed
 * clock, guarded by a mutex and read by Now(), Today() and Timer(), and the generator returned by
 * Rng().
 */
#include <charconv>
#include "platform/VB.h"
#include "platform/VLError.h"

#include <QLocale>
#include <QTimeZone>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>

namespace vb {

// ---- Code page 1252 ------------------------------------------------------

static const char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QChar Cp1252ToChar(uint8_t byte)
{
    // Only 0x80 to 0x9F differ from Unicode; other bytes are their own code point. The bytes 0x81,
    // 0x8D, 0x8F, 0x90 and 0x9D have no character in the code page and map to themselves, so all
    // 256 values survive a round trip.
    if (byte >= 0x80 && byte < 0xA0)
        return QChar(kCp1252High[byte - 0x80]);
    return QChar(char16_t(byte));
}

static bool lookupCp1252(char16_t u, uint8_t& out)
{
    // The range 0x80 to 0x9F is left to the table search, because a code point there is valid only
    // if the table lists it. U+0085 is not listed and fails, as byte 0x85 stands for another
    // character.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
        out = uint8_t(u);
        return true;
    }
    for (int i = 0; i < 32; ++i) {
        if (kCp1252High[i] == u) {
            out = uint8_t(0x80 + i);
            return true;
        }
    }
    return false;
}

uint8_t CharToCp1252(QChar c)
{
    uint8_t b;
    // The byte is set only when the look-up succeeds; a character outside the code page becomes
    // '?'.
    return lookupCp1252(c.unicode(), b) ? b : uint8_t('?');
}

bool IsCp1252(QChar c)
{
    uint8_t b;
    return lookupCp1252(c.unicode(), b);
}

QByteArray ToCp1252(const QString& text)
{
    QByteArray out;
    // One byte is written for each UTF-16 unit, so the length stays the same. A character stored
    // as a surrogate pair therefore gives two question marks.
    out.resize(text.size());
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = char(CharToCp1252(text[i]));
    return out;
}

QString FromCp1252(const QByteArray& bytes)
{
    QString out;
    out.resize(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = Cp1252ToChar(uint8_t(bytes[i]));
    return out;
}

int Asc(const QString& s)
{
    // An empty text has no first character, which is runtime error 5.
    if (s.isEmpty())
        RaiseRuntime(5);
    return CharToCp1252(s[0]);
}

QString Chr(int code)
{
    if (code < 0 || code > 255)
        RaiseRuntime(5);
    return QString(Cp1252ToChar(uint8_t(code)));
}

// ---- Numbers ---------------------------------------------------------------

static double roundHalfEven(double x)
{
    double r = std::nearbyint(x);   // default rounding mode is to nearest, ties to even
    return r;
}

double Round(double x, int digits)
{
    if (digits < 0)
        RaiseRuntime(5);
    // Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. With two digits, 0.125 is scaled
    // to 12.5, rounded to 12 and returned as 0.12.
    if (digits == 0)
        return roundHalfEven(x);
    const double scale = std::pow(10.0, digits);
    // Scaling through a decimal text keeps 2.675 at 2.675 rather than 2.67499...
    const double scaled = QString::number(x * scale, 'g', 15).toDouble();
    return roundHalfEven(scaled) / scale;
}

int16_t CInt(double x)
{
    const double r = roundHalfEven(x);
    // The range is tested after rounding: 32767.4 passes as 32767, while 32767.5 rounds to 32768
    // and raises error 6. Writing the test as a negation also catches NaN, which fails every
    // comparison.
    if (!(r >= -32768.0 && r <= 32767.0))
        RaiseRuntime(6);
    return int16_t(r);
}

int32_t CLng(double x)
{
    const double r = roundHalfEven(x);
    // The limits are tested on the rounded value here too, so 2147483647.5 overflows while
    // -2147483648.5 rounds to the lowest Long and passes.
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        RaiseRuntime(6);
    return int32_t(r);
}

int32_t Fix(double x)
{
    // Cuts towards zero, so -2.7 gives -2, where Int() gives -3.
    return int32_t(std::trunc(x));
}

int32_t Int(double x)
{
    // Goes down to the next whole number, which differs from Fix() only for negative fractions.
    return int32_t(std::floor(x));
}

double Val(const QString& text)
{
    // Val ignores blanks, tabs and line feeds anywhere in the number.
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
            s += c;
    // After "&H" the digits are hexadecimal, after "&O" or a bare "&" octal; reading stops at the
    // first character that is no digit of the base. "&H" alone gives 0.
    if (s.size() >= 2 && s[0] == u'&') {
        const QChar k = s[1].toUpper();
        int base = k == u'H' ? 16 : (k == u'O' ? 8 : 0);
        int start = base ? 2 : 1;
        if (!base)
            base = 8;   // "&17" is octal too
        qint64 v = 0;
        int n = 0;
        for (int i = start; i < s.size(); ++i) {
            int d = s[i].isDigit() ? s[i].digitValue() : (s[i].toUpper().unicode() >= 'A' && s[i].toUpper().unicode() <= 'F' ? s[i].toUpper().unicode() - 'A' + 10 : 99);
            if (d >= base)
                break;
            v = v * base + d;
            ++n;
            // Past 32 bits the value cannot be returned: later digits are not read.
            if (v > 0xFFFFFFFFll)
                break;
        }
        // The runtime gives 16-bit values as signed when they fit in 16 bits, 32-bit otherwise.
        if (v <= 0xFFFF)
            return double(int16_t(uint16_t(v)));
        // Thus "&HFFFF" is -1 and "&H10000" is 65536, while "&HFFFFFFFF" is -1 again as a 32-bit
        // value.
        return double(int32_t(uint32_t(v)));
    }
    int i = 0;
    QString num;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+'))
        num += s[i++];
    bool digits = false, dot = false;
    // Takes the longest leading part that looks like a number: "12abc" gives 12 and "1.5.2" gives
    // 1.5. The decimal point is '.' whatever the locale.
    while (i < s.size()) {
        if (s[i].isDigit() && s[i].unicode() < 128) {
            num += s[i++];
            digits = true;
        } else if (s[i] == u'.' && !dot) {
            num += s[i++];
            dot = true;
        } else {
            break;
        }
    }
    // The exponent may be marked with E or D, and D is rewritten as "e" for the conversion, so
    // "1D2" gives 100. It is collected apart and added only when it has digits; "1E" therefore
    // stays 1 instead of failing as a whole.
    if (digits && i < s.size() && (s[i].toUpper() == u'E' || s[i].toUpper() == u'D')) {
        int j = i + 1;
        QString ex = QStringLiteral("e");
        if (j < s.size() && (s[j] == u'-' || s[j] == u'+'))
            ex += s[j++];
        bool expDigits = false;
        while (j < s.size() && s[j].isDigit() && s[j].unicode() < 128) {
            ex += s[j++];
            expDigits = true;
        }
        if (expDigits)
            num += ex;
    }
    if (!digits)
        return 0.0;
    bool ok = false;
    double v = num.toDouble(&ok);
    return ok ? v : 0.0;
}

static bool parseNumericText(const QString& raw, double* out)
{
    // Shared by IsNumeric() and CDbl(), so both accept the same texts. Unlike Val(), it requires
    // the whole text to be a number and rejects trailing letters. The output may be null when only
    // the verdict is wanted, and it is written only on success.
    QString s = raw.trimmed();
    if (s.isEmpty())
        return false;
    if (s.startsWith(u'&')) {
        if (s.size() < 3)
            return false;
        const QChar k = s[1].toUpper();
        int base = k == u'H' ? 16 : (k == u'O' ? 8 : 0);
        if (!base)
            return false;
        bool ok = false;
        qlonglong v = s.mid(2).toLongLong(&ok, base);
        if (ok && out)
            *out = double(v);
        return ok;
    }
    // Thousands separators are allowed between digits.
    QString t;
    bool seenDot = false;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        // Only the neighbours of a comma are checked, not the size of the groups: "1,234" gives
        // 1234 and "1,2" gives 12. A comma after the decimal point or beside another comma is kept
        // and makes the text fail below.
        if (c == u',' && !seenDot && i > 0 && i + 1 < s.size() && s[i - 1].isDigit() && s[i + 1].isDigit())
            continue;
        if (c == u'.')
            seenDot = true;
        t += c;
    }
    // Brackets mark a negative amount, so "(5)" is read as -5.
    if (t.startsWith(u'(') && t.endsWith(u')'))
        t = u'-' + t.mid(1, t.size() - 2);
    for (QChar c : t)
        if (!(c.isDigit() || c == u'.' || c == u'-' || c == u'+' || c == u'e' || c == u'E'))
            return false;
    bool ok = false;
    double v = t.toDouble(&ok);
    if (ok && out)
        *out = v;
    return ok;
}

bool IsNumeric(const QVariant& v)
{
    // Null and unset values are not numbers, and neither are dates, which fall to the default
    // case. A Boolean counts as one.
    if (v.isNull() || !v.isValid())
        return false;
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Bool: case QMetaType::Char: case QMetaType::UChar:
        return true;
    case QMetaType::QString:
        return parseNumericText(v.toString(), nullptr);
    default:
        return false;
    }
}

bool ParseTypedScore(const QString& text, double* out)
{
    const QString t = text.trimmed();
    // Both '.' and the point of the user's locale are accepted and passed on as '.'. With a comma
    // locale "7,5" gives 7.5; with a point locale it is refused. Grouping and exponents are not
    // allowed.
    const QChar localePoint = QLocale().decimalPoint().at(0);
    QString digits;
    bool point = false, anyDigit = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if ((c == u'+' || c == u'-') && i == 0) {
            digits += c;
        } else if (c >= u'0' && c <= u'9') {
            digits += c;
            anyDigit = true;
        } else if ((c == u'.' || c == localePoint) && !point) {
            digits += u'.';
            point = true;
        } else {
            return false;
        }
    }
    // Catches an empty text, a lone sign and a lone point. The output is left unchanged on every
    // failure.
    if (!anyDigit)
        return false;
    bool ok = false;
    const double v = QLocale::c().toDouble(digits, &ok);
    if (!ok || !std::isfinite(v))
        return false;
    *out = v;
    return true;
}

bool TryCBool(const QVariant& v, bool* out)
{
    // Reports failure through the return value, which lets CBool() raise the error while other
    // callers can test without one. Any number but zero is true, fractions such as 0.5 included.
    switch (v.typeId()) {
    case QMetaType::Bool:
        *out = v.toBool();
        return true;
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
    case QMetaType::Long: case QMetaType::ULong:
        *out = v.toLongLong() != 0;
        return true;
    case QMetaType::Double: case QMetaType::Float:
        *out = v.toDouble() != 0.0;
        return true;
    case QMetaType::QString: case QMetaType::QByteArray: {
        const QString s = v.toString().trimmed();
        if (s.compare(u"true", Qt::CaseInsensitive) == 0) {
            *out = true;
            return true;
        }
        if (s.compare(u"false", Qt::CaseInsensitive) == 0) {
            *out = false;
            return true;
        }
        // A plain whole number ("0", "-1") needs no full number parse.
        if (!s.isEmpty() && s.size() < 10) {
            // A lone sign leaves digits false and falls through to the full parse, which rejects
            // it. A text of zeros, signed or not, is false.
            qsizetype i = s[0] == u'-' || s[0] == u'+' ? 1 : 0;
            bool digits = i < s.size();
            bool zero = true;
            for (; i < s.size() && digits; ++i) {
                digits = s[i] >= u'0' && s[i] <= u'9';
                zero = zero && s[i] == u'0';
            }
            if (digits) {
                *out = !zero;
                return true;
            }
        }
        if (s.isEmpty() || !IsNumeric(s))
            return false;
        // CDbl() raises on bad input, while this function promises only to return false, so the
        // error is caught here.
        try {
            *out = CDbl(s) != 0.0;
        } catch (const VLError&) {
            return false;
        }
        return true;
    }
    default:
        return false;
    }
}

bool CBool(const QVariant& v)
{
    bool b = false;
    if (!TryCBool(v, &b))
        RaiseRuntime(13);
    return b;
}

double CDbl(const QVariant& v)
{
    // A missing value raises error 94, whereas text that is no number raises 13.
    if (v.isNull() || !v.isValid())
        RaiseRuntime(94);
    if (v.typeId() == QMetaType::QString) {
        double d = 0;
        if (!parseNumericText(v.toString(), &d))
            RaiseRuntime(13);
        return d;
    }
    // The runtime's True is -1, while Qt would convert it to 1.
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? -1.0 : 0.0;
    bool ok = false;
    double d = v.toDouble(&ok);
    if (!ok)
        RaiseRuntime(13);
    return d;
}

QString CStrSingle(float x)
{
    // Negative zero compares equal to zero and so is caught here; to_chars() would write it with a
    // sign.
    if (x == 0)
        return QStringLiteral("0");
    char buf[64];
    // Gives the shortest digits that read back as the same float, so 0.1 is written "0.1" and does
    // not show the extra digits it gains as a double.
    const auto r = std::to_chars(buf, buf + sizeof buf, x);
    QString s = QString::fromLatin1(buf, int(r.ptr - buf));
    if (s.contains(u'e')) {
        s = s.toUpper();
        if (!s.contains(u'-') || s.indexOf(u'E') > s.indexOf(u'-'))
            s.replace(QStringLiteral("E"), QStringLiteral("E+"));
        s.replace(QStringLiteral("E+-"), QStringLiteral("E-"));
        s.replace(QStringLiteral("E+0"), QStringLiteral("E+"));
        s.replace(QStringLiteral("E-0"), QStringLiteral("E-"));
    }
    return s;
}

QString CStr(double x)
{
    if (x == 0)
        return QStringLiteral("0");
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 is written "0.3". Values
    // from 1E+15 up switch to the exponent form.
    QString s = QString::number(x, 'g', 15);
    if (s.contains(u'e')) {
        // 1E+20 style, as the runtime writes large numbers.
        s = s.toUpper();
        // Qt pads the exponent to two digits; the leading zero is dropped, so "1E-05" becomes
        // "1E-5".
        s.replace(QStringLiteral("E+0"), QStringLiteral("E+"));
        s.replace(QStringLiteral("E-0"), QStringLiteral("E-"));
    }
    return s;
}

// ---- Text ------------------------------------------------------------------

QStringList Split(const QString& text, const QString& delimiter, int limit)
{
    // An empty text gives no parts at all, not one empty part.
    if (text.isEmpty())
        return {};
    if (delimiter.isEmpty())
        return {text};
    QStringList parts;
    qsizetype from = 0;
    // The loop leaves room for one last part, which takes the rest uncut: "a,b,c" with limit 2
    // gives "a" and "b,c". A negative limit means no limit. A delimiter at the end gives an empty
    // last part.
    while (limit < 0 || parts.size() < limit - 1) {
        qsizetype at = text.indexOf(delimiter, from);
        if (at < 0)
            break;
        parts << text.mid(from, at - from);
        from = at + delimiter.size();
    }
    parts << text.mid(from);
    return parts;
}

QString LTrim(const QString& s)
{
    qsizetype i = 0;
    // Only the blank is removed, as in RTrim(); tabs and line breaks stay, which is the difference
    // from QString::trimmed().
    while (i < s.size() && s[i] == u' ')
        ++i;
    return s.mid(i);
}

QString RTrim(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == u' ')
        --n;
    return s.left(n);
}

QString Trim(const QString& s) { return LTrim(RTrim(s)); }

QString Left(const QString& s, int n)
{
    // A negative count is error 5, whereas a count beyond the length simply gives the whole text.
    if (n < 0)
        RaiseRuntime(5);
    return s.left(n);
}

QString Right(const QString& s, int n)
{
    if (n < 0)
        RaiseRuntime(5);
    return s.right(n);
}

QString Mid(const QString& s, int start1, int length)
{
    // Positions count from 1, so Mid("abcdef", 3, 2) is "cd". A start past the end gives an empty
    // text, not an error, and a negative length means up to the end.
    if (start1 < 1)
        RaiseRuntime(5);
    if (start1 > s.size())
        return QString();
    return length < 0 ? s.mid(start1 - 1) : s.mid(start1 - 1, length);
}

int InStr(const QString& haystack, const QString& needle, int start1, bool textCompare)
{
    if (start1 < 1)
        RaiseRuntime(5);
    // An empty needle is found at the start position itself, which may lie at most one past the
    // last character.
    if (needle.isEmpty())
        return start1 <= haystack.size() + 1 ? start1 : 0;
    qsizetype at = haystack.indexOf(needle, start1 - 1, textCompare ? Qt::CaseInsensitive : Qt::CaseSensitive);
    return at < 0 ? 0 : int(at + 1);
}

// ---- Format ------------------------------------------------------------------

static QString groupThousands(const QString& intDigits)
{
    QString out;
    int n = intDigits.size();
    for (int i = 0; i < n; ++i) {
        out += intDigits[i];
        int left = n - i - 1;
        // A comma follows a digit when the number of digits still to come is a multiple of three:
        // "1234567" gives "1,234,567". The input must be digits without a sign; the caller takes
        // the absolute value first.
        if (left > 0 && left % 3 == 0)
            out += u',';
    }
    return out;
}

// Custom number pattern with 0, #, '.', ',' and '%' (one section; a second
// section after ';' is used for negative numbers).
static QString formatNumberPattern(double x, QString pattern)
{
    const QStringList sections = pattern.split(u';');
    bool negative = x < 0;
    // The second section brings its own sign, so the number is made positive: -5 with "0.0;(0.0)"
    // gives "(5.0)". With one section a minus is put in front at the end.
    if (negative && sections.size() > 1) {
        pattern = sections[1];
        x = -x;
        negative = false;
    } else {
        pattern = sections[0];
    }
    if (pattern.contains(u'%'))
        x *= 100;
    // Split the pattern into prefix, number part and suffix.
    int first = -1, last = -1;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'0' || c == u'#' || c == u'.' || c == u',') {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    // A pattern without any placeholder is returned as plain text.
    if (first < 0)
        return pattern;
    const QString prefix = pattern.left(first);
    // The number part runs from the first to the last placeholder. In "$#,##0.00" the prefix is
    // "$" and the suffix is empty.
    const QString body = pattern.mid(first, last - first + 1);
    const QString suffix = pattern.mid(last + 1);
    const int dot = body.indexOf(u'.');
    const QString intPart = dot < 0 ? body : body.left(dot);
    const QString fracPart = dot < 0 ? QString() : body.mid(dot + 1);
    const bool grouping = intPart.contains(u',');
    const int minInt = intPart.count(u'0');
    const int minFrac = fracPart.count(u'0');
    const int maxFrac = fracPart.count(u'0') + fracPart.count(u'#');

    const double ax = std::fabs(x);
    // Half away from zero, as Format rounds.
    const double scale = std::pow(10.0, maxFrac);
    // Passing through a text with six decimals removes binary noise before rounding. For 1.005
    // with two decimals the product is just under 100.5; the text makes it 100.500000, and the
    // result is 1.01 and not 1.00.
    double rounded = std::floor(QString::number(ax * scale, 'f', 6).toDouble() + 0.5) / scale;
    QString digits = QString::number(rounded, 'f', maxFrac);
    QString ip = digits, fp;
    if (maxFrac > 0) {
        ip = digits.section(u'.', 0, 0);
        fp = digits.section(u'.', 1, 1);
        // Zeros at the end are dropped down to the number of '0' places: 1.5 with "0.0##" goes
        // from "1.500" to "1.5".
        while (fp.size() > minFrac && fp.endsWith(u'0'))
            fp.chop(1);
    }
    // Without a '0' before the point a zero whole part is not shown, so 0.5 with "#.00" gives
    // ".50".
    if (ip == QStringLiteral("0") && minInt == 0)
        ip.clear();
    while (ip.size() < minInt)
        ip.prepend(u'0');
    if (grouping)
        ip = groupThousands(ip);
    QString out = ip;
    if (dot >= 0 && (!fp.isEmpty() || minFrac > 0))
        out += u'.' + fp;
    else if (dot >= 0 && fracPart.isEmpty())
        out += u'.';
    // A negative number that rounds to zero loses its minus: -0.001 with "0.00" gives "0.00". The
    // minus goes before the prefix, as in "-$5".
    bool isZero = rounded == 0;
    return (negative && !isZero ? QStringLiteral("-") : QString()) + prefix + out + suffix;
}

static QString formatDatePattern(const QDateTime& dt, const QString& p)
{
    QString out;
    const QDate d = dt.date();
    const QTime t = dt.time();
    // Found out before the loop, because the hour usually stands ahead of the AM/PM mark that
    // switches it to the 12-hour form.
    const bool ampm = p.contains(QStringLiteral("AM/PM"), Qt::CaseInsensitive) || p.contains(QStringLiteral("am/pm"));
    int i = 0;
    // Counts how often the letter repeats from the current position. The length of the run selects
    // the form, and the caller moves on by it.
    auto take = [&](QChar c) {
        int n = 0;
        while (i + n < p.size() && p[i + n].toLower() == c)
            ++n;
        return n;
    };
    // "m" after an hour means minutes, as the runtime reads it.
    bool lastWasHour = false;
    while (i < p.size()) {
        const QChar c = p[i].toLower();
        if (p.mid(i, 5).compare(QStringLiteral("AM/PM"), Qt::CaseInsensitive) == 0) {
            const QString s = t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            // The case of the first letter of the mark decides the case of the output.
            out += p[i].isUpper() ? s : s.toLower();
            i += 5;
            continue;
        }
        if (c == u'y') {
            int n = take(u'y');
            out += n >= 3 ? QString::number(d.year()).rightJustified(4, u'0') : QString::number(d.year() % 100).rightJustified(2, u'0');
            i += n;
        } else if (c == u'm') {
            int n = take(u'm');
            // For 5 March, 14:07, the pattern "d/m h:m" gives "5/3 14:7": the first m follows a
            // day, the second an hour. Three or more letters are a month name even after an hour.
            if (lastWasHour && n <= 2) {
                out += n == 2 ? QString::number(t.minute()).rightJustified(2, u'0') : QString::number(t.minute());
            } else if (n >= 4) {
                out += QLocale(QLocale::English).monthName(d.month(), QLocale::LongFormat);
            } else if (n == 3) {
                out += QLocale(QLocale::English).monthName(d.month(), QLocale::ShortFormat);
            } else {
                out += n == 2 ? QString::number(d.month()).rightJustified(2, u'0') : QString::number(d.month());
            }
            i += n;
            lastWasHour = false;
            continue;
        } else if (c == u'd') {
            int n = take(u'd');
            if (n >= 4)
                out += QLocale(QLocale::English).dayName(d.dayOfWeek(), QLocale::LongFormat);
            else if (n == 3)
                out += QLocale(QLocale::English).dayName(d.dayOfWeek(), QLocale::ShortFormat);
            else
                out += n == 2 ? QString::number(d.day()).rightJustified(2, u'0') : QString::number(d.day());
            i += n;
        } else if (c == u'h') {
            int n = take(u'h');
            int h = t.hour();
            if (ampm) {
                // Hours 0 and 12 both show as 12, and 13 shows as 1.
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            out += n >= 2 ? QString::number(h).rightJustified(2, u'0') : QString::number(h);
            i += n;
            lastWasHour = true;
            continue;
        } else if (c == u'n') {
            int n = take(u'n');
            out += n >= 2 ? QString::number(t.minute()).rightJustified(2, u'0') : QString::number(t.minute());
            i += n;
        } else if (c == u's') {
            int n = take(u's');
            out += n >= 2 ? QString::number(t.second()).rightJustified(2, u'0') : QString::number(t.second());
            i += n;
        } else if (c == u'\\' && i + 1 < p.size()) {
            out += p[i + 1];
            i += 2;
        } else if (c == u'"') {
            // Quoted text is copied as it stands; without a closing quote it runs to the end of
            // the pattern.
            int end = p.indexOf(u'"', i + 1);
            if (end < 0)
                end = p.size();
            out += p.mid(i + 1, end - i - 1);
            i = end + 1;
        } else {
            out += p[i];
            ++i;
        }
        // Blanks and colons may stand between the hour and its minutes; anything else makes a
        // following "m" a month again.
        if (c != u' ' && c != u':')
            lastWasHour = false;
    }
    return out;
}

static bool isDatePattern(const QString& p)
{
    for (QChar c : p) {
        const QChar l = c.toLower();
        if (l == u'y' || l == u'd' || l == u'h' || l == u'n' || l == u's' || l == u'm')
            return true;
    }
    return false;
}

QString Format(const QVariant& value, const QString& pattern)
{
    // A missing value gives an empty text here, although CDbl() would raise an error for it.
    if (value.isNull() || !value.isValid())
        return QString();
    const QString p = pattern;
    const QString lp = p.toLower();
    const int tid = value.typeId();
    const bool isDate = tid == QMetaType::QDateTime || tid == QMetaType::QDate || tid == QMetaType::QTime;
    if (isDate) {
        // A time alone is placed on 30 December 1899, day zero of the serial dates. The general
        // format relies on this to leave the date out.
        QDateTime dt = tid == QMetaType::QDate ? QDateTime(value.toDate(), QTime(0, 0))
                     : tid == QMetaType::QTime ? QDateTime(QDate(1899, 12, 30), value.toTime())
                     : value.toDateTime();
        if (lp.isEmpty() || lp == QStringLiteral("general date")) {
            if (dt.time() == QTime(0, 0))
                return formatDatePattern(dt, QStringLiteral("m/d/yyyy"));
            if (dt.date() == QDate(1899, 12, 30))
                return formatDatePattern(dt, QStringLiteral("h:nn:ss AM/PM"));
            return formatDatePattern(dt, QStringLiteral("m/d/yyyy h:nn:ss AM/PM"));
        }
        if (lp == QStringLiteral("short date"))
            return formatDatePattern(dt, QStringLiteral("m/d/yyyy"));
        if (lp == QStringLiteral("long date"))
            return formatDatePattern(dt, QStringLiteral("dddd, mmmm d, yyyy"));
        if (lp == QStringLiteral("medium date"))
            return formatDatePattern(dt, QStringLiteral("dd-mmm-yy"));
        if (lp == QStringLiteral("long time"))
            return formatDatePattern(dt, QStringLiteral("h:nn:ss AM/PM"));
        if (lp == QStringLiteral("medium time"))
            return formatDatePattern(dt, QStringLiteral("hh:nn AM/PM"));
        if (lp == QStringLiteral("short time"))
            return formatDatePattern(dt, QStringLiteral("hh:nn"));
        return formatDatePattern(dt, p);
    }
    // Text that is no number is returned unchanged, whatever the pattern; numeric text goes on and
    // is formatted like a number.
    if (tid == QMetaType::QString && !IsNumeric(value)) {
        return value.toString();
    }
    double x = tid == QMetaType::Bool ? (value.toBool() ? -1.0 : 0.0) : CDbl(value);
    if (lp.isEmpty() || lp == QStringLiteral("general number"))
        return CStr(x);
    if (lp == QStringLiteral("fixed"))
        return formatNumberPattern(x, QStringLiteral("0.00"));
    if (lp == QStringLiteral("standard"))
        return formatNumberPattern(x, QStringLiteral("#,##0.00"));
    if (lp == QStringLiteral("percent"))
        return formatNumberPattern(x, QStringLiteral("0.00%"));
    if (lp == QStringLiteral("currency"))
        return formatNumberPattern(x, QStringLiteral("$#,##0.00;($#,##0.00)"));
    if (lp == QStringLiteral("yes/no"))
        return x != 0 ? QStringLiteral("Yes") : QStringLiteral("No");
    if (lp == QStringLiteral("true/false"))
        return x != 0 ? QStringLiteral("True") : QStringLiteral("False");
    if (lp == QStringLiteral("on/off"))
        return x != 0 ? QStringLiteral("On") : QStringLiteral("Off");
    // A number with a date pattern is taken as a date serial: 1.5 with "yyyy-mm-dd hh:nn" gives
    // "1899-12-31 12:00". A '0' or '#' makes it a number pattern even when date letters occur.
    if (!p.contains(u'0') && !p.contains(u'#') && isDatePattern(p))
        return formatDatePattern(FromOADate(x), p);
    return formatNumberPattern(x, p);
}

// ---- Dates -----------------------------------------------------------------

static const QDate kOleEpoch(1899, 12, 30);

double ToOADate(const QDateTime& d)
{
    const qint64 days = kOleEpoch.daysTo(d.date());
    // For 29 December 1899, 06:00, days is -1 and the fraction 0.25, so the serial is -1.25.
    // FromOADate() undoes this by taking the sign off the fraction.
    const double frac = d.time().msecsSinceStartOfDay() / 86400000.0;
    // Serials before the epoch keep the time as a positive fraction after the sign.
    return days >= 0 ? days + frac : days - frac;
}

QDateTime FromOADate(double serial)
{
    const double days = std::trunc(serial);
    const double frac = std::fabs(serial - days);
    QDate d = kOleEpoch.addDays(qint64(days));
    const qint64 ms = qint64(std::llround(frac * 86400000.0));
    // A fraction within half a millisecond of the next midnight rounds up to a full day, which
    // QTime cannot hold, so the date moves on instead.
    if (ms >= 86400000)
        return QDateTime(d.addDays(1), QTime(0, 0));
    return QDateTime(d, QTime::fromMSecsSinceStartOfDay(int(ms)));
}

QDateTime DateAdd(const QString& interval, double number, const QDateTime& date)
{
    const QString iv = interval.toLower();
    // Only whole intervals are added: 1.9 months counts as one.
    const qint64 n = qint64(std::trunc(number));
    if (iv == QStringLiteral("yyyy"))
        return QDateTime(date.date().addYears(int(n)), date.time());
    if (iv == QStringLiteral("q"))
        return QDateTime(date.date().addMonths(int(3 * n)), date.time());
    // Qt falls back to the last day of a shorter month, so 31 January plus one month is the last
    // day of February.
    if (iv == QStringLiteral("m"))
        return QDateTime(date.date().addMonths(int(n)), date.time());
    if (iv == QStringLiteral("y") || iv == QStringLiteral("d") || iv == QStringLiteral("w"))
        return QDateTime(date.date().addDays(n), date.time());
    if (iv == QStringLiteral("ww"))
        return QDateTime(date.date().addDays(7 * n), date.time());
    qint64 secs = 0;
    if (iv == QStringLiteral("h"))
        secs = n * 3600;
    else if (iv == QStringLiteral("n"))
        secs = n * 60;
    else if (iv == QStringLiteral("s"))
        secs = n;
    else
        RaiseRuntime(5);
    // Calendar arithmetic without time-zone jumps, as the OLE serial does.
    const double serial = ToOADate(date) + secs / 86400.0;
    return FromOADate(serial);
}

int64_t DateDiff(const QString& interval, const QDateTime& d1, const QDateTime& d2)
{
    const QString iv = interval.toLower();
    const QDate a = d1.date(), b = d2.date();
    // Counts the boundaries crossed, not the time elapsed: 31 December to 1 January is one year.
    // An earlier second date gives a negative count.
    if (iv == QStringLiteral("yyyy"))
        return b.year() - a.year();
    if (iv == QStringLiteral("q"))
        return (b.year() * 4 + (b.month() - 1) / 3) - (a.year() * 4 + (a.month() - 1) / 3);
    if (iv == QStringLiteral("m"))
        return (b.year() * 12 + b.month()) - (a.year() * 12 + a.month());
    if (iv == QStringLiteral("y") || iv == QStringLiteral("d"))
        return a.daysTo(b);
    // Whole spans of seven days, so 13 days count as one. This differs from "ww", which counts
    // calendar weeks.
    if (iv == QStringLiteral("w"))
        return a.daysTo(b) / 7;
    if (iv == QStringLiteral("ww")) {
        // Sundays crossed.
        auto weekStart = [](const QDate& d) { return d.addDays(-(d.dayOfWeek() % 7)); };
        return weekStart(a).daysTo(weekStart(b)) / 7;
    }
    auto secondsOf = [](const QDateTime& d) {
        return QDate(1899, 12, 30).daysTo(d.date()) * 86400 + d.time().msecsSinceStartOfDay() / 1000;
    };
    const int64_t s1 = secondsOf(d1), s2 = secondsOf(d2);
    // Plain division cuts towards zero and would merge the hours on both sides of the epoch. Here
    // -1 second falls in hour -1 and +1 second in hour 0.
    auto floorDiv = [](int64_t x, int64_t y) { return x >= 0 ? x / y : -((-x + y - 1) / y); };
    if (iv == QStringLiteral("h"))
        return floorDiv(s2, 3600) - floorDiv(s1, 3600);
    if (iv == QStringLiteral("n"))
        return floorDiv(s2, 60) - floorDiv(s1, 60);
    if (iv == QStringLiteral("s"))
        return s2 - s1;
    RaiseRuntime(5);
}

// ---- Clock -------------------------------------------------------------------

namespace {
class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};
// Guards the pointer only; the clock's own now() is called after the lock is released.
std::mutex g_clockMutex;
std::shared_ptr<Clock> g_clock;
} // namespace

static std::shared_ptr<Clock> currentClock()
{
    std::lock_guard<std::mutex> lock(g_clockMutex);
    // The system clock is created on first use, and also after setClock() was given null, which
    // therefore restores it.
    if (!g_clock)
        g_clock = std::make_shared<SystemClock>();
    // The caller receives a shared pointer of its own, so a clock replaced by another thread stays
    // alive until its now() returns.
    return g_clock;
}

void setClock(std::shared_ptr<Clock> clock)
{
    std::lock_guard<std::mutex> lock(g_clockMutex);
    g_clock = std::move(clock);
}

QDateTime Now()
{
    QDateTime n = currentClock()->now();
    // The runtime's dates carry whole seconds.
    n.setTime(QTime(n.time().hour(), n.time().minute(), n.time().second()));
    return n;
}

QDate Today() { return currentClock()->now().date(); }

double Timer()
{
    // Seconds since midnight with the milliseconds kept, unlike Now(). The value starts again from
    // 0 each day.
    return currentClock()->now().time().msecsSinceStartOfDay() / 1000.0;
}

// ---- Random ------------------------------------------------------------------

float Random::Rnd()
{
    // The mask keeps the seed to 24 bits, and overflow in the product does not matter because only
    // the low bits are used. A float holds 24 bits exactly, so the quotient reaches 0 but stays
    // below 1.
    m_seed = (m_seed * 0x43FD43FDu + 0xC39EC3u) & 0xFFFFFFu;
    m_last = float(m_seed) / 16777216.0f;
    return m_last;
}

float Random::Rnd(float number)
{
    // Zero repeats the last number without advancing the sequence. A negative number sets the seed
    // from its own bits and then draws, so the same negative argument gives the same result each
    // time. A positive one just draws the next.
    if (number == 0)
        return m_last;
    if (number < 0) {
        uint32_t bits;
        std::memcpy(&bits, &number, sizeof bits);
        m_seed = (bits + (bits >> 24)) & 0xFFFFFFu;
    }
    return Rnd();
}

namespace {

// A bijection of the 24-bit seeds, so that neighbouring numbers start far apart.
uint32_t Mix24(uint32_t x)
{
    x &= 0xFFFFFFu;
    // Each step can be undone: a shift combined by exclusive or, and a multiplication by an odd
    // number modulo 2^24. Hence two different seeds cannot end up the same. An even multiplier
    // would break this.
    x ^= x >> 12;
    x = (x * 0x2F4E5Bu) & 0xFFFFFFu;
    x ^= x >> 11;
    x = (x * 0x6A3C1Du) & 0xFFFFFFu;
    x ^= x >> 13;
    return x;
}

} // namespace

void Random::Randomize(double number)
{
    // The whole seed comes from the number, so reseeding with a number always
    // gives the same sequence whatever was drawn before. Whole numbers of up to
    // 24 bits (test numbers among them) each get a seed of their own.
    if (number == std::floor(number) && std::fabs(number) < 16777216.0) {
        // The detour through a signed integer gives negative numbers a defined result; converting
        // a negative double straight to unsigned has none.
        m_seed = Mix24(uint32_t(int64_t(number)));
        return;
    }
    // Fractions and larger numbers are seeded from their full 64-bit pattern. The shifts and
    // multiplications spread the high bits downwards, since only the low 24 bits are kept.
    uint64_t bits;
    std::memcpy(&bits, &number, sizeof bits);
    bits ^= bits >> 33;
    bits *= 0xFF51AFD7ED558CCDull;
    bits ^= bits >> 33;
    bits *= 0xC4CEB9FE1A85EC53ull;
    bits ^= bits >> 33;
    m_seed = uint32_t(bits) & 0xFFFFFFu;
}

void Random::Randomize()
{
    // The seed depends only on the time since midnight, so a fixed clock installed with setClock()
    // makes the sequence repeatable.
    Randomize(Timer());
}

Random& Rng()
{
    // Created on the first call and shared from then on, so a Randomize() in one place changes the
    // numbers drawn everywhere else through Rng().
    static Random r;
    return r;
}

} // namespace vb
