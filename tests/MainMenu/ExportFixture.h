#pragma once
// The exports on each engine: the program's session on a suite database with the
// initial administrator logged in, the rows of the scores fixture, and the files
// read back by the suite's readers and by LibreOffice.
#include "platform/VB.h"
#include "platform/db/DataFile.h"
#include "tests/MainMenu/ScoresFixture.h"
#include "tests/MainMenu/VeltoraSession.h"
#include "tests/support/ExternalTools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace vts::test {

// Rows of cells as texts (Null as the empty text), each as wide as the widest.
inline QList<QStringList> cellTexts(const QList<QList<QVariant>>& rows)
{
    qsizetype width = 0;
    for (const auto& r : rows)
        width = std::max(width, r.size());
    QList<QStringList> out;
    for (const auto& r : rows) {
        QStringList line;
        for (qsizetype i = 0; i < width; ++i)
            line << (i < r.size() && !r[i].isNull() ? r[i].toString() : QString());
        out << line;
    }
    return out;
}

inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The file as the suite's import drivers read it: every row, the first included.
inline QList<QStringList> readBySuite(const QString& path, int fileType)
{
    if (fileType == 1)
        return cellTexts(platform::db::ReadCsvRecords(fileBytes(path)));
    return cellTexts(platform::db::ReadWorkbookSheet(path, QStringLiteral("Sheet1")));
}

// The file as LibreOffice reads it, written out by it as UTF-8 CSV: a text file
// read with every column as text (so "00123" stays), a workbook as it stands.
inline QList<QStringList> readByLibreOffice(const QString& path, int fileType, int columns)
{
    QTemporaryDir in, out;
    const QString copy = in.filePath(fileType == 1 ? QStringLiteral("book.csv") : QStringLiteral("book.xls"));
    QFile::copy(path, copy);
    QString filter;
    if (fileType == 1) {
        const bool utf8 = fileBytes(path).startsWith("\xEF\xBB\xBF");
        QStringList formats;
        for (int c = 1; c <= columns; ++c)
            formats << QStringLiteral("%1/2").arg(c);
        filter = QStringLiteral("Text - txt - csv (StarCalc):44,34,%1,1,%2").arg(utf8 ? QStringLiteral("76") : QStringLiteral("1"), formats.join(u'/'));
    }
    libreOffice(QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1"), {copy}, out.path(), filter);
    const QString result = out.filePath(QStringLiteral("book.csv"));
    EXPECT_TRUE(QFileInfo::exists(result)) << "LibreOffice wrote no CSV for " << path.toStdString();
    return cellTexts(platform::db::ReadCsvRecords(fileBytes(result)));
}

class ExportDbTest : public ScoresDbTest {
protected:
    void SetUp() override
    {
        ScoresDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(program.isValid() && out.isValid());
        admin = StartVeltoraAsAdministrator(params, program.path());
        ASSERT_GT(admin, 0);
    }
    void TearDown() override
    {
        CurrentUser().Reset();
        ReleaseSession();
        ScoresDbTest::TearDown();
    }
    QString path(const QString& name) const { return out.filePath(name); }
    int logs(int type) { return count(QStringLiteral("logs"), QStringLiteral("log_type = %1").arg(type)); }

    QTemporaryDir program, out;
    int32_t admin = 0;
};

} // namespace vts::test
