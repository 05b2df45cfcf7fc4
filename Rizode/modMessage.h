#pragma once
// The rules, placeholders, recipients and print options of the messages a test
// and its sections show and mail before and after an attempt.
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

class VLMessage;
class clsSendMail;
namespace rtf {
class RichTextModel;
}

namespace rizode::modMessage {

// The qualifiers of the rule editor as the data layer reads them (code page 1252
// bytes 179 and 163): at least, at most.
QChar AtLeast();
QChar AtMost();

// result may only turn False; returns it.
bool CompareByType(bool& result, const QString& lowerType, double lowerVal, const QString& upperType, double upperVal, double value);

bool MessageApplies(const QString& lessThanScoreType, double lessThanScoreVal, const QString& greaterThanScoreType,
                    double greaterThanScoreVal, const QString& condition, const QString& lessThanAttemptType,
                    double lessThanAttemptVal, const QString& greaterThanAttemptType, double greaterThanAttemptVal, bool isTest);
// The whole rule of a message (its own fields) under the given condition.
bool MessageApplies(const VLMessage& m, const QString& condition, bool isTest);

// The condition of an e-mail message after the test: "0" either, "1" after a pass,
// "2" after a fail; none when both send-on-pass and send-on-fail are explicitly off.
std::optional<QString> MailCondition(const VLMessage& m);

// Fills the placeholders of text on the work model in one left-to-right pass per
// placeholder (a value that holds a placeholder is not expanded again); returns the
// model's plain text when asText, else its rich text.
QString ExpandPlaceholders(const QString& text, const QString& passFail, bool isTest, rtf::RichTextModel& box, bool asText);

// Sets the mail's recipients from the message's options; empty entries are dropped.
void GetRecipientList(const VLMessage& m, clsSendMail& mail);

// Character n (from 1) of the test's print options is "Y".
bool TestPrintOption(int16_t n);
// The print mode of the options' second character.
int PrintMode(const QString& otherOptions);

// The print window's study-guide service, set by the program (none: nothing is built).
struct StudyGuideService {
    // Builds the guide of the attempt in the print window's output box.
    std::function<bool(int32_t suID, int mode, bool onlyMissed, bool onlyWithComment)> prepare;
    // The output box's rich text.
    std::function<QString()> rtf;
};
StudyGuideService& StudyGuide();
bool PrintStudyGuideByOption(bool force);

} // namespace rizode::modMessage
