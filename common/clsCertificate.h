#pragma once
// The values of one certificate and their filling into the certificate text:
// each bracketed placeholder of the set is replaced (letter case ignored) by its
// value as plain text, which takes the placeholder's character format. Each search
// goes on after the value just inserted, so a value holding a placeholder is
// inserted once. Placeholders outside the set stay as they are.
#include <QString>
#include <QStringList>
#include <cstdint>

class VLDatabase;
namespace rtf { class RichTextModel; }

class clsCertificate {
public:
    QString fn, MN, LN, ID1, ID2, UserID;
    QString Name, Description, Class, ClassDesc;
    QString testDate;   // a date and time as text
    QString Attempt;
    float score = 0, total = 0, testPercent = 0, PassFailPercent = 0;
    bool isPassed = false;
    bool ShowScore = false, ShowPassFail = false;   // carried for the caller
    QString eligibleDate, eligibleTime, deadlineDate, deadlineTime;

    // The institution's designations come from the database (none: the empty texts).
    explicit clsCertificate(VLDatabase* db = nullptr) : m_db(db) {}

    void prepareCertificate(rtf::RichTextModel& certTB) const;
    QString getCaption() const;
    int32_t getColor() const;   // 0x00BBGGRR

    // The placeholders in the order they are filled.
    static QStringList placeholders();
    // A single float in its shortest form with "." (no rounding).
    static QString singleText(float value);

private:
    VLDatabase* m_db;
};
