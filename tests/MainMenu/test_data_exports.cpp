// The export window for users, questions and test activity on each engine: the
// fields offered, Finish's questions, and every file read back cell for cell by
// the suite's readers and by LibreOffice; what a type cannot hold is refused and
// the old file stays.
#include "MainMenu/ExportRows.h"
#include "MainMenu/UserImport.h"
#include "MainMenu/ui/ImportExport.h"
#include "MainMenu/ui/frmExport.h"
#include "MainMenu/ui/frmExportScores.h"
#include "platform/rtf/RtfReader.h"
#include "tests/MainMenu/ExportFixture.h"
#include "tests/support/ErrorNumber.h"
#include "tests/support/HelpRecorder.h"
#include "tests/support/TestEnv.h"
#include "common/HTMLHelp.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

using namespace vts::test;
namespace ER = ExportRows;

namespace {

// Fills a database, drives the export window through its widgets, and compares the written file
// with rows spelled out in the test. The types are 1 for text, 2 for Excel 5.0 and 3 for Excel
// 8.0. Message boxes are answered from a queue, so an expected answer has to be queued before the
// click that raises the box, in the order the boxes appear. The ExportRules tests call the row
// functions directly and need no database, while the DataExports tests run on each engine.
QString q(const char* s) { return QString::fromUtf8(s); }

TEST(ExportRules, FoldersNamesAndPercents)
{
    // The folder keeps its closing slash, so a file name can be appended directly, even at the
    // root.
    EXPECT_EQ(ER::FolderOf(q("/data/out/users.csv"), q("users.csv")), q("/data/out/"));
    EXPECT_EQ(ER::FolderOf(q("/users.csv"), q("users.csv")), q("/"));
    struct Name {
        const char* name;
        // The name to offer instead; empty when the name has at most one period and may stay.
        const char* proposal;
    };
    // The proposal is the text before the first period plus .txt, whatever the old extension:
    // a.b.c.csv gives a.txt. With nothing before the first period, .hidden.csv gives just .txt.
    for (const Name& n : {Name{"scores.2010.txt", "scores.txt"}, Name{"scores.txt", ""}, Name{"a.b", ""}, Name{"a.b.c.csv", "a.txt"},
                          Name{"noext", ""}, Name{".hidden.csv", ".txt"}})
        EXPECT_EQ(ER::TextFileProposal(q(n.name)), q(n.proposal)) << n.name;
    struct Percent {
        QVariant score, possible, expected;
    };
    // Score divided by possible score, times 100, to two decimals: 2 of 3 gives 66.67. A possible
    // score of zero, or a null on either side, gives null and not 0, and a negative score keeps
    // its sign.
    const Percent percents[] = {
        {85.0, 100.0, 85.0}, {2.0, 3.0, 66.67}, {1.0, 8.0, 12.5}, {0.00125, 1.0, 0.12},   // half to even: 0.125 -> 0.12
        {5.0, 0.0, QVariant()}, {QVariant(), 10.0, QVariant()}, {5.0, QVariant(), QVariant()}, {-1.0, 4.0, -25.0},
    };
    for (const Percent& p : percents) {
        const QVariant got = ER::ActivityPercent(p.score, p.possible);
        EXPECT_EQ(got.isNull(), p.expected.isNull()) << p.score.toString().toStdString();
        if (!p.expected.isNull()) {
            EXPECT_DOUBLE_EQ(got.toDouble(), p.expected.toDouble()) << p.score.toString().toStdString();
        }
    }
}

TEST(ExportRules, TheLabelRowCountsAgainstASheetsRows)
{
    QTemporaryDir dir;
    const QList<ER::Field> fields{{q("User ID"), q("ta_username")}};
    struct Limit {
        int type;
        int most;   // records beside the label row
    };
    // The label row takes one of the sheet's rows: 16383 records and the label fill 16384 rows in
    // type 2, and 65535 and the label fill 65536 in type 3.
    for (const Limit& l : {Limit{2, 16383}, Limit{3, 65535}}) {
        const QString file = dir.filePath(QStringLiteral("rows%1.xls").arg(l.type));
        QList<QList<QVariant>> records(l.most, QList<QVariant>{q("u")});
        ER::WriteExport(file, l.type, fields, records);
        const auto back = platform::db::ReadWorkbookSheet(file, q("Sheet1"));
        // Stops here if rows are missing, since first() below needs a list that is not empty.
        ASSERT_EQ(back.size(), l.most + 1);
        EXPECT_EQ(back.first().first().toString(), q("User ID"));
        // Taken while the file is full but valid, so that the refused export below can be shown to
        // leave it byte for byte alone.
        const QByteArray before = fileBytes(file);
        records.append(QList<QVariant>{q("one too many")});
        QString text;
        EXPECT_EQ(errorNumber([&] { ER::WriteExport(file, l.type, fields, records); }, &text), 3274);
        // The message counts records without the label row, so one too many in type 2 reads 16384.
        EXPECT_TRUE(text.contains(QStringLiteral("There are %1 records").arg(l.most + 1))) << text.toStdString();
        EXPECT_EQ(fileBytes(file), before);
    }
    // A label a workbook cannot hold is named as such.
    QString text;
    // The record list is empty, so the label alone must cause the refusal.
    EXPECT_EQ(errorNumber([&] { ER::WriteExport(dir.filePath(q("l.xls")), 2, {{q("Ωmega"), q("ta_custom1")}}, {}); }, &text), 3274);
    EXPECT_TRUE(text.startsWith(q("Field name \"Ωmega\": a character"))) << text.toStdString();
}

TEST(ExportRules, TheLongestTextsReadBackWhole)
{
    QTemporaryDir dir;
    const QList<ER::Field> fields{{q("Notes"), q("q_notes")}, {q("After"), q("q_type")}};
    struct Long {
        int type;
        int length;
        bool bySuite;   // the suite's workbook reader (FreeXL) takes a shared text over at most two records, about 8,200 characters
    };
    // 255 and 32767 are the longest texts that a cell of type 2 and type 3 takes; the text type is
    // tried well beyond both.
    for (const Long& l : {Long{1, 40000, true}, Long{2, 255, true}, Long{3, 8000, true}, Long{3, 32767, false}}) {
        QString text;
        // Cycling through the alphabet makes a lost, doubled or misplaced piece show up as a
        // shifted letter, which one repeated letter would hide.
        for (int i = 0; i < l.length; ++i)
            text += QChar(u'a' + i % 26);
        const QString file = dir.filePath(QStringLiteral("long%1_%2.%3").arg(l.type).arg(l.length).arg(l.type == 1 ? q("csv") : q("xls")));
        // The short cell beside the long text and the row after it show that the reader finds its
        // place again once the long text ends.
        ER::WriteExport(file, l.type, fields, {{text, q("x")}, {q("short"), q("y")}});
        // Way 0 is the suite's reader and way 1 LibreOffice; texts too long for the first start at
        // 1.
        for (int way = l.bySuite ? 0 : 1; way < 2; ++way) {
            const QList<QStringList> back = way == 0 ? readBySuite(file, l.type) : readByLibreOffice(file, l.type, 2);
            ASSERT_EQ(back.size(), 3) << way;
            EXPECT_EQ(back[1][0].size(), l.length) << "type " << l.type << (way ? " LibreOffice" : " suite");
            // Compared inside EXPECT_TRUE so that a failure does not print tens of thousands of
            // characters.
            EXPECT_TRUE(back[1][0] == text) << "type " << l.type << (way ? " LibreOffice" : " suite");
            EXPECT_EQ(back[1][1], q("x"));
            EXPECT_EQ(back[2], (QStringList{q("short"), q("y")}));
        }
    }
}

// Helpers that work the window as a user would, through its list and buttons. finish and refused
// queue their own message, so a test that also expects an overwrite question must queue that
// answer before calling them.
class DataExports : public ExportDbTest {
protected:
    // Finds fields by their exact label and insists on one match, so a renamed or doubled label
    // fails here and not later as a wrong column.
    void tick(frmExport& w, const QStringList& labels)
    {
        for (const QString& l : labels) {
            const auto found = w.lstFields->findItems(l, Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1) << l.toStdString();
            found[0]->setCheckState(Qt::Checked);
        }
    }
    QStringList offered(const frmExport& w)
    {
        QStringList out;
        for (int i = 0; i < w.lstFields->count(); ++i)
            out << w.lstFields->item(i)->text();
        return out;
    }
    // Finish, which ends with the success message and closes the window.
    void finish(frmExport& w, const QString& file)
    {
        // Queued before the click, because the message appears while click() is still running.
        prompts().answer(vb::vbOK, w.exportKind() + q(" exported successfully to file \"") + file + q("\"."));
        w.cmdFinish->click();
        EXPECT_EQ(w.result(), QDialog::Accepted);
        // Masking leaves the icon bits to be compared, whatever else the style holds.
        EXPECT_EQ(prompts().shown().last().style & vb::vbInformation, vb::vbInformation);
    }
    // Finish refused with the message that holds `says`; the window stays.
    void refused(frmExport& w, const QString& says)
    {
        prompts().answer(vb::vbOK, says);
        w.cmdFinish->click();
        EXPECT_NE(w.result(), QDialog::Accepted) << says.toStdString();
        EXPECT_EQ(prompts().shown().last().style & vb::vbCritical, vb::vbCritical) << says.toStdString();
    }
    // The file read back both ways equals the expected rows (header first); data rows
    // compared in order unless `anyOrder`.
    void readBack(const QString& file, int type, QList<QStringList> expected, bool anyOrder = false)
    {
        for (int way = 0; way < 2; ++way) {
            QList<QStringList> got = way == 0 ? readBySuite(file, type) : readByLibreOffice(file, type, int(expected.value(0).size()));
            if (anyOrder && got.size() > 1) {
                // Sorting starts after the first row, so the labels must still come first.
                std::sort(got.begin() + 1, got.end());
                std::sort(expected.begin() + 1, expected.end());
            }
            // A wrong row count ends the helper before expected is indexed by the rows that were
            // read.
            ASSERT_EQ(got.size(), expected.size()) << (way ? "LibreOffice " : "suite ") << file.toStdString();
            for (qsizetype r = 0; r < got.size(); ++r)
                for (qsizetype c = 0; c < expected[r].size(); ++c)
                    EXPECT_EQ(got[r].value(c), expected[r][c]) << (way ? "LibreOffice" : "suite") << " type " << type << " row " << r << " column " << c;
        }
    }
    // The second custom field has no caption, which keeps it out of the offered fields; the labels
    // expected below hold the first and third alone.
    void setCaptions()
    {
        sql(q("update admin set user_custom_1 = 'Favourite quote', user_custom_2 = '', user_custom_3 = 'Locker'"));
    }
    int32_t addUser(const QMap<QString, QVariant>& v) { return insert(q("takers"), v, q("ta_id")); }
};

TEST_P(DataExports, UsersInEveryTypeAllButAdministratorsReadBackCellForCell)
{
    setCaptions();
    // One row gathers what a file format can spoil: a comma, quotes, a line break, accented
    // letters, leading zeros that must stay text, and a text of 255 characters, the most an Excel
    // 5.0 cell holds.
    addUser({{q("ta_username"), q("zoe")}, {q("ta_first"), q("Zoë")}, {q("ta_last"), q("O'Brien, Jr.")}, {q("ta_id1"), q("00123")},
             {q("ta_address"), q("1 Main St\nApt \"4\"")}, {q("ta_city"), q("Köln")}, {q("ta_usertype"), 3},
             {q("ta_custom1"), q("said \"hi\", twice")}, {q("ta_custom3"), QString(255, u'x')}});
    addUser({{q("ta_username"), q("ines")}, {q("ta_first"), q("Ines")}, {q("ta_last"), q("Ng")}, {q("ta_usertype"), 2}, {q("ta_gender"), q("F")}});
    // The id is kept so that this user can be removed later, when Excel 5.0 must succeed.
    const int32_t greek = addUser({{q("ta_username"), q("eleni")}, {q("ta_first"), q("Ελένη")}, {q("ta_last"), q("Παπαδοπούλου")},
                                   {q("ta_country"), q("Ελλάδα")}, {q("ta_usertype"), 3}});
    // A user of type 1, who must be missing from the files although the row is otherwise ordinary.
    addUser({{q("ta_username"), q("boss")}, {q("ta_first"), q("Other")}, {q("ta_usertype"), 1}});

    // The labels in the order the window lists them, which is also the column order of the file.
    const QStringList labels{q("First Name"), q("Last name"), q("Middle Name"), q("ID1"),    q("ID2"),   q("Phone"),
                             q("Address"),    q("City"),      q("State"),       q("Country"), q("Zip"),   q("User ID"),
                             q("E-mail"),     q("Gender"),    q("User Type"),   q("Favourite quote"), q("Locker")};
    const QList<QStringList> zoe{{q("Zoë"), q("O'Brien, Jr."), "", q("00123"), "", "", q("1 Main St\nApt \"4\""), q("Köln"), "", "", "",
                                  q("zoe"), "", "", q("3"), q("said \"hi\", twice"), QString(255, u'x')}};
    const QStringList ines{q("Ines"), q("Ng"), "", "", "", "", "", "", "", "", "", q("ines"), "", q("F"), q("2"), "", ""};
    const QStringList eleni{q("Ελένη"), q("Παπαδοπούλου"), "", "", "", "", "", "", "", q("Ελλάδα"), "", q("eleni"), "", "", q("3"), "", ""};

    // Text and Excel 8.0 hold every letter; the administrators are not exported.
    for (int type : {1, 3}) {
        const QString name = type == 1 ? q("users.csv") : q("users8.xls");
        frmExport w;
        w.loadTakerData(name, path(name), type);
        EXPECT_EQ(w.helpContextID(), 1821);
        EXPECT_EQ(offered(w), labels);
        w.cmdSelectAll->click();
        finish(w, path(name));
        // Rows are matched in any order, since this test does not fix the order of the users.
        readBack(path(name), type, {labels, zoe[0], ines, eleni}, true);
    }
    // One log entry for each of the two finished exports. The count reaches 3 at the end, so the
    // two refused ones add none.
    EXPECT_EQ(logs(130), 2);

    // Excel 5.0 cannot hold the Greek letters: refused naming record and field, no file.
    {
        frmExport w;
        w.loadTakerData(q("users5.xls"), path(q("users5.xls")), 2);
        w.cmdSelectAll->click();
        refused(w, q("field \"First Name\": a character an excel 5.0 cell cannot hold"));
        EXPECT_FALSE(QFileInfo::exists(path(q("users5.xls"))));
        // The record number is left open because it depends on the order of the users.
        EXPECT_TRUE(prompts().lastText().contains(q("Record "))) << prompts().lastText().toStdString();
    }
    // Without this user the remaining letters, such as those in Zoë and Köln, fit an Excel 5.0
    // cell.
    sql(q("delete from takers where ta_id = %1").arg(greek));
    {
        frmExport w;
        w.loadTakerData(q("users5.xls"), path(q("users5.xls")), 2);
        w.cmdSelectAll->click();
        finish(w, path(q("users5.xls")));
        readBack(path(q("users5.xls")), 2, {labels, zoe[0], ines}, true);
    }
    // A letter Excel 5.0 cannot hold in a later export: refused, and the old file stays whole.
    const QByteArray before = fileBytes(path(q("users5.xls")));
    sql(q("update takers set ta_city = 'Ωmega' where ta_username = 'zoe'"));
    {
        frmExport w;
        w.loadTakerData(q("users5.xls"), path(q("users5.xls")), 2);
        w.cmdSelectAll->click();
        // This answer comes before the refusal that refused() queues: the user has already agreed
        // to overwrite, and the old file must survive even so.
        prompts().answer(vb::vbYes, q("already exists. Do you want to overwrite it?"));
        refused(w, q("field \"City\": a character"));
    }
    EXPECT_EQ(fileBytes(path(q("users5.xls"))), before);
    EXPECT_EQ(logs(130), 3);
}

// Users exported, then their rows gone and the file imported: the same users come
// back, field for field, in the text type and in a workbook.
TEST_P(DataExports, ExportedUsersImportBackIntoADatabaseWithoutThem)
{
    setCaptions();
    // The same awkward values as in the reading test, since here they must survive the import as
    // well as the export.
    addUser({{q("ta_username"), q("zoe")}, {q("ta_first"), q("Zoë")}, {q("ta_last"), q("O'Brien, Jr.")}, {q("ta_id1"), q("00123")},
             {q("ta_address"), q("1 Main St\nApt \"4\"")}, {q("ta_city"), q("Köln")}, {q("ta_usertype"), 3},
             {q("ta_custom1"), q("said \"hi\", twice")}, {q("ta_custom3"), QString(255, u'x')}});
    addUser({{q("ta_username"), q("eleni")}, {q("ta_first"), q("Ελένη")}, {q("ta_last"), q("Παπαδοπούλου")}, {q("ta_country"), q("Ελλάδα")},
             {q("ta_email"), q("e@example.org")}, {q("ta_gender"), q("F")}, {q("ta_usertype"), 3}});
    // Adds a Chinese name and a zip code with a leading zero, which would turn into 2134 if read
    // as a number.
    addUser({{q("ta_username"), q("li")}, {q("ta_first"), q("李")}, {q("ta_last"), q("Wei")}, {q("ta_zip"), q("02134")}, {q("ta_usertype"), 3}});
    const QString columns = q("ta_username, ta_first, ta_last, ta_mi, ta_id1, ta_id2, ta_phone, ta_address, ta_city, ta_state, ta_country, "
                              "ta_zip, ta_email, ta_gender, ta_custom1, ta_custom3");
    // Reads the users afresh at each call, sorted by name, so the new ids given by an import do
    // not affect the comparison. toString turns a null into an empty text, so a field that was
    // null and returns empty counts as equal.
    auto rows = [&] {
        QList<QStringList> out;
        RecordsetPtr rs = ado().RunSQLReturnRS(q("select ") + columns + q(" from takers where ta_usertype = 3 order by ta_username"));
        for (; !rs->Eof(); rs->MoveNext()) {
            QStringList row;
            for (int i = 0; i < rs->FieldCount(); ++i)
                row << rs->value(i).toString();
            out << row;
        }
        return out;
    };
    const QList<QStringList> before = rows();
    ASSERT_EQ(before.size(), 3);
    // Read after setCaptions, so the import knows the custom fields by the captions the export
    // writes as labels.
    const QList<UserImport::CustomField> custom = UserImport::CustomFields(ado());
    const QStringList importFields = UserImport::FieldNames(custom);
    // The export's labels that name an import field under another word.
    const QMap<QString, QString> sameField{{q("Last name"), q("Last Name")}, {q("User ID"), q("User Name")}};
    for (int type : {1, 3}) {
        const QString name = type == 1 ? q("round.csv") : q("round8.xls");
        {
            // The braces close the window before its file is read back and imported.
            frmExport w;
            w.loadTakerData(name, path(name), type);
            w.cmdSelectAll->click();
            finish(w, path(name));
        }
        const QList<QStringList> file = readBySuite(path(name), type);
        ASSERT_GE(file.size(), 2);
        // For each import field, the file column that feeds it; -1 leaves the field untied.
        QVector<int> tied(importFields.size(), -1);
        for (qsizetype c = 0; c < file[0].size(); ++c) {
            // A label without an entry in sameField stands for itself: User ID becomes User Name,
            // while City stays City. A label that matches no import field is passed over.
            const int field = int(importFields.indexOf(sameField.value(file[0][c], file[0][c])));
            if (field >= 0)
                tied[field] = int(c);
        }
        // Deleted after the file has been read, so the users compared below can come from the
        // import alone.
        sql(q("delete from takers where ta_usertype = 3"));
        // mid(1) drops the label row, which would otherwise be imported as a user.
        const UserImport::Outcome out = UserImport::WriteRecords(ado(), file.mid(1), tied, custom, UserImport::Options{});
        ASSERT_FALSE(out.failed()) << out.cause.toStdString();
        EXPECT_EQ(out.written.size(), 3) << type;
        // The second pass exports the users that the first one imported, so they have to survive
        // both formats in turn.
        EXPECT_EQ(rows(), before) << "type " << type;
    }
}

TEST_P(DataExports, QuestionsOfATestAndOfBankSubjectsWithRichTextAsPlainText)
{
    const int32_t cls = addClass(q("BIO101"));
    const int32_t test = addTest(q("Cells"), cls);
    // Section 2 is created before section 1, and question 2 is inserted before question 1 below,
    // so rows returned in order of insertion would fail.
    const int32_t second = addSection(test, 2);
    const int32_t first = addSection(test, 1);
    const int32_t topic = insert(q("topics"), {{q("topic_name"), q("Cell biology")}, {q("parent_topic"), 0}}, q("topic_id"));
    // Writes to either question table; a bank question gets test id 0. Type, points and the random
    // flag are fixed, which is why those columns repeat in the expected rows.
    auto question = [&](const QString& table, int32_t section, int number, const QString& text, const QVariant& answer, const QVariant& topicId,
                        const QVariant& notes) {
        insert(table, {{q("tst_id"), table == u"vl_questions" ? QVariant(test) : QVariant(0)}, {q("section_id"), section}, {q("q_number"), number},
                       {q("q_text"), text}, {q("q_type"), q("Multiple Choice")}, {q("q_points"), 2.5}, {q("q_answer1"), answer},
                       {q("topic_id"), topicId}, {q("q_notes"), notes}, {q("q_random"), true}});
    };
    // Rich text with a font table, bold and italics, of which the file must keep just the words:
    // Mitochondria, the powerhouse.
    const QString rich = q("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 {\\b Mitochondria}, the \\i powerhouse\\i0}");
    question(q("vl_questions"), second, 1, q("Last, by section"), q("plain answer"), QVariant(), QVariant());
    question(q("vl_questions"), first, 2, q("Second \"quoted\""), rich, topic, QString(300, u'n'));
    question(q("vl_questions"), first, 1, q("Первый, line\nbreak"), QVariant(), topic, q("short"));

    const QStringList chosen{q("Question Type"), q("Points"), q("Question Text"), q("Answer 1"), q("Random"), q("Subject"), q("Notes")};
    // Points appear as 2.5 and the flag as True, while a missing answer, subject or note becomes
    // an empty cell.
    const QList<QStringList> rows{chosen,
                                  {q("Multiple Choice"), q("2.5"), q("Первый, line\nbreak"), "", q("True"), q("Cell biology"), q("short")},
                                  {q("Multiple Choice"), q("2.5"), q("Second \"quoted\""), q("Mitochondria, the powerhouse"), q("True"),
                                   q("Cell biology"), QString(300, u'n')},
                                  {q("Multiple Choice"), q("2.5"), q("Last, by section"), q("plain answer"), q("True"), "", ""}};
    for (int type : {1, 3}) {
        const QString name = type == 1 ? q("test.csv") : q("test.xls");
        frmExport w;
        w.loadTestData(test, name, path(name), type);
        EXPECT_EQ(w.helpContextID(), 1814);
        ASSERT_EQ(w.lstFields->count(), 33);
        // Pins one position inside the list, so a field that slips in or out ahead of it is
        // noticed even if the total stays 33.
        EXPECT_EQ(w.lstFields->item(16)->text(), q("Answer 1 Score"));
        tick(w, chosen);
        finish(w, path(name));
        readBack(path(name), type, rows);
    }
    // One entry for each finished export of a test's questions.
    EXPECT_EQ(logs(122), 2);
    {
        // Excel 5.0: the Cyrillic text is refused first, in the first record.
        frmExport w;
        w.loadTestData(test, q("test5.xls"), path(q("test5.xls")), 2);
        tick(w, chosen);
        // Records are numbered from 1 without the label row, so the question in the first section
        // is Record 1.
        refused(w, q("Record 1, field \"Question Text\": a character"));
    }
    // Lengths: 300 characters are too many for Excel 5.0, 32,768 for Excel 8.0; the old file stays.
    sql(q("update vl_questions set q_text = 'First' where q_number = 1 and section_id = %1").arg(first));
    // An Excel type, the file to write, a note that is too long for that type, and the message
    // expected.
    struct Limit {
        int type;
        QString file;
        QString notes;
        QString says;
    };
    // The notes belong to question 2 of section 1, the second record written. 300 passes the Excel
    // 5.0 limit of 255, and 32768 is one more than Excel 8.0 allows.
    const Limit limits[] = {
        {2, q("test5.xls"), QString(300, u'n'), q("Record 2, field \"Notes\": 300 characters; an excel 5.0 cell holds 255")},
        {3, q("test.xls"), QString(32768, u'n'), q("Record 2, field \"Notes\": 32768 characters; an excel 8.0 cell holds 32767")},
    };
    // The most a cell holds goes through whole.
    sql(q("update vl_questions set q_notes = '%1' where q_number = 2").arg(QString(32767, u'm')));
    {
        frmExport w;
        w.loadTestData(test, q("long.xls"), path(q("long.xls")), 3);
        // With Notes alone ticked, the sheet has one column, which is the count given to the
        // LibreOffice reader.
        tick(w, {q("Notes")});
        finish(w, path(q("long.xls")));
        // (the suite's workbook reader takes texts of about 8,200 characters at most: see TheLongestTextsReadBackWhole)
        const QList<QStringList> back = readByLibreOffice(path(q("long.xls")), 3, 1);
        // (the last question has no notes: its row is empty, which a sheet does not keep as a record)
        ASSERT_EQ(back.size(), 3);
        EXPECT_EQ(back[1][0], q("short"));
        EXPECT_EQ(back[2][0], QString(32767, u'm'));
    }
    for (const Limit& l : limits) {
        sql(q("update vl_questions set q_notes = '%1' where q_number = 2").arg(l.notes));
        // test.xls exists from the loop above and brings up the overwrite question. test5.xls was
        // refused earlier, so there is nothing to ask about and it must still not hold anything
        // afterwards.
        const QByteArray before = fileBytes(path(l.file));
        frmExport w;
        w.loadTestData(test, l.file, path(l.file), l.type);
        tick(w, chosen);
        if (!before.isEmpty())
            prompts().answer(vb::vbYes, q("already exists"));
        refused(w, l.says);
        EXPECT_EQ(fileBytes(path(l.file)), before);
    }

    // A bank subject: its name in every row; the subject of questions without one gives empty cells.
    const int32_t generic = insert(q("topics"), {{q("topic_name"), q("GENERIC")}, {q("parent_topic"), 0}}, q("topic_id"));
    // Tells the export which subject stands for none, so its questions get an empty Subject cell
    // instead of the name GENERIC.
    Session().genericTopicID = generic;
    // Question 2 goes in before question 1 here too, and the expected rows have them by number.
    question(q("qb_questions"), 0, 2, q("Bank two"), rich, topic, QVariant());
    question(q("qb_questions"), 0, 1, q("Bank one"), QVariant(), topic, QVariant());
    question(q("qb_questions"), 0, 1, q("Loose"), QVariant(), generic, QVariant());
    const QStringList bankChosen{q("Question Text"), q("Answer 1"), q("Subject")};
    struct Bank {
        int32_t id;
        QString name;
        QList<QStringList> rows;
    };
    // The name handed to the window differs from the stored Cell biology, which shows that the
    // Subject column takes the name it was given. For the generic subject even the given name must
    // stay out of the cells.
    const Bank banks[] = {
        {topic, q("Cell's \"biology\""), {bankChosen, {q("Bank one"), "", q("Cell's \"biology\"")}, {q("Bank two"), q("Mitochondria, the powerhouse"), q("Cell's \"biology\"")}}},
        {generic, q("Questions without a subject"), {bankChosen, {q("Loose"), "", ""}}},
    };
    for (const Bank& b : banks) {
        // Excel 5.0 can join in here because these texts hold neither letters nor lengths that it
        // refuses.
        for (int type : {1, 2, 3}) {
            const QString name = QStringLiteral("bank%1_%2.%3").arg(b.id).arg(type).arg(type == 1 ? q("csv") : q("xls"));
            frmExport w;
            w.loadQBankData(b.id, b.name, name, path(name), type);
            tick(w, bankChosen);
            finish(w, path(name));
            readBack(path(name), type, b.rows);
        }
    }
}

TEST_P(DataExports, TestActivityEveryEnrolmentWithPercentAndResult)
{
    const int32_t bio = addClass(q("BIO101"), q("Biology, first year"));
    const int32_t chem = addClass(q("CHEM"));
    const int32_t cells = addTest(q("Cells"), bio, {{q("tst_desc"), q("Unit \"one\"")}});
    const int32_t atoms = addTest(q("Atoms"), bio);
    // Atoms now belongs to two classes, so an export limited to one class must leave out the
    // enrolment in the other.
    link(atoms, chem);
    const int32_t ann = addTaker(q("ann"), q("Adams"), q("Ann"));
    const int32_t bob = addTaker(q("bob"), q("Brown"), q("Bob"));
    const int32_t cyd = addTaker(q("cyd"), q("Chen"), q("陈"));
    // Writes the enrolment alone. Attempts are added separately, so a user can be enrolled without
    // having taken the test.
    auto enrol = [&](int32_t t, int32_t c, int32_t ta) {
        insert(q("takers_tests"), {{q("tst_id"), t}, {q("cl_id"), c}, {q("ta_id"), ta}});
    };
    for (int32_t ta : {ann, bob, cyd})
        enrol(cells, bio, ta);
    enrol(atoms, bio, ann);
    enrol(atoms, chem, bob);
    // Ann's attempts give 66.67 (2 of 3) and then 100 (3 of 3). Bob's 0 of 0 has no percent, and
    // his 1 of 8 in Atoms gives 12.5.
    addAttempt(cells, bio, ann, {{q("su_attempts"), 1}, {q("su_lastscore"), 2.0}, {q("su_q_bank_score"), 3.0}, {q("su_passed"), false},
                                 {q("su_test_center"), q("Room 1, east")}});
    addAttempt(cells, bio, ann, {{q("su_attempts"), 2}, {q("su_lastscore"), 3.0}, {q("su_q_bank_score"), 3.0}, {q("su_passed"), true}});
    addAttempt(cells, bio, bob, {{q("su_attempts"), 1}, {q("su_lastscore"), 0.0}, {q("su_q_bank_score"), 0.0}, {q("su_passed"), false}});
    addAttempt(atoms, chem, bob, {{q("su_attempts"), 1}, {q("su_lastscore"), 1.0}, {q("su_q_bank_score"), 8.0}, {q("su_passed"), true}});

    // One class, every test by name; Percent alone reads score and possible score but writes one column.
    {
        frmExport w;
        // The last two arguments are the class and the test; a test id of 0 takes in all tests of
        // the class.
        w.loadSummaryData(q("percent.csv"), path(q("percent.csv")), 1, bio, 0);
        ASSERT_GE(w.lstFields->count(), 28);
        EXPECT_EQ(w.lstFields->item(2)->text(), q("Class Name"));
        EXPECT_EQ(w.lstFields->item(3)->text(), q("Class Description"));
        tick(w, {q("Percent")});
        finish(w, path(q("percent.csv")));
        // Atoms: ann without an attempt; Cells: ann's second then first attempt, bob's 0 possible, cyd none.
        // (an empty value alone on its line is written "", which reads as a record)
        EXPECT_EQ(fileBytes(path(q("percent.csv"))), QByteArray("Percent\r\n\"\"\r\n100\r\n66.67\r\n\"\"\r\n\"\"\r\n"));
        // Five records under the label match five rows: one for Atoms and four for Cells. Blank
        // percents still count as records, so no enrolment disappears.
        EXPECT_EQ(readBySuite(path(q("percent.csv")), 1), (QList<QStringList>{{q("Percent")}, {""}, {q("100")}, {q("66.67")}, {""}, {""}}));
    }
    const QStringList chosen{q("Test Name"), q("Test Description"), q("Class Name"), q("Class Description"), q("Attempt #"), q("Score"),
                             q("Percent"), q("Test Center"), q("Result"), q("First Name"), q("User ID")};
    // Ann's later attempt comes before her first. Bob's attempt keeps its score of 0 but has no
    // percent, while Cyd, enrolled without an attempt, has blanks from the attempt number to the
    // result.
    const QList<QStringList> oneTest{chosen,
                                     {q("Cells"), q("Unit \"one\""), q("BIO101"), q("Biology, first year"), q("2"), q("3"), q("100"), "", q("Passed"), q("Ann"), q("ann")},
                                     {q("Cells"), q("Unit \"one\""), q("BIO101"), q("Biology, first year"), q("1"), q("2"), q("66.67"), q("Room 1, east"), q("Failed"), q("Ann"), q("ann")},
                                     {q("Cells"), q("Unit \"one\""), q("BIO101"), q("Biology, first year"), q("1"), q("0"), "", "", q("Failed"), q("Bob"), q("bob")},
                                     {q("Cells"), q("Unit \"one\""), q("BIO101"), q("Biology, first year"), "", "", "", "", "", q("陈"), q("cyd")}};
    for (int type : {1, 3}) {
        const QString name = type == 1 ? q("cells.csv") : q("cells.xls");
        frmExport w;
        w.loadSummaryData(name, path(name), type, bio, cells);
        tick(w, chosen);
        finish(w, path(name));
        readBack(path(name), type, oneTest);
    }
    // Every class the user sees (the administrator: all, by code), no log entry.
    {
        frmExport w;
        // A class id of 0 widens the export to all classes. First Name is not ticked, so the
        // Chinese name stays out of this Excel 5.0 file.
        w.loadSummaryData(q("all.xls"), path(q("all.xls")), 2, 0, 0);
        // Class Name is ticked first, yet the file puts Test Name first: the columns follow the
        // window's list and not the order of ticking.
        tick(w, {q("Class Name"), q("Test Name"), q("User ID"), q("Percent")});
        finish(w, path(q("all.xls")));
        readBack(path(q("all.xls")), 2,
                 {{q("Test Name"), q("Class Name"), q("Percent"), q("User ID")},
                  {q("Atoms"), q("BIO101"), "", q("ann")},
                  {q("Cells"), q("BIO101"), q("100"), q("ann")},
                  {q("Cells"), q("BIO101"), q("66.67"), q("ann")},
                  {q("Cells"), q("BIO101"), "", q("bob")},
                  {q("Cells"), q("BIO101"), "", q("cyd")},
                  {q("Atoms"), q("CHEM"), q("12.5"), q("bob")}});
    }
    // Neither of the log codes counted for users and questions is written by an activity export.
    EXPECT_EQ(logs(122) + logs(130), 0);
}

TEST_P(DataExports, FinishAsksBeforeTouchingAFileAndReportsWhatFailed)
{
    addTaker(q("ann"), q("Adams"), q("Ann"));
    const QString old = path(q("users.csv"));
    // A file with known contents, so that any early touch shows up.
    writeBytes(old, "old file\r\n");

    // No field ticked: the message before anything else, the old file untouched.
    frmExport w;
    w.loadTakerData(q("users.csv"), old, 1);
    prompts().answer(vb::vbOK, q("Choose one or more fields to export."));
    w.cmdFinish->click();
    // A single message proves that the overwrite question was not asked before the missing choice
    // was reported.
    EXPECT_EQ(prompts().shown().size(), 1);
    EXPECT_EQ(fileBytes(old), QByteArray("old file\r\n"));
    // Selecting all and then none must bring the window back to the state with nothing to export.
    w.cmdSelectAll->click();
    w.cmdDeselectAll->click();
    prompts().answer(vb::vbOK, q("Choose one or more fields to export."));
    w.cmdFinish->click();

    // The overwrite question: No leaves the file and the window; Yes replaces the file whole.
    tick(w, {q("User ID")});
    // Matches the full path in the question, so the user is asked about the very file that would
    // be replaced.
    prompts().answer(vb::vbNo, q("File \"") + old + q("\" already exists. Do you want to overwrite it?"));
    w.cmdFinish->click();
    EXPECT_NE(w.result(), QDialog::Accepted);
    EXPECT_EQ(fileBytes(old), QByteArray("old file\r\n"));
    // Queued ahead of the success message inside finish(), because the question appears first.
    prompts().answer(vb::vbYes, q("already exists"));
    finish(w, old);
    EXPECT_EQ(fileBytes(old), QByteArray("User ID\r\nann\r\n"));
    // The folder must hold exactly this one name, so anything written on the way to the final file
    // has to be gone.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList{q("users.csv")}) << "no temporary file left";

    // Two periods in a text file's name: the shorter name offered; No keeps the window.
    struct Offer {
        int answer;
        bool written;
    };
    // No runs first: Yes creates scores.txt, after which the check that it does not exist would
    // fail and the overwrite question would come up.
    for (const Offer& o : {Offer{vb::vbNo, false}, Offer{vb::vbYes, true}}) {
        frmExport v;
        v.loadTakerData(q("scores.2010.txt"), path(q("scores.2010.txt")), 1);
        tick(v, {q("Last name")});
        prompts().answer(o.answer, q("Sorry, but when exporting in text format, the file name cannot contain more than 1 period.\r\n\r\n"
                                     "Use file name \"scores.txt\" instead of \"scores.2010.txt\"?"));
        // After Yes the success message must name the shorter file, not the one the window was
        // loaded with.
        if (o.written)
            finish(v, path(q("scores.txt")));
        else
            v.cmdFinish->click();
        EXPECT_EQ(QFileInfo::exists(path(q("scores.txt"))), o.written);
        EXPECT_FALSE(QFileInfo::exists(path(q("scores.2010.txt"))));
    }
    // A workbook's name may hold periods.
    {
        frmExport v;
        // Type 3 is not bound by the rule on periods, so the success message is the single prompt
        // expected.
        v.loadTakerData(q("users.2010.xls"), path(q("users.2010.xls")), 3);
        tick(v, {q("Last name")});
        finish(v, path(q("users.2010.xls")));
    }

    // A folder that cannot be written: the error, no success message, the window stays.
    frmExport bad;
    // The folder named missing was not created, so opening the file for writing has to fail.
    bad.loadTakerData(q("users.csv"), path(q("missing/users.csv")), 1);
    tick(bad, {q("User ID")});
    refused(bad, q("cannot be written"));
    EXPECT_EQ(prompts().shown().last().text.count(q("successfully")), 0);
}

TEST_P(DataExports, TheRegisteredWindowsOpenModallyFromTheMainWindowsEntries)
{
    addTaker(q("ann"), q("Adams"), q("Ann"));
    // Emptied first, so the entries checked below can come from registerWindows alone.
    ImportExport::windows() = {};
    frmExport::registerWindows();
    ASSERT_TRUE(ImportExport::windows().exportUsers && ImportExport::windows().exportTestQuestions && ImportExport::windows().exportBankQuestions
                && ImportExport::windows().exportActivity && ImportExport::windows().exportScores);
    const QString file = path(q("modal.csv"));
    bool driven = false;
    // Queued before the window opens, because the call below does not return until the modal
    // window closes; the timer fires inside that window's own event loop.
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<frmExport*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), q("Export"));
        EXPECT_FALSE(w->windowFlags() & Qt::WindowCloseButtonHint);
        // Set once the modal window has been found, so that the test fails if the entry returns
        // without opening one.
        driven = true;
        // Item 11, counted from 0, is User ID, as the label row of the file confirms.
        w->findChild<QListWidget*>(q("lstFields"))->item(11)->setCheckState(Qt::Checked);
        prompts().answer(vb::vbOK, q("Users exported successfully"));
        w->findChild<QPushButton*>(q("cmdFinish"))->click();
    });
    ImportExport::windows().exportUsers(q("modal.csv"), file, 1);
    EXPECT_TRUE(driven);
    EXPECT_EQ(fileBytes(file), QByteArray("User ID\r\nann\r\n"));
    // The entries are shared by the whole program, so they are cleared again for the tests that
    // follow.
    ImportExport::windows() = {};
}

TEST_P(DataExports, F1ShowsTheTopicOfTheExport)
{
    HelpRecorder help;
    // The recorder lives on this function's stack, so the service must be reset to null before the
    // function ends, or later help calls would reach a dead object.
    platform::SetHelpService(&help);
    AppHelp().CHMFile = vts::test::sourceDir() + q("/MainMenu/help/veltora.chm");
    struct Entry {
        // Wraps the load call, as the three loaders take different arguments but the F1 check is
        // the same.
        std::function<void(frmExport&)> load;
        int topic;
    };
    const Entry entries[] = {
        {[&](frmExport& w) { w.loadTakerData(q("u.csv"), path(q("u.csv")), 1); }, 1821},
        {[&](frmExport& w) { w.loadTestData(1, q("t.csv"), path(q("t.csv")), 1); }, 1814},
        {[&](frmExport& w) { w.loadQBankData(1, q("S"), q("b.csv"), path(q("b.csv")), 1); }, 1814},
    };
    for (const Entry& e : entries) {
        // Cleared for each window, so the count of 1 below refers to this key press alone.
        help.calls.clear();
        frmExport w;
        e.load(w);
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        // sendEvent delivers the key before it returns, so the recorded call can be checked at
        // once without showing the window.
        QApplication::sendEvent(&w, &f1);
        ASSERT_EQ(help.calls.size(), 1);
        EXPECT_EQ(help.calls[0].contextId, e.topic);
    }
    platform::SetHelpService(nullptr);
}

// Both windows as a user sees them; with VTS_SHOTS_DIR set the pictures are kept there.
TEST_P(DataExports, ThePicturesOfBothWindows)
{
    // One engine is enough here, since another would only draw the same windows again.
    if (GetParam() != DbEngine::SQLite)
        GTEST_SKIP() << "the pictures do not depend on the engine";
    setCaptions();
    const int32_t cls = addClass(q("BIO101"));
    const int32_t test = addTest(q("Cells, unit 1"), cls);
    // Without the variable the pictures go to the test's own output folder.
    const QString dir = qEnvironmentVariable("VTS_SHOTS_DIR", out.path());
    // Events are processed after show() so that layout is settled before the picture is taken.
    // grab() counts device pixels, so the sizes agree at a pixel ratio of 1.
    auto shot = [&](QWidget& w, const QString& name) {
        w.show();
        QApplication::processEvents();
        const QImage img = w.grab().toImage();
        EXPECT_EQ(img.size(), w.size());
        EXPECT_TRUE(img.save(QDir(dir).filePath(name)));
    };
    frmExport w;
    w.loadTakerData(q("users.csv"), path(q("users.csv")), 1);
    tick(w, {q("First Name"), q("Last name"), q("User ID"), q("E-mail"), q("Favourite quote")});
    w.lstFields->setCurrentRow(3);
    shot(w, q("export_window.png"));
    frmExportScores s;
    // Class and test are set before Next, which leads on to the choice of fields.
    s.setClassID(cls);
    s.setTestID(test);
    s.cmdNext->click();
    for (const char* f : {"Raw Score", "Last Name"}) {
        // Clearing first means that Add is clicked with just this field selected, not with the
        // previous one as well.
        s.lstAllFields->clearSelection();
        s.lstAllFields->findItems(q(f), Qt::MatchExactly).first()->setSelected(true);
        s.cmdAdd->click();
    }
    shot(s, q("export_scores.png"));
}

INSTANTIATE_TEST_SUITE_P(Engines, DataExports, VTS_ALL_DB_ENGINES);

} // namespace
