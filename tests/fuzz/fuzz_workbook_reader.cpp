// libFuzzer target: the workbook reader (FreeXL underneath) on arbitrary files,
// through the driver as the imports open it. A file is read or refused with
// 3274 or 3125. With VTS_SEED_DIR set, the first call writes seed workbooks of
// both versions there through the suite's writer.
#include "platform/VLError.h"
#include "platform/db/DataFile.h"
#include "platform/db/Recordset.h"
#include "platform/db/XlsWriter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

void writeSeeds(const QString& dir)
{
    using platform::db::XlsFormat;
    // The heading row is followed by cells of several kinds: text with a comma and a non-ASCII
    // letter, a number, a date with a time, Null, a boolean, and digits kept as text.
    const QList<QList<QVariant>> rows{{QStringLiteral("User Name"), QStringLiteral("Last Name"), QStringLiteral("Score"), QStringLiteral("Taken")},
                                      {QStringLiteral("ann"), QStringLiteral("Åsen, Jr"), 12.5, QDateTime(QDate(2026, 3, 1), QTime(8, 30))},
                                      {QStringLiteral("bo"), QVariant(), true, QStringLiteral("00123")}};
    // The third seed names its sheet "People", while the target below asks for "Sheet1$", so it
    // starts the fuzzer on the path where the workbook is sound but the table is absent.
    const struct {
        const char* name;
        QString sheet;
        XlsFormat format;
    } seeds[] = {{"biff8.xls", QStringLiteral("Sheet1"), XlsFormat::Biff8},
                 {"biff5.xls", QStringLiteral("Sheet1"), XlsFormat::Biff5},
                 {"other-sheet.xls", QStringLiteral("People"), XlsFormat::Biff8}};
    QDir().mkpath(dir);
    for (const auto& s : seeds) {
        QFile f(dir + u'/' + QLatin1String(s.name));
        if (f.open(QIODevice::WriteOnly))
            f.write(platform::db::XlsWorkbook(s.sheet, rows, s.format));
    }
}

QString inputPath()
{
    // The process id keeps fuzzers running side by side from overwriting each other's input. Being
    // static, the path is built once per process.
    static const QString path = QDir::temp().filePath(QStringLiteral("fuzz-workbook-%1.xls").arg(getpid()));
    return path;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (const char* dir = std::getenv("VTS_SEED_DIR"))
        writeSeeds(QString::fromLocal8Bit(dir));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Inputs above 256 KiB are passed over before anything is written.
    if (size > 262144)
        return 0;
    {
        // The inner block closes the file, and so flushes it, before the driver opens it by path.
        QFile f(inputPath());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    // Both connect strings run over the same bytes, since the import may name either version
    // whatever the file holds.
    for (const char* connect : {"Excel 8.0;", "Excel 5.0;"}) {
        try {
            platform::db::Recordset rs;
            platform::db::OpenDataFile(rs, QString::fromLatin1(connect), inputPath(), QStringLiteral("Sheet1$"));
            for (; !rs.Eof(); rs.MoveNext())
                for (int c = 0; c < rs.FieldCount(); ++c) {
                    const QVariant v = rs.value(c);
                    if (!v.isNull() && v.userType() != QMetaType::QString)
                        __builtin_trap();   // every value is text
                }
        } catch (const vb::VLError& e) {
            // Another number in a VLError is a finding, as is an exception of another type, which
            // nothing here catches.
            if (e.Number() != platform::db::err::DataNotRecognized && e.Number() != platform::db::err::TableNotFound)
                __builtin_trap();
        }
    }
    return 0;
}
