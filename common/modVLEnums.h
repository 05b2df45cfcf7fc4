#pragma once
// Texts and bits of the suite's enumerations.
#include <QString>
#include <cstdint>

namespace modVLEnums {

// The log-level bit that selects a log type (by its last digit).
int16_t LogLevelBit(int32_t logType);
QString LockTypeText(int32_t lockKind);

// The designation of a user type, taken from the facade's designations.
template <class Facade>
QString UserTypeReferenceSingular(int32_t userType, Facade& db)
{
    switch (userType) {
    case 1: return db.AdministratorReferenceSingular();
    case 2: return db.InstructorReferenceSingular();
    case 3: return db.TakerReferenceSingular();
    default: return QStringLiteral("<unknown>");
    }
}

} // namespace modVLEnums
