#pragma once
// Numbers, paths and the command line.
#include <QString>
#include <QStringList>
#include <cstdint>

namespace modCommon {

int32_t NonNegative(int32_t n);
// Same rule as modSystem::AddDirSep.
void AddBackslash(QString& path);
// The program's arguments split at blanks and tabs: index 0 empty, then at most
// maxCount arguments; an empty command line gives maxCount + 1 empty texts.
QStringList GetCommandLineArgs(int maxCount);
// The same on a given command line (the text after the program's name).
QStringList GetCommandLineArgs(int maxCount, const QString& commandLine);

} // namespace modCommon
