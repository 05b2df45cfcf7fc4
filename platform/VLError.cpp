#include "platform/VLError.h"
#include <QCoreApplication>

namespace vb {

const char* VLError::what() const noexcept
{
    m_what = (QString::number(m_number) + QStringLiteral(": ") + m_description).toUtf8();
    return m_what.constData();
}

void Raise(int32_t number, const QString& source, const QString& description)
{
    throw VLError(number, source, description);
}

QString RuntimeErrorText(int32_t number)
{
    switch (number) {
    case 5: return QStringLiteral("Invalid procedure call or argument");
    case 6: return QStringLiteral("Overflow");
    case 9: return QStringLiteral("Subscript out of range");
    case 11: return QStringLiteral("Division by zero");
    case 13: return QStringLiteral("Type mismatch");
    case 52: return QStringLiteral("Bad file name or number");
    case 53: return QStringLiteral("File not found");
    case 58: return QStringLiteral("File already exists");
    case 70: return QStringLiteral("Permission denied");
    case 75: return QStringLiteral("Path/File access error");
    case 76: return QStringLiteral("Path not found");
    case 91: return QStringLiteral("Object variable or With block variable not set");
    case 94: return QStringLiteral("Invalid use of Null");
    case 457: return QStringLiteral("This key is already associated with an element of this collection");
    case 32755: return QStringLiteral("Cancel was selected.");
    default: return QStringLiteral("Application-defined or object-defined error");
    }
}

void RaiseRuntime(int32_t number)
{
    throw VLError(number, QCoreApplication::applicationName(), RuntimeErrorText(number));
}

} // namespace vb
