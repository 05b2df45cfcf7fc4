#pragma once
// Readers of numeric answers: a typed fraction or mixed number made a decimal
// text, and an answer text read as an exact number or a range.
#include <QString>

namespace rtf { class RichTextModel; }

namespace rizode::modQUtil {

// The number test of numeric answers: optional sign, digits with at most one
// decimal separator ("." or the locale's), optional exponent, blanks around.
bool isNumeric(const QString& text);
// The value of a text that isNumeric accepts; false (value untouched) otherwise.
bool readNumber(const QString& text, double* value);

// "3/4", "1 1/2", "- 1 1/2" as the text of their value; any other text comes
// back unchanged (a zero denominator too, so it is never a number).
QString evalFraction(const QString& text);

// An answer text (rich or plain) as "5", "[5]", "[1:2)", "(1/2:3/4]" ...; false
// when it states no usable number or range (the bounds are then meaningless).
bool answerRange(const QString& answerText, double& low, double& high, bool& lowInclusive,
                 bool& highInclusive, rtf::RichTextModel& rtbTmp1);

// Whether v lies inside the bounds.
bool inRange(double v, double low, double high, bool lowInclusive, bool highInclusive);

} // namespace rizode::modQUtil
