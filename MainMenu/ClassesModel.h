#pragma once
// The database work on classes that the tree and the class panel ask for: a new class
// with its creator as a member, the code checks, and the deletion that moves the
// class's own tests to the archive class. Ids reach SQL only as integers.
#include <QList>
#include <QString>
#include <cstdint>

class CDAC_ADO;

namespace ClassesModel {

inline constexpr int kMaxCodeLength = 16;

enum class CodeProblem { None, Empty, TooLong, Taken };
struct CodeCheck {
    QString code;
    CodeProblem problem = CodeProblem::None;
};
// A code as typed: trimmed, then empty, too long, or held by another class (exceptId
// is the class being renamed, 0 for a new one) in any letter case.
CodeCheck CheckCode(CDAC_ADO& db, const QString& typed, int32_t exceptId);

// Adds the class (enrolment on) with the creator as a member; returns its id.
int32_t InsertClass(CDAC_ADO& db, const QString& code, int32_t creatorId);

// Who may delete a class: an administrator who manages it or may delete others';
// an instructor only one they manage, and only with that right.
bool MayDelete(int32_t userType, bool canDeleteOtherClasses, bool managesIt);

// Deletes the class in one transaction. Its tests come from tests_classes: a test no
// other class links moves to the archive class with its enrolments and results of
// this class; a shared one (the archive linking it too counts) loses its link to
// this class. Members, enrolments and the class row go. Returns the class's tests.
QList<int32_t> DeleteClass(CDAC_ADO& db, int32_t classId, int32_t archiveId);

} // namespace ClassesModel
