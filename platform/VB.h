#pragma once
// Runtime helpers that the original language gave the design: code page 1252,
// its rounding and number parsing, Format, date arithmetic, Split and Trim,
// and a clock and random generator that tests can replace.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <memory>

namespace vb {

// ---- Code page 1252 ------------------------------------------------------
// Windows' table, the five unassigned codes mapped to the control characters
// of the same value, so every byte 0..255 has a character and back.
QChar Cp1252ToChar(uint8_t byte);
// The byte of a character; a character the code page lacks becomes '?'.
uint8_t CharToCp1252(QChar c);
bool IsCp1252(QChar c);
// One byte per UTF-16 unit, in order (lengths are kept).
QByteArray ToCp1252(const QString& text);
QString FromCp1252(const QByteArray& bytes);
// Asc and Chr in the ANSI code page.
int Asc(const QString& s);  // raises 5 on the empty text
QString Chr(int code);      // raises 5 outside 0..255

// ---- Numbers ---------------------------------------------------------------
// Round(x, digits): half to even, as the runtime does.
double Round(double x, int digits = 0);
int16_t CInt(double x);     // half to even; raises 6 outside -32768..32767
int32_t CLng(double x);     // half to even; raises 6 outside the 32-bit range
int32_t Fix(double x);
int32_t Int(double x);
// Val: leading number of the text, blanks ignored, &H and &O prefixes, stops at
// the first character that cannot continue a number.
double Val(const QString& text);
bool IsNumeric(const QVariant& v);
// CDbl of a text as the runtime reads it ("." decimal separator), raises 13 when it is not a number.
double CDbl(const QVariant& v);
// CBool: Booleans, numbers (non-zero is True) and the texts "True", "False" (any
// case, blanks around) and numbers; anything else, Null too, raises 13.
bool CBool(const QVariant& v);
// The same without raising: false when the value is not a Boolean.
bool TryCBool(const QVariant& v, bool* out);
// A score typed by a person: blanks around, a sign, digits and at most one
// decimal separator ("." or the locale's); no exponent, hex, grouping or
// parentheses. False, and *out untouched, for anything else.
bool ParseTypedScore(const QString& text, double* out);
// A number written as Str/CStr writes it: shortest form, "." separator, no leading blank.
QString CStr(double x);
// A single-precision number in its shortest form ("12.5", "10", "3.34"), as the runtime writes a Single.
QString CStrSingle(float x);

// ---- Text ------------------------------------------------------------------
QStringList Split(const QString& text, const QString& delimiter = QStringLiteral(" "), int limit = -1);
QString Trim(const QString& s);   // blanks (U+0020) only, as the runtime trims
QString LTrim(const QString& s);
QString RTrim(const QString& s);
QString Left(const QString& s, int n);
QString Right(const QString& s, int n);
QString Mid(const QString& s, int start1, int length = -1);  // 1-based start
int InStr(const QString& haystack, const QString& needle, int start1 = 1, bool textCompare = false);

// Format(value, pattern): the named formats ("General Number", "Fixed", "Standard",
// "Percent", "Short Date", "Long Time", ...) and custom number and date patterns.
QString Format(const QVariant& value, const QString& pattern = QString());

// ---- Dates -----------------------------------------------------------------
// Intervals "yyyy", "q", "m", "y", "d", "w", "ww", "h", "n", "s".
QDateTime DateAdd(const QString& interval, double number, const QDateTime& date);
// Counts the boundaries of the interval crossed between the two dates, as the runtime does.
int64_t DateDiff(const QString& interval, const QDateTime& d1, const QDateTime& d2);
// The OLE date serial (days since 1899-12-30, time as the fraction).
double ToOADate(const QDateTime& d);
QDateTime FromOADate(double serial);

// ---- Clock and random generator ---------------------------------------------
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};
// Now, Date and Time come from the installed clock (the system's by default).
QDateTime Now();
QDate Today();
double Timer();   // seconds since midnight, with fractions
void setClock(std::shared_ptr<Clock> clock);   // nullptr restores the system clock

// The runtime's generator: a 24-bit linear congruential sequence.
class Random {
public:
    float Rnd();                // next value in [0, 1)
    float Rnd(float number);    // < 0 reseeds from the number, 0 repeats the last value
    void Randomize();           // reseed from the clock
    void Randomize(double number);   // reseed from the number alone: same number, same sequence
    uint32_t seed() const { return m_seed; }
    void setSeed(uint32_t s) { m_seed = s & 0xFFFFFF; }

private:
    uint32_t m_seed = 0x50000;
    float m_last = 0;
};
Random& Rng();   // the process-wide generator

} // namespace vb
