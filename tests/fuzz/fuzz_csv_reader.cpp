// libFuzzer target: the comma-separated text reader on arbitrary bytes. A text is
// read or refused with 3274; one read contains no NUL byte, and its records
// written again by the suite's CSV writer read back the same.
#include "platform/VB.h"
#include "platform/VLError.h"
#include "platform/db/CsvText.h"
#include "platform/db/DataFile.h"

#include <cstddef>
#include <cstdint>

namespace {

QList<QStringList> texts(const QList<QList<QVariant>>& records)
{
    QList<QStringList> out;
    for (const QList<QVariant>& r : records) {
        QStringList cells;
        bool any = false;
        for (const QVariant& v : r) {
            cells << (v.isNull() ? QString() : v.toString());
            any = any || !cells.last().isEmpty();
        }
        // a record of empty fields is written as an empty line, which is no record
        if (any)
            out << cells;
    }
    return out;
}

bool asciiOnly(const QByteArray& b)
{
    for (char c : b)
        if (uint8_t(c) >= 0x80)
            return false;
    return true;
}

// A character outside Windows-1252 makes the writer choose UTF-8 with its mark.
bool needsUtf8(const QList<QStringList>& records)
{
    for (const QStringList& r : records)
        for (const QString& f : r)
            for (QChar c : f)
                if (!vb::IsCp1252(c))
                    return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 65536)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QList<QList<QVariant>> records;
    try {
        records = platform::db::ReadCsvRecords(bytes);
    } catch (const vb::VLError& e) {
        if (e.Number() != platform::db::err::DataNotRecognized)
            __builtin_trap();   // only "not recognized" refuses a text
        return 0;
    }
    if (bytes.contains('\0'))
        __builtin_trap();   // a NUL byte is never read as text
    const QList<QStringList> read = texts(records);
    const QByteArray written = platform::db::CsvFile(read);
    // Windows-1252 bytes that happen to form UTF-8 (or its mark) read back as
    // UTF-8, so only files in UTF-8 or plain ASCII must come back unchanged.
    if (!needsUtf8(read) && !asciiOnly(written))
        return 0;
    QList<QList<QVariant>> again;
    try {
        again = platform::db::ReadCsvRecords(written);
    } catch (const vb::VLError&) {
        __builtin_trap();   // the suite's own file refused
    }
    if (texts(again) != read)
        __builtin_trap();
    return 0;
}
