#include "common/modCommon.h"
#include "common/modSystem.h"

#include <QCoreApplication>

namespace modCommon {

int32_t NonNegative(int32_t n)
{
    return n < 0 ? 0 : n;
}

void AddBackslash(QString& path)
{
    modSystem::AddDirSep(path);
}

QStringList GetCommandLineArgs(int maxCount)
{
    // The arguments joined back into the line the program was started with.
    QStringList args = QCoreApplication::arguments();
    if (!args.isEmpty())
        args.removeFirst();
    return GetCommandLineArgs(maxCount, args.join(u' '));
}

QStringList GetCommandLineArgs(int maxCount, const QString& commandLine)
{
    QStringList result{QString()};
    QString current;
    bool inArg = false;
    for (const QChar c : commandLine) {
        const bool sep = c == u' ' || c == u'\t';
        if (sep) {
            if (inArg) {
                result << current;
                current.clear();
                inArg = false;
            }
            continue;
        }
        if (!inArg) {
            if (result.size() - 1 >= maxCount)
                break;   // an argument past the maximum begins: the rest is ignored
            inArg = true;
        }
        current += c;
    }
    if (inArg)
        result << current;
    if (result.size() == 1) {
        // No argument at all: the array still has room for every argument.
        for (int i = 0; i < maxCount; ++i)
            result << QString();
    }
    return result;
}

} // namespace modCommon
