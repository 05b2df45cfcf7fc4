/*
 * Fills a certificate text with the values of one test result. prepareCertificate pairs the names
 * from placeholders() with an array of values by position and replaces every occurrence of each
 * name in the rich text. Dates arrive as text, are parsed by readDate and are written in fixed
 * patterns, while floats go through singleText.
 */
#include "common/clsCertificate.h"
#include "common/VLDatabase.h"
#include "platform/VB.h"
#include "platform/rtf/RichTextModel.h"

#include <QDateTime>
#include <charconv>
#include <utility>
#include <vector>

namespace {

// The test date as the caller wrote it: ISO, or the system's general date form.
QDateTime readDate(const QString& text)
{
    const QString t = text.trimmed();
    // The first pattern that fits the whole text wins. Slashed dates are read month first, so
    // 3/4/2024 is 4 March.
    for (const char* f : {"yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd", "M/d/yyyy h:mm:ss AP",
                          "M/d/yyyy h:mm AP", "M/d/yyyy H:mm:ss", "M/d/yyyy"}) {
        const QDateTime d = QDateTime::fromString(t, QLatin1String(f));
        if (d.isValid())
            return d;
    }
    return QDateTime::fromString(t, Qt::ISODate);
}

QString formatted(const QString& text, const char* pattern)
{
    const QDateTime d = readDate(text);
    // A date that no pattern fits leaves its placeholder empty instead of raising an error.
    return d.isValid() ? vb::Format(QVariant(d), QLatin1String(pattern)) : QString();
}

} // namespace

QString clsCertificate::singleText(float value)
{
    char buf[64];
    // Works on the float itself; widened to double first, 0.1 would come out as 0.10000000149.
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return QString::fromLatin1(buf, int(r.ptr - buf));
}

QString clsCertificate::getCaption() const { return isPassed ? QStringLiteral("Passed") : QStringLiteral("Failed"); }

// Blue 0x38, green 0x7C and red 0x44 make a green; 255 is pure red.
int32_t clsCertificate::getColor() const { return isPassed ? 0x387C44 : 255; }

QStringList clsCertificate::placeholders()
{
    // The position in this list is the only link to the values in prepareCertificate: a name
    // added, removed or moved here needs the same change there.
    return {QStringLiteral("[CLASS]"),        QStringLiteral("[CLASSES]"),      QStringLiteral("[INSTRUCTOR]"),
            QStringLiteral("[INSTRUCTORS]"),  QStringLiteral("[TAKER]"),        QStringLiteral("[TAKERS]"),
            QStringLiteral("[FN]"),           QStringLiteral("[MN]"),           QStringLiteral("[LN]"),
            QStringLiteral("[ID1]"),          QStringLiteral("[ID2]"),          QStringLiteral("[UID]"),
            QStringLiteral("[ELIGIBLE]"),     QStringLiteral("[ELIGIBLETIME]"), QStringLiteral("[DEADLINE]"),
            QStringLiteral("[DEADLINETIME]"), QStringLiteral("[PASSFAIL]"),     QStringLiteral("[TESTSCORE]"),
            QStringLiteral("[TESTPERCENT]"),  QStringLiteral("[ATTEMPT]"),      QStringLiteral("[TESTPOINTS]"),
            QStringLiteral("[TESTNAME]"),     QStringLiteral("[TESTDESC]"),     QStringLiteral("[TESTDATE]"),
            QStringLiteral("[TESTTIME]"),     QStringLiteral("[PASSFAILPERCENT]"), QStringLiteral("[CLASSNAME]"),
            QStringLiteral("[CLASSDESC]"),    QStringLiteral("[PRINTDATE]"),    QStringLiteral("[PRINTTIME]")};
}

void clsCertificate::prepareCertificate(rtf::RichTextModel& certTB) const
{
    // Calls the given member function on the database, or yields an empty text when there is none.
    auto ref = [&](QString (VLDatabase::*f)()) { return m_db ? (m_db->*f)() : QString(); };
    // Read once, so that the print date and the print time belong to the same moment.
    const QDateTime now = vb::Now();
    const QString values[] = {
        ref(&VLDatabase::ClassReferenceSingular), ref(&VLDatabase::ClassReferencePlural),
        ref(&VLDatabase::InstructorReferenceSingular), ref(&VLDatabase::InstructorReferencePlural),
        ref(&VLDatabase::TakerReferenceSingular), ref(&VLDatabase::TakerReferencePlural),
        fn, MN, LN, ID1, ID2, UserID, eligibleDate, eligibleTime, deadlineDate, deadlineTime, getCaption(),
        singleText(score), singleText(testPercent), Attempt, singleText(total), Name, Description,
        formatted(testDate, "d-mmmm-yy"), formatted(testDate, "hh:mm"), singleText(PassFailPercent), Class, ClassDesc,
        vb::Format(QVariant(now), QStringLiteral("d-mmmm-yy")), vb::Format(QVariant(now), QStringLiteral("hh:mm"))};
    const QStringList names = placeholders();
    for (int i = 0; i < names.size(); ++i) {
        int pos = 0;
        while ((pos = certTB.Find(names[i], pos)) >= 0) {
            certTB.setSelText(values[i]);
            // Steps over the inserted value: with a match at 10 and the value "Ann", the search
            // goes on at 13. Without this, a value containing its own placeholder would be found
            // again forever.
            pos += int(values[i].size());
        }
    }
    certTB.select(0, 0);
}
