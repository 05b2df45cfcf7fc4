#pragma once
// The log-in's rules without windows: the primary-ID form of a user name, when a
// network log-in offers self-enrolment, and the enrolment itself (the new taker,
// the classes and the tests, in one transaction).
#include <QString>
#include <cstdint>

class VLDatabase;

namespace rizode::modEnrol {

// A user name of exactly 9 characters as its primary-ID form "abc-de-fghi"; any
// other name unchanged.
QString PrimaryLookupID(const QString& userName);
// Exactly nine digits (no sign, point or blank).
bool IsNineDigits(const QString& text);
// A network log-in whose user name and password are the same nine digits.
bool OffersSelfEnrolment(const QString& userName, const QString& password);
// The first 9 characters of the password's MD5 digest.
QString DerivedPassword(const QString& password);

struct NewTaker {
    QString lastName, firstName, middleInitial, email;
    QString primaryID;   // as typed in the box
    QString userName;    // ta_username
    QString password;    // the password the taker logs in with; its digest is stored
    bool resetPassword = false;
};

// The outcome of an enrolment: 0 created (id set), else the message to show.
struct EnrolResult {
    int32_t taId = 0;
    QString ID1;       // the stored dashed form
    QString message;   // empty on success
    int icon = 0;      // MsgBox style of the message
};

// Checks the boxes as the window's OK does and, when they pass, stores the new
// taker, joins every class but the archive and enrols into the classes' tests, all
// or nothing. A taken user name gives the duplicate message; other database errors
// are raised.
EnrolResult Enrol(VLDatabase& vldb, const NewTaker& taker);

// The duplicate message.
QString DuplicateMessage();

} // namespace rizode::modEnrol
