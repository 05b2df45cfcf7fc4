/*
 * Decides whether a message is due, fills in its text, addresses its mail and starts the study
 * guide that may go with it. The functions share no data of their own: they read the current test,
 * the current section and the session, so scores, currSection and suID must be up to date before a
 * call. MailCondition supplies the condition code that MessageApplies takes, and both test and
 * section rules end in CompareByType. The print options are single characters of the test's
 * OtherOptions, read by position.
 */
#include "Rizode/modMessage.h"
#include "Rizode/CSession.h"
#include "common/VLMessage.h"
#include "common/VLSection.h"
#include "common/VLTest.h"
#include "common/mail/clsSendMail.h"
#include "platform/Prompt.h"
#include "platform/VB.h"
#include "platform/db/Recordset.h"
#include "platform/rtf/RichTextModel.h"

#include <QLocale>
#include <utility>
#include <vector>

namespace rizode::modMessage {

// These code points are the superscript three and the pound sign; the Symbol font draws the same
// positions as the at-least and at-most signs. Rules are matched on these characters, not on the
// Unicode signs U+2265 and U+2264.
QChar AtLeast() { return QChar(0x00B3); }
QChar AtMost() { return QChar(0x00A3); }

// Tests value against an optional lower and an optional upper bound. An empty or unknown qualifier
// sets no limit, and equality is expressed through the lower bound only. With ">" 50 and "<" 80, a
// value of 50 fails and 79.5 passes. Since result is never set back to true, calls can be chained
// and one failure decides the whole rule.
bool CompareByType(bool& result, const QString& lowerType, double lowerVal, const QString& upperType, double upperVal, double value)
{
    if (!lowerType.isEmpty()) {
        bool ok = true;
        if (lowerType == QStringLiteral(">"))
            ok = value > lowerVal;
        else if (lowerType == QString(AtLeast()))
            ok = value >= lowerVal;
        else if (lowerType == QStringLiteral("="))
            ok = value == lowerVal;
        if (!ok)
            result = false;
    }
    if (!upperType.isEmpty()) {
        bool ok = true;
        if (upperType == QStringLiteral("<"))
            ok = value < upperVal;
        else if (upperType == QString(AtMost()))
            ok = value <= upperVal;
        if (!ok)
            result = false;
    }
    return result;
}

// Condition "1" demands a pass and "2" a fail; other values, such as "0", do not filter. The
// lessThan arguments are the lower bound, read as "bound less than score", and the greaterThan
// arguments the upper one. Swapping them would turn the ranges round.
bool MessageApplies(const QString& lessThanScoreType, double lessThanScoreVal, const QString& greaterThanScoreType,
                    double greaterThanScoreVal, const QString& condition, const QString& lessThanAttemptType,
                    double lessThanAttemptVal, const QString& greaterThanAttemptType, double greaterThanAttemptVal, bool isTest)
{
    bool result = true;
    if (isTest) {
        VLTest& t = CurrentTest();
        // The closing messages come before the attempt's row is written, so the pass
        // is the running attempt's own, as the messages' pass/fail text reads it.
        const bool passed = t.isTestPassed_Compute(*Session().vldb(), Session().suID);
        if ((condition == QStringLiteral("1") && !passed) || (condition == QStringLiteral("2") && passed))
            result = false;
        // A score of 45 from a bank of 60 gives 75. A zero bank score counts as 0 percent, which
        // avoids the division.
        const double percent = t.bankScore != 0 ? double(t.score) / double(t.bankScore) * 100 : 0;
        // Attempts leaves out the running one, so a first attempt is compared as 1.
        const double attempt = t.Attempts + 1;
        CompareByType(result, lessThanAttemptType, lessThanAttemptVal, greaterThanAttemptType, greaterThanAttemptVal, attempt);
        CompareByType(result, lessThanScoreType, lessThanScoreVal, greaterThanScoreType, greaterThanScoreVal, percent);
        return result;
    }
    // For a section the attempt bounds are ignored. A percent equal to PassFailPercent counts as a
    // pass.
    const VLSection& s = CurrentSections().at(size_t(Session().currSection));
    if ((condition == QStringLiteral("1") && s.percent < s.PassFailPercent)
        || (condition == QStringLiteral("2") && s.percent >= s.PassFailPercent))
        result = false;
    // The score bounds use the percentage worked out from the last score, while the condition
    // above reads the section's own percent field.
    const double percent = s.LastBankScore != 0 ? s.LastScore / s.LastBankScore * 100 : 0;
    CompareByType(result, lessThanScoreType, lessThanScoreVal, greaterThanScoreType, greaterThanScoreVal, percent);
    return result;
}

bool MessageApplies(const VLMessage& m, const QString& condition, bool isTest)
{
    return MessageApplies(m.LessThanScoreType, m.LessThanScoreVal, m.GreaterThanScoreType, m.GreaterThanScoreVal, condition,
                          m.LessThanAttemptType, m.LessThanAttemptVal, m.GreaterThanAttemptType, m.GreaterThanAttemptVal, isTest);
}

std::optional<QString> MailCondition(const VLMessage& m)
{
    // Both flags must be tested together first; otherwise a message meant for either outcome would
    // get "1" and be held back after a fail.
    if (m.sendOnPass && m.sendOnFail)
        return QStringLiteral("0");
    if (m.sendOnPass)
        return QStringLiteral("1");
    if (m.sendOnFail)
        return QStringLiteral("2");
    return std::nullopt;
}

namespace {

// Replaces each point, so the text must be a plain number without grouping. The system locale
// decides, not the application's default one.
QString localNumber(QString text)
{
    const QString point = QLocale::system().decimalPoint();
    if (point != QStringLiteral("."))
        text.replace(u'.', point);
    return text;
}
// Seven significant digits hide the noise of widening a float: 0.1f prints as 0.1, not
// 0.100000001490116. The zero test also catches negative zero, which then prints without a sign.
QString single(float x) { return localNumber(x == 0 ? QStringLiteral("0") : QString::number(double(x), 'g', 7)); }
QString dbl(double x) { return localNumber(vb::CStr(x)); }

void replaceAll(rtf::RichTextModel& box, const QString& placeholder, const QString& value)
{
    int from = 0;
    for (;;) {
        // The text is read again on each round because every replacement shifts what follows. For
        // "[FN] [FN]" and "Ann", the first hit at 0 moves from to 3; the second is found at 4 and
        // moves it to 7.
        const QString text = box.Text();
        const int at = int(text.indexOf(placeholder, from, Qt::CaseInsensitive));
        if (at < 0)
            return;
        box.setSelStart(at);
        box.setSelLength(int(placeholder.size()));
        box.setSelText(value);
        // Go on after the value, so a value holding a placeholder is never expanded or looped on.
        from = at + int(value.size());
    }
}

} // namespace

QString ExpandPlaceholders(const QString& text, const QString& passFail, bool isTest, rtf::RichTextModel& box, bool asText)
{
    // The caller's model is overwritten here and still holds the expanded message after the
    // return.
    box.setTextRTF(text);
    std::vector<std::pair<QString, QString>> values;
    // Section placeholders are known only for a section message; in a test message they stay as
    // written.
    if (!isTest) {
        const VLSection& s = CurrentSections().at(size_t(Session().currSection));
        values = {{QStringLiteral("[S_NUM]"), QString::number(s.Num)},
                  {QStringLiteral("[S_NAME]"), s.Name},
                  {QStringLiteral("[S_POINTS]"), dbl(s.total)},
                  {QStringLiteral("[S_PERCENT]"), dbl(s.percent)},
                  {QStringLiteral("[S_SCORE]"), dbl(s.LastScore)},
                  {QStringLiteral("[S_PASSFAILPERCENT]"), dbl(s.PassFailPercent)},
                  {QStringLiteral("[S_PASSFAIL]"), passFail}};
    }
    CSession& ss = Session();
    VLTest& t = CurrentTest();
    VLDatabase& vldb = *ss.vldb();
    QString deadline, deadlineTime;
    // The deadline is counted from the eligible date in units of deadlineType. Without a type both
    // strings stay empty, so their placeholders vanish from the text.
    if (!t.deadlineType.isEmpty()) {
        const QDateTime d = vb::DateAdd(t.deadlineType, t.deadlineDays, t.eligible);
        deadline = vb::Format(d, QStringLiteral("d-mmmm-yy"));
        // After hh, VB's Format reads mm as minutes, not as the month.
        deadlineTime = vb::Format(d, QStringLiteral("hh:mm"));
    }
    // One clock reading serves both date and time, so the pair cannot straddle midnight.
    const QDateTime now = vb::Now();
    const QString today = vb::Format(now.date(), QStringLiteral("Short Date"));
    const QString time = vb::Format(now.time(), QStringLiteral("Long Time"));
    const std::vector<std::pair<QString, QString>> shared = {
        {QStringLiteral("[FN]"), ss.fn},
        {QStringLiteral("[MN]"), ss.MN},
        {QStringLiteral("[LN]"), ss.LN},
        {QStringLiteral("[ID1]"), ss.ID1},
        {QStringLiteral("[ID2]"), ss.ID2},
        {QStringLiteral("[UID]"), ss.UserID()},
        {QStringLiteral("[ELIGIBLE]"), vb::Format(t.eligible, QStringLiteral("d-mmmm-yy"))},
        {QStringLiteral("[ELIGIBLETIME]"), vb::Format(t.eligible, QStringLiteral("hh:mm"))},
        {QStringLiteral("[DEADLINE]"), deadline},
        {QStringLiteral("[DEADLINETIME]"), deadlineTime},
        {QStringLiteral("[TESTSCORE]"), single(t.score)},
        {QStringLiteral("[TESTPERCENT]"), single(t.percent)},
        {QStringLiteral("[TESTPOINTS]"), single(t.bankScore)},
        {QStringLiteral("[TESTNAME]"), t.Name},
        {QStringLiteral("[TESTDESC]"), t.Description},
        {QStringLiteral("[PASSFAILPERCENT]"), dbl(t.PassFailPercent)},
        {QStringLiteral("[PASSFAIL]"), passFail},
        {QStringLiteral("[CLASSNAME]"), t.Class},
        {QStringLiteral("[CLASSDESC]"), t.ClassDesc},
        // The attempt being taken.
        {QStringLiteral("[ATTEMPT]"), QString::number(t.Attempts + 1)},
        {QStringLiteral("[TESTDATE]"), today},
        {QStringLiteral("[TESTTIME]"), time},
        {QStringLiteral("[PRINTDATE]"), today},
        {QStringLiteral("[PRINTTIME]"), time},
        {QStringLiteral("[CLASS]"), vldb.ClassReferenceSingular()},
        {QStringLiteral("[CLASSES]"), vldb.ClassReferencePlural()},
        {QStringLiteral("[INSTRUCTOR]"), vldb.InstructorReferenceSingular()},
        {QStringLiteral("[INSTRUCTORS]"), vldb.InstructorReferencePlural()},
        {QStringLiteral("[TAKER]"), vldb.TakerReferenceSingular()},
        {QStringLiteral("[TAKERS]"), vldb.TakerReferencePlural()},
    };
    // The closing bracket belongs to each placeholder, so [CLASS] cannot hit the start of
    // [CLASSNAME], whichever is replaced first.
    values.insert(values.end(), shared.begin(), shared.end());
    for (const auto& [placeholder, value] : values)
        replaceAll(box, placeholder, value);
    return asText ? box.Text() : box.TextRTF();
}

// The taker is addressed directly; the other addresses are gathered in one list and go out as
// copies.
void GetRecipientList(const VLMessage& m, clsSendMail& mail)
{
    CSession& s = Session();
    if (m.studentEmail && !s.email.isEmpty())
        mail.setRecipient(s.email);
    QStringList list;
    // Each source passes through this splitter, so a single field may hold several addresses
    // separated by commas.
    auto add = [&list](const QString& addresses) {
        for (const QString& a : addresses.split(u','))
            if (!a.trimmed().isEmpty())
                list << a.trimmed();
    };
    CDAC_ADO& db = s.vldb()->Database();
    // Instructors sit in the takers table too: types 1 and 2 joined to the test's class are
    // picked, while self-enrolled takers are stored as type 3.
    if (m.instructorEmail) {
        RecordsetPtr rs = db.RunSQLReturnRS(
            QStringLiteral("select t.ta_email from takers t, takers_classes tc where t.ta_id = tc.ta_id and (t.ta_usertype = 2 or "
                           "t.ta_usertype = 1) and t.ta_email is not null and t.ta_email <> '' and tc.cl_id = %1")
                .arg(CurrentTest().ClassID),
            0, 1, 1);
        for (; !rs->Eof(); rs->MoveNext())
            add(rs->value(0).toString());
        rs->Close();
    }
    if (!m.toaddrs.isEmpty())
        add(m.toaddrs);
    // The entries are numbers of custom columns in the taker's own row. Of "2, x, 11" only
    // ta_custom2 is read, as the range check limits the column name to ta_custom1 through
    // ta_custom10.
    if (!m.miscFieldTo.isEmpty()) {
        for (const QString& entry : m.miscFieldTo.split(u',')) {
            bool ok = false;
            const int k = entry.trimmed().toInt(&ok);
            if (!ok || k < 1 || k > 10)
                continue;
            const QVariant v = s.vldb()->SelectSingletonField(QStringLiteral("ta_custom%1").arg(k), QStringLiteral("takers"),
                                                              QStringLiteral("ta_id = %1").arg(s.UserTAID()));
            if (!v.isNull() && !v.toString().isEmpty())
                add(v.toString());
        }
    }
    if (!list.isEmpty())
        mail.setCcRecipient(list.join(u','));
}

// The size is tested before the character is read, so a short option string means "off". An
// exception while fetching the test also counts as "off".
bool TestPrintOption(int16_t n)
{
    try {
        const QString o = CurrentTest().OtherOptions;
        return n >= 1 && n <= o.size() && o.at(n - 1) == u'Y';
    } catch (...) {
        return false;
    }
}

// Options "Y2" give mode 4; a string shorter than two characters, or another second character,
// gives mode 1.
int PrintMode(const QString& otherOptions)
{
    const QChar c = otherOptions.size() >= 2 ? otherOptions.at(1) : QChar();
    if (c == u'1')
        return 2;
    if (c == u'2')
        return 4;
    if (c == u'3')
        return 5;
    return 1;
}

StudyGuideService& StudyGuide()
{
    // One instance serves the whole program, and callers set its functions through the returned
    // reference.
    static StudyGuideService s;
    return s;
}

bool PrintStudyGuideByOption(bool force)
{
    // force overrides only this first option; options 14 and 15 still shape the guide.
    if (!TestPrintOption(1) && !force)
        return false;
    const int mode = PrintMode(CurrentTest().OtherOptions);
    const bool onlyMissed = TestPrintOption(14);
    const bool onlyWithComment = TestPrintOption(15);
    // Calling an empty std::function would throw, so a program without the service gets false
    // instead.
    if (!StudyGuide().prepare)
        return false;
    platform::Hourglass busy;
    return StudyGuide().prepare(Session().suID, mode, onlyMissed, onlyWithComment);
}

} // namespace rizode::modMessage
