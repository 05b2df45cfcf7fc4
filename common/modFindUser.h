#pragma once
// Finding users by name, user name or primary id: the statement of the find-user
// dialog and the rule of which user types a viewer may look for.
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

class CDAC_ADO;

namespace modFindUser {

// The user ID that the database chooser gives the first administrator, compared
// case-sensitively: that account sees every user type.
inline QString InitialAdministratorUserID() { return QStringLiteral("admin"); }

// The user types a viewer sees are those above this one: 0 for the initial
// administrator, 1 (instructors and takers) for other administrators, 2 (takers) else.
int32_t UserTypeFloor(int32_t viewerUserType, const QString& viewerUserName);

struct Criteria {
    QString last, first, userId, primaryId;
    bool isEmpty() const { return last.isEmpty() && first.isEmpty() && userId.isEmpty() && primaryId.isEmpty(); }
};

// The search: each box that is not empty matches the values that begin with it,
// without regard to case; the empty text when no box has text.
QString BuildSQL(CDAC_ADO& db, const Criteria& criteria, int32_t userTypeFloor, bool showDisabledUsers);

// One found user, as the dialog's grid shows it: id, last name, first name, user ID,
// primary id, phone, e-mail (Null as empty).
struct FoundUser {
    int32_t id = 0;
    QStringList cells;   // the 7 grid columns, the id text first
};
QList<FoundUser> Find(CDAC_ADO& db, const Criteria& criteria, int32_t userTypeFloor, bool showDisabledUsers);

} // namespace modFindUser
