#pragma once
// Key texts and tokens that the programs share. Each is read from the machine hive
// under the suite's key ("Keys" sub-key), so an installation can set its own; when
// absent the built-in value stands, the same in every program.
#include <QString>

namespace modSuiteKeys {

QString KeysPath();   // "SOFTWARE\VTS\Veltora II\Keys"

// A configured text, or the built-in one when the value is absent. For cipher keys
// a configured text must be 1 to 56 bytes: any other length raises an application
// error naming the value, so a bad setting stops the program instead of silently
// breaking decryption.
QString ConfiguredText(const QString& valueName, const QString& builtIn, bool cipherKey);

// The six-digit token with which Veltora starts tools, and the fixed text of the
// report hand-off token.
QString ToolsCallerToken();
QString HandoffText();

// Compares two secrets in time that does not depend on where they differ.
bool ConstantTimeEquals(const QString& a, const QString& b);

} // namespace modSuiteKeys
