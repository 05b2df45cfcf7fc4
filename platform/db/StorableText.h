#pragma once
// Texts on their way to an engine and texts coming back in its errors.
//
// No engine stores a NUL inside a text the same way (PostgreSQL refuses it, the
// others cut or keep it), so a NUL is refused before anything reaches a server,
// with the field named. An unpaired surrogate becomes U+FFFD on every engine.
// Server error texts quote parts of the statement, which can hold what a user
// just typed (a password's digest among them): the quoted values are replaced.
#include <QString>
#include <QVariant>
#include <cstdint>

namespace platform::db {

// The error number of a text that cannot be stored.
int32_t UnstorableTextError();

// The text with every unpaired surrogate replaced by U+FFFD.
QString WithoutLoneSurrogates(const QString& text);

// The value to store for the field: texts without lone surrogates; a text that
// holds a NUL raises UnstorableTextError naming the field.
QVariant StorableValue(const QVariant& value, const QString& field);

// The statement to run: lone surrogates replaced; a NUL in it raises
// UnstorableTextError naming the column it is compared with or assigned to, when
// the statement shows one.
QString StorableStatement(const QString& sql);

// The statement with every quoted literal written as '?'.
QString StatementShape(const QString& sql);

// A server's error text with every value it quotes from the statement replaced.
QString RedactStatementValues(const QString& serverText);

} // namespace platform::db
