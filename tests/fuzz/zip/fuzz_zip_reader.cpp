// Feeds arbitrary bytes to the ZIP reader as an archive and extracts it into
// a scratch folder. Crashes and overruns are the sanitizer's to catch; a file
// written outside the target folder aborts the run.
#include "common/ZipExtractionClass.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

QTemporaryDir* g_sandbox = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    g_sandbox = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/fuzz-zip-XXXXXX"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString root = g_sandbox->path();
    const QString zipPath = root + QStringLiteral("/input.zip");
    const QString target = root + QStringLiteral("/target");
    {
        QFile f(zipPath);
        if (!f.open(QIODevice::WriteOnly))
            std::abort();
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    {
        ZipExtractionClass zip;
        if (zip.OpenZip(zipPath)) {
            // The last byte picks the options, so both paths get exercised.
            const uint8_t opts = size ? data[size - 1] : 0;
            zip.Extract(target, opts & 1, opts & 2);
        }
        zip.CloseZip();
    }
    // Only the input and the target folder may be in the sandbox.
    const QStringList left = QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString& name : left) {
        if (name != QStringLiteral("input.zip") && name != QStringLiteral("target")) {
            std::fprintf(stderr, "entry written outside the target folder: %s\n", qPrintable(name));
            std::abort();
        }
    }
    QDir(target).removeRecursively();
    return 0;
}
