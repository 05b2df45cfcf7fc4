#pragma once
// The database side of the user import: the import fields with the institution's
// custom user fields, the users that already exist (names compared without regard
// to letter case, as the unique index does) and the writing of a file's records
// into table takers in one transaction, whole or not at all.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>

class CDAC_ADO;

namespace UserImport {

// The sixteen fixed fields, in their order ("First Name" ... "Reset Password").
const QStringList& FixedFields();
inline constexpr int kLastNameField = 1;
inline constexpr int kUserNameField = 11;
inline constexpr int kPasswordField = 12;
inline constexpr int kResetPasswordField = 15;

// A custom user field: its label and the number N of its column ta_customN.
struct CustomField {
    int number = 0;
    QString label;
};
// The labels of admin.user_custom_1 .. 10 that are set, in the order of their numbers.
QList<CustomField> CustomFields(CDAC_ADO& db);
// Every import field's name: the fixed ones, then the custom labels.
QStringList FieldNames(const QList<CustomField>& custom);

// A "Reset Password" cell: not empty and, in upper case, not "N".
bool ResetPasswordValue(const QString& cell);

struct ExistingUser {
    int32_t id = 0;
    int32_t userType = 0;
};
// The database's users by user name, keyed by NameKey.
using ExistingUsers = QHash<QString, ExistingUser>;
QString NameKey(const QString& userName);
ExistingUsers ReadExistingUsers(CDAC_ADO& db);

struct Options {
    bool update = false;          // "Update" chosen for duplicates, else "Skip"
    int32_t userType = 3;         // of new users
    int32_t folderId = 0;         // of new users
    bool byAdministrator = true;  // others never change an administrator or instructor
};

struct Outcome {
    QList<int> written;   // indexes of the records stored
    QList<int> kept;      // skipped duplicates and users the operator may not change
    int failedRecord = -1;   // the record that could not be stored (nothing written then)
    QString cause;
    bool failed() const { return failedRecord >= 0; }
};

// Writes the records (cells by the file's columns); columns holds, for each field
// of FieldNames(custom), its cell index or -1. The records are taken from the last
// to the first. A record that cannot be stored rolls everything back.
Outcome WriteRecords(CDAC_ADO& db, const QList<QStringList>& records, const QVector<int>& columns,
                     const QList<CustomField>& custom, const Options& options);

} // namespace UserImport
