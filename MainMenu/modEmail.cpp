/*
 * Tests addresses by splitting the text and looking at the pieces; the list form runs each trimmed
 * entry through the single-address check.
 */
#include "MainMenu/modEmail.h"

#include "platform/VB.h"

namespace modEmail {

bool IsValidEmail(const QString& strEmail)
{
    if (strEmail.isEmpty())
        return true;
    if (strEmail.contains(u' '))
        return false;
    const QStringList parts = vb::Split(strEmail, QStringLiteral("@"));
    if (parts.size() != 2)
        return false;
    const QStringList labels = vb::Split(parts[1], QStringLiteral("."));
    return labels.size() >= 2 && labels.last().size() >= 2;
}

bool ValidateEmail(QString& strEmail, bool isList)
{
    if (!isList) {
        strEmail = vb::Trim(strEmail);
        return IsValidEmail(strEmail);
    }
    const QStringList entries = vb::Split(strEmail, QStringLiteral(","));
    for (const QString& e : entries) {
        if (!IsValidEmail(vb::Trim(e)))
            return false;
    }
    return true;
}

} // namespace modEmail
