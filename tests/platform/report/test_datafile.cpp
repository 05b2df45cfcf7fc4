// The import files' drivers: comma-separated text by its rules and in its two
// encodings, workbooks written by LibreOffice (BIFF8; it writes no BIFF5) and
// by the suite's own writer (BIFF5), read through a recordset as the import windows do.
#include "platform/db/DataFile.h"
#include "platform/db/DbTypes.h"
#include "platform/db/Recordset.h"
#include "platform/db/XlsWriter.h"
#include "tests/support/ErrorNumber.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform::db;

namespace {

std::string s(const QString& q) { return q.toStdString(); }

// A record as text, Null as "~".
std::string joined(const QList<QVariant>& rec)
{
    // The mark keeps Null apart from an empty text, which would leave nothing between the bars.
    QStringList parts;
    for (const QVariant& v : rec)
        parts << (v.isNull() ? QStringLiteral("~") : v.toString());
    return s(parts.join(u'|'));
}

// Flattens each record into one string, so that a whole file compares as a vector and a mismatch
// prints readably.
std::vector<std::string> records(const QByteArray& bytes)
{
    std::vector<std::string> out;
    for (const auto& rec : ReadCsvRecords(bytes))
        out.push_back(joined(rec));
    return out;
}

int errorOf(const std::function<void()>& f, QString* text = nullptr) { return vts::test::errorNumber(f, text); }

// ASSERT_TRUE returns from this helper alone: the failure is recorded, but the calling test runs
// on. The file is closed on return, so its bytes are on disk before the next read.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(DataFile, TextRecordsByTheirRules)
{
    struct Case {
        const char* name;
        QByteArray in;
        std::vector<std::string> want;
    };
    // Some literals are split before an "e" because a C++ hex escape takes in every hex digit that
    // follows it. In the empty-field case both the quoted empty field and the one after a trailing
    // comma count, giving three fields a record. In the last case E9 followed by a comma is not
    // valid UTF-8, so the bytes are read as Windows-1252: E9 becomes é and 80 the euro sign.
    const Case cases[] = {
        {"plain, CR LF", "a,b\r\nc,d\r\n", {"a|b", "c|d"}},
        {"LF, no last line end", "a,b\nc,d", {"a|b", "c|d"}},
        {"quoted comma and doubled quote", "\"x, y\",\"say \"\"hi\"\"\"\n", {"x, y|say \"hi\""}},
        {"line break inside quotes", "\"two\r\nlines\",z\n", {"two\r\nlines|z"}},
        {"empty fields are Null", "a,,\"\"\n,b,\n", {"a|~|~", "~|b|~"}},
        {"leading zeros stay", "00123,0.50,+7\n", {"00123|0.50|+7"}},
        {"an empty line is no record", "a\n\nb\n\n", {"a", "b"}},
        {"UTF-8 with its mark", "\xEF\xBB\xBFn\xC3\xA9" "e,\xE2\x82\xAC\n", {"n\xC3\xA9""e|\xE2\x82\xAC"}},
        {"UTF-8 without it", "\xC3\xBC\n", {"\xC3\xBC"}},
        {"only the mark goes, not a U+FEFF after it", "\xEF\xBB\xBF\xEF\xBB\xBFx\n", {"\xEF\xBB\xBFx"}},
        {"else Windows-1252", "caf\xE9,\x80\n", {"caf\xC3\xA9|\xE2\x82\xAC"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(records(c.in), c.want) << c.name;
}

TEST(DataFile, MalformedTextNamesItsLine)
{
    struct Case {
        const char* name;
        QByteArray in;
        const char* where;
    };
    const Case cases[] = {
        {"NUL byte", QByteArray("a\nb\nc\0d\n", 8), "line 3"},
        {"unclosed quote", "a\nb,\"open\nstill\n", "line 2"},
        {"text after a closing quote", "a\n\"b\"c\n", "line 2"},
    };
    for (const Case& c : cases) {
        QString text;
        EXPECT_EQ(errorOf([&] { ReadCsvRecords(c.in); }, &text), err::DataNotRecognized) << c.name;
        EXPECT_TRUE(text.contains(QLatin1String(c.where))) << c.name << ": " << s(text);
    }
}

TEST(DataFile, ATextFileOpensAsARecordsetNamedByItsFirstLine)
{
    QTemporaryDir dir;
    // In the table name "#" stands for the dots of the file name, so "users#list#csv" opens
    // users.list.csv. The second file has two names but three fields in its third line.
    writeFile(dir.filePath("users.list.csv"), "UserName,Password,Code\r\nann,s3cret,00123\r\nbob,,7\r\n");
    writeFile(dir.filePath("wide.csv"), "a,b\n1,2\n1,2,3\n");

    Recordset rs;
    // The folder is given with a trailing slash here and without one below; both forms have to
    // work.
    OpenDataFile(rs, QStringLiteral("Text;"), dir.path() + u'/', QStringLiteral("users#list#csv"));
    ASSERT_EQ(rs.FieldCount(), 3);
    // The heading line names the columns and is not counted as a record.
    EXPECT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(s(rs.Fields(0).Name()), "UserName");
    EXPECT_EQ(s(rs.value(QStringLiteral("code")).toString()), "00123");  // any letter case finds it
    rs.MoveNext();
    // An empty field arrives as Null, not as an empty text.
    EXPECT_TRUE(rs.value(QStringLiteral("Password")).isNull());
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    // read only, and there is nothing to run again
    EXPECT_EQ(errorOf([&] { rs.AddNew(); }), err::NotSupported);
    // Any error will do here, while AddNew above has to raise one particular number.
    EXPECT_NE(errorOf([&] { rs.Requery(); }), 0);
    rs.Close();

    // without a header the columns are F1, F2 ...
    OpenDataFile(rs, QStringLiteral("Text;HDR=No"), dir.path(), QStringLiteral("users#list#csv"));
    // With HDR=No the heading line becomes the first of three records.
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(s(rs.value(QStringLiteral("F1")).toString()), "UserName");
    rs.Close();

    QString text;
    // The surplus field is found by the open itself, so an import gets no records at all from a
    // file with a bad line further down.
    EXPECT_EQ(errorOf([&] { OpenDataFile(rs, QStringLiteral("Text;"), dir.path(), QStringLiteral("wide#csv")); }, &text),
              err::DataNotRecognized);
    EXPECT_TRUE(text.contains(QLatin1String("line 3"))) << s(text);
    // only a file of the folder: a table naming another folder is not found
    EXPECT_EQ(errorOf([&] { OpenDataFile(rs, QStringLiteral("Text;"), dir.path(), QStringLiteral("..#users#list#csv")); }), 3011);
    // A file that is absent gives the same number as a table naming another folder; a connect type
    // the driver does not know has a number of its own.
    EXPECT_EQ(errorOf([&] { OpenDataFile(rs, QStringLiteral("Text;"), dir.path(), QStringLiteral("missing#csv")); }), 3011);
    EXPECT_EQ(errorOf([&] { OpenDataFile(rs, QStringLiteral("dBase III;"), dir.path(), QStringLiteral("x")); }), 3170);
}

// Checks workbooks from two writers, then what the driver refuses. The spreadsheet puts a sheet
// "Other" ahead of "Sheet1", so a reader that took the first sheet instead of the named one would
// show it. It also holds a date style, a blank row, a missing cell and a number too large for 32
// bits.
TEST(DataFile, WorkbooksOfBothVersionsFromLibreOfficeAndTheSuite)
{
    QTemporaryDir dir;
    // A flat spreadsheet with typed cells, converted by LibreOffice.
    const QByteArray fods = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0" office:version="1.2"
 office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:automatic-styles>
 <number:date-style style:name="N1"><number:year number:style="long"/><number:text>-</number:text><number:month number:style="long"/><number:text>-</number:text><number:day number:style="long"/></number:date-style>
 <style:style style:name="ce1" style:family="table-cell" style:data-style-name="N1"/>
</office:automatic-styles>
<office:body><office:spreadsheet>
<table:table table:name="Other"><table:table-row><table:table-cell office:value-type="string"><text:p>no</text:p></table:table-cell></table:table-row></table:table>
<table:table table:name="Sheet1">
<table:table-row>
 <table:table-cell office:value-type="string"><text:p>Name</text:p></table:table-cell>
 <table:table-cell office:value-type="string"><text:p>Score</text:p></table:table-cell>
 <table:table-cell office:value-type="string"><text:p>Taken</text:p></table:table-cell>
 <table:table-cell office:value-type="string"><text:p>Code</text:p></table:table-cell>
</table:table-row>
<table:table-row>
 <table:table-cell office:value-type="string"><text:p>Zoë</text:p></table:table-cell>
 <table:table-cell office:value-type="float" office:value="0.5"><text:p>0.5</text:p></table:table-cell>
 <table:table-cell table:style-name="ce1" office:value-type="date" office:date-value="2026-03-01"><text:p>2026-03-01</text:p></table:table-cell>
 <table:table-cell office:value-type="string"><text:p>00123</text:p></table:table-cell>
</table:table-row>
<table:table-row><table:table-cell table:number-columns-repeated="4"/></table:table-row>
<table:table-row>
 <table:table-cell office:value-type="string"><text:p>Bo</text:p></table:table-cell>
 <table:table-cell office:value-type="float" office:value="12345678901"><text:p>12345678901</text:p></table:table-cell>
 <table:table-cell/>
 <table:table-cell office:value-type="float" office:value="3"><text:p>3</text:p></table:table-cell>
</table:table-row>
</table:table>
</office:spreadsheet></office:body></office:document>
)";
    writeFile(dir.filePath("book8.fods"), fods);
    // The converted file keeps the base name and lands in the same folder, as book8.xls.
    vts::test::libreOffice(QStringLiteral("xls:MS Excel 97"), {dir.filePath("book8.fods")}, dir.path());

    for (const char* file : {"book8.xls"}) {
        SCOPED_TRACE(file);
        // A conversion that left no file stops the test here, instead of appearing below as a
        // driver error.
        ASSERT_TRUE(QFile::exists(dir.filePath(file)));
        Recordset rs;
        OpenDataFile(rs, QStringLiteral("Excel 8.0;"), dir.filePath(file), QStringLiteral("Sheet1$"));
        ASSERT_EQ(rs.FieldCount(), 4);
        ASSERT_EQ(rs.RecordCount(), 2);  // the empty row is no record
        std::vector<std::string> got;
        while (!rs.Eof()) {
            QList<QVariant> rec;
            for (int i = 0; i < rs.FieldCount(); ++i)
                rec << rs.value(i);
            got.push_back(joined(rec));
            rs.MoveNext();
        }
        // Typed cells come back as plain text: the date without a time, the large number with all
        // its digits and no exponent. The text 00123 keeps its zeros, and the cell left out of the
        // last row is Null.
        EXPECT_EQ(got, (std::vector<std::string>{"Zo\xC3\xAB|0.5|2026-03-01|00123", "Bo|12345678901|~|3"}));
    }

    // The suite's own writer, BIFF5, read with the other type chosen.
    writeFile(dir.filePath("own.xls"), platform::db::XlsWorkbook(QStringLiteral("Sheet1"),
                                                                     {{QStringLiteral("UserName"), QStringLiteral("Code")},
                                                                      {QStringLiteral("ann"), QStringLiteral("007")}},
                                                                     platform::db::XlsFormat::Biff5));
    Recordset rs;
    // The connect string says 8.0 although the file is BIFF5, so the version has to be taken from
    // the file.
    OpenDataFile(rs, QStringLiteral("Excel 8.0;"), dir.filePath("own.xls"), QStringLiteral("Sheet1$"));
    EXPECT_EQ(s(rs.value(QStringLiteral("Code")).toString()), "007");
    rs.Close();

    // A sound workbook without the sheet is told apart from a file that is no workbook. The failed
    // opens from here on reuse rs without a Close between them.
    EXPECT_EQ(errorOf([&] { OpenDataFile(rs, QStringLiteral("Excel 8.0;"), dir.filePath("book8.xls"), QStringLiteral("Marks$")); }),
              err::TableNotFound);
    // Comma-separated text under an .xls name is refused, not read as text.
    writeFile(dir.filePath("fake.xls"), "Name,Score\nann,1\n");
    EXPECT_EQ(errorOf([&] { OpenDataFile(rs, QStringLiteral("Excel 5.0;"), dir.filePath("fake.xls"), QStringLiteral("Sheet1$")); }),
              err::DataNotRecognized);
    // A file on which FreeXL reads outside its buffers (found by the fuzz run) is
    // refused by the reading process; this one goes on and reads the next file.
    const QString faulty = vts::test::sourceDir() + QStringLiteral("/tests/fuzz/workbook-cases/freexl-reads-outside.xls");
    ASSERT_TRUE(QFile::exists(faulty));
    // The refusal must not depend on the version named in the connect string.
    for (const char* type : {"Excel 8.0;", "Excel 5.0;"})
        EXPECT_EQ(errorOf([&] { OpenDataFile(rs, QString::fromLatin1(type), faulty, QStringLiteral("Sheet1$")); }), err::DataNotRecognized) << type;
    // One on which it loops forever (found by the fuzz run) is refused once the
    // reading process has had its time.
    const QString hanging = vts::test::sourceDir() + QStringLiteral("/tests/fuzz/workbook-cases/freexl-hangs.xls");
    ASSERT_TRUE(QFile::exists(hanging));
    // Shortens the wait to 1.5 seconds for this one open.
    qputenv("VTS_WORKBOOK_READ_LIMIT_MS", "1500");
    QElapsedTimer waited;
    waited.start();
    // EXPECT does not leave the test on a mismatch, so the variable is still removed below and
    // cannot shorten later reads in this process.
    EXPECT_EQ(errorOf([&] { OpenDataFile(rs, QStringLiteral("Excel 8.0;"), hanging, QStringLiteral("Sheet1$")); }), err::DataNotRecognized);
    qunsetenv("VTS_WORKBOOK_READ_LIMIT_MS");
    // The bound is far above the limit set: it shows that the open came back, without depending on
    // how fast the machine is.
    EXPECT_LT(waited.elapsed(), 60000);
    // The same recordset opens a good file after the refusals, so they left nothing behind in it.
    OpenDataFile(rs, QStringLiteral("Excel 8.0;"), dir.filePath("own.xls"), QStringLiteral("Sheet1$"));
    EXPECT_EQ(s(rs.value(QStringLiteral("Code")).toString()), "007");
    rs.Close();
}

TEST(DataFile, ExportsWriteWholeFilesOrRefuseWhatTheTypeCannotHold)
{
    QTemporaryDir dir;
    // The names do not go into the files: each file read back below holds two records, the first
    // of them O'Brien's. They serve to name the field when a value is refused.
    const QStringList names{QStringLiteral("Username"), QStringLiteral("Notes"), QStringLiteral("Score")};
    // The first record needs quoting in text form, having a comma and double quotes. The second
    // has an empty text next to a zero, which must not be confused when read back.
    const QList<QList<QVariant>> recs{{QStringLiteral("O'Brien, Jr."), QStringLiteral("said \"hi\""), 85.5},
                                      {QStringLiteral("zo\u00eb"), QStringLiteral(""), 0}};   // an empty text: some readers refuse it as a string

    // text: read back by the import driver, Null as empty
    WriteDataFile(dir.filePath("out.csv"), DataFileType::Text, names, recs);
    Recordset rs;
    // HDR=No, because the export has no heading line and its first record would otherwise be taken
    // for the column names.
    OpenDataFile(rs, QStringLiteral("Text;HDR=No"), dir.path(), QStringLiteral("out#csv"));
    ASSERT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(s(rs.value(0).toString()), "O'Brien, Jr.");
    EXPECT_EQ(s(rs.value(1).toString()), "said \"hi\"");
    EXPECT_EQ(s(rs.value(2).toString()), "85.5");
    rs.Close();

    // both workbooks, read back by FreeXL
    for (DataFileType t : {DataFileType::Excel5, DataFileType::Excel8}) {
        const QString path = dir.filePath(t == DataFileType::Excel5 ? "five.xls" : "eight.xls");
        WriteDataFile(path, t, names, recs);
        // This call takes the bare sheet name, without the "$" that a table name has in
        // OpenDataFile.
        const auto back = ReadWorkbookSheet(path, QStringLiteral("Sheet1"));
        ASSERT_EQ(back.size(), 2);
        EXPECT_EQ(joined(back[0]), "O'Brien, Jr.|said \"hi\"|85.5");
        // The empty text returns as Null, while the zero is still a value.
        EXPECT_EQ(joined(back[1]), "zo\xC3\xAB|~|0");
    }

    // what a cell cannot hold is refused, naming the record and field, and the old file stays
    const QByteArray before = [&] { QFile f(dir.filePath("five.xls")); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    struct Refusal {
        DataFileType type;
        QVariant notes;
        const char* says;
    };
    // The lengths are the first ones refused: BIFF5 holds 255 characters in a cell and BIFF8
    // 32767. The omega fails for its character and not its length, and the larger format takes the
    // same word below.
    const Refusal refusals[] = {
        {DataFileType::Excel5, QString(256, u'x'), "Record 2, field \"Notes\": 256 characters"},
        {DataFileType::Excel5, QStringLiteral("\u03a9mega"), "Record 2, field \"Notes\": a character"},
        {DataFileType::Excel8, QString(32768, u'x'), "Record 2, field \"Notes\": 32768 characters"},
    };
    for (const Refusal& r : refusals) {
        // Starts from the good records, so a refusal can come only from the changed value. Element
        // [1][1] is the second record's Notes, which the message counts from 1 as record 2.
        QList<QList<QVariant>> bad = recs;
        bad[1][1] = r.notes;
        QString text;
        // The Excel8 case also aims at five.xls, so one comparison at the end covers all the
        // refusals.
        EXPECT_EQ(vts::test::errorNumber([&] { WriteDataFile(dir.filePath("five.xls"), r.type, names, bad); }, &text), 3274) << r.says;
        EXPECT_TRUE(text.contains(QLatin1String(r.says))) << s(text);
    }
    // held by the larger format
    QList<QList<QVariant>> greek = recs;
    greek[1][1] = QStringLiteral("\u03a9mega");
    WriteDataFile(dir.filePath("greek.xls"), DataFileType::Excel8, names, greek);
    EXPECT_EQ(joined(ReadWorkbookSheet(dir.filePath("greek.xls"), QStringLiteral("Sheet1"))[1]), "zo\xC3\xAB|\xCE\xA9mega|0");

    // One row more than the 16384 a BIFF5 sheet holds.
    QList<QList<QVariant>> many(16385, QList<QVariant>{QStringLiteral("a")});
    EXPECT_EQ(vts::test::errorNumber([&] { WriteDataFile(dir.filePath("five.xls"), DataFileType::Excel5, {QStringLiteral("A")}, many); }), 3274);
    QFile f(dir.filePath("five.xls"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Byte for byte the old file, after three refused values and one refused row count.
    EXPECT_EQ(f.readAll(), before);

    // The export does not create missing folders; it raises 75.
    EXPECT_EQ(vts::test::errorNumber([&] { WriteDataFile(dir.filePath("no/such/out.csv"), DataFileType::Text, names, recs); }), 75);
}

} // namespace
