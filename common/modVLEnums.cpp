/*
 * Maps numeric codes to the bit or text that stands for them, with a fallback for unknown codes.
 */
#include "common/modVLEnums.h"

namespace modVLEnums {

int16_t LogLevelBit(int32_t logType)
{
    // Type 13 leaves 3 and gives 2; -3 stays -3 and takes the default.
    switch (logType % 10) {
    case 0: return 1;
    case 3: return 2;
    case 5: return 4;
    default: return INT16_MIN;
    }
}

QString LockTypeText(int32_t lockKind)
{
    switch (lockKind) {
    case 0: return QStringLiteral("No Lock");
    case 1: return QStringLiteral("User-Only Lock");
    case 2: return QStringLiteral("Read Lock");
    case 3: return QStringLiteral("Write Lock");
    default: return QStringLiteral("unknown lock (") + QString::number(lockKind) + u')';
    }
}

} // namespace modVLEnums
