#pragma once
// The address check of the authoring program's forms: the e-mail box of the user
// panel, the sender box of the settings panel and the e-mail message editor. A
// syntax check only; nothing is looked up.
#include <QString>

namespace modEmail {

// Without the list flag the text is trimmed in place and checked as one address;
// with it, every comma-separated entry, trimmed, must pass (empty entries pass).
bool ValidateEmail(QString& strEmail, bool isList);

// The empty text passes; otherwise no blank, exactly one "@", and a domain of two
// or more "."-parts whose last part has at least two characters.
bool IsValidEmail(const QString& strEmail);

} // namespace modEmail
