// Test exchange files: export, import under new ids, renaming, reuse of classes,
// pictures and subjects, and the refusals, on every engine.
#include "tests/common/ExchangeFixture.h"

#include <QDirIterator>

namespace {

using namespace vts::test;

// Runs each test below against a database engine given as the test parameter. The helpers work on
// the fixture's main database and on the file t.mdb in its output folder, so a test has to export
// to that name before it calls expectImported.
class Exchange : public ExchangeDbTest {
protected:
    // Compares the names in C++ and not in the where clause, so the match is exact and does not
    // depend on how an engine treats upper and lower case. Returns 0 when no test has the name,
    // which callers read as not found.
    int32_t testNamed(const QString& name)
    {
        const auto r = rows(QStringLiteral("select tst_id, tst_name from tests"));
        for (const Row& t : r)
            if (t.at("tst_name").toString() == name)
                return t.at("tst_id").toInt();
        return 0;
    }
    // Imports t.mdb and checks the message and the resulting name. The answer is queued before the
    // import, because the message box comes up during that call. Without mustContain the usual
    // success text is expected. A failed ASSERT leaves this helper only; the calling test carries
    // on.
    void expectImported(const QString& name, const QString& mustContain = QString())
    {
        prompts().answer(vb::vbOK, mustContain.isEmpty() ? QStringLiteral("imported successfully") : mustContain);
        ASSERT_TRUE(importFrom(file(QStringLiteral("t.mdb")))) << prompts().lastText().toStdString();
        ASSERT_GT(testNamed(name), 0) << name.toStdString();
    }
};

TEST_P(Exchange, RoundTripKeepsEveryColumnUnderNewIds)
{
    buildSource();
    // The rows are read into memory before the export, since the source is deleted further down
    // and the imported rows are compared with these copies. Sections and questions are sorted by
    // their number, which keeps its value on import, so old and new rows pair up by index.
    const Row test = rows(QStringLiteral("select * from tests where tst_id = %1").arg(testId)).at(0);
    const auto sections = rows(QStringLiteral("select * from sections where tst_id = %1 order by section_num").arg(testId));
    const auto questions = rows(QStringLiteral("select * from vl_questions where tst_id = %1 order by q_number").arg(testId));
    const Row cls = rows(QStringLiteral("select * from classes where cl_id = %1").arg(classId)).at(0);
    // Messages share one table for several kinds of owner: type 1 goes with a test id and type 2
    // with a section id. Both columns are needed in the condition, as the same number can be a
    // test and a section.
    const auto testMsgs = rows(QStringLiteral("select * from message where msg_owner_type = 1 and owner_id = %1 order by msg_id").arg(testId));
    const auto secMsgs = rows(QStringLiteral("select * from message where msg_owner_type = 2 and owner_id = %1").arg(sectionIds[1]));

    CountingSink sink;
    ASSERT_TRUE(exportTo(file(QStringLiteral("t.mdb")), &sink));
    EXPECT_EQ(sink.starts, 1);
    EXPECT_EQ(sink.ends, 1);
    ASSERT_FALSE(sink.shown.isEmpty());
    EXPECT_EQ(sink.shown.last(), 100.0f);
    // Hidden files are listed as well, so a leftover working file with a leading dot would also
    // fail the check.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("t.mdb")})
        << "no temporary file is left";

    // The target holds none of it: remove the source's rows.
    for (const QString& s : {QStringLiteral("delete from vl_questions"), QStringLiteral("delete from sections"),
                             QStringLiteral("delete from message"), QStringLiteral("delete from tests_classes"),
                             QStringLiteral("delete from takers_tests"), QStringLiteral("delete from tests"),
                             QStringLiteral("delete from classes"), QStringLiteral("delete from topics where topic_id in (201, 202)")})
        sql(s);
    vldb->Database().RunSQL(QStringLiteral("delete from media"), 2);
    // The bytes of a media item are removed separately from its row. Left in place, they could
    // satisfy the byte comparison below even if the import had written none.
    modCache::DeleteMediaBlob(*vldb, cache, 101, 1);
    modCache::DeleteMediaBlob(*vldb, cache, 102, 3);

    CountingSink in;
    prompts().answer(vb::vbOK, QStringLiteral("The test has been imported successfully under "));
    ASSERT_TRUE(importFrom(file(QStringLiteral("t.mdb")), &in)) << prompts().lastText().toStdString();
    EXPECT_FALSE(prompts().lastText().contains(QStringLiteral("renamed")));
    EXPECT_EQ(in.starts, 1);
    EXPECT_EQ(in.ends, 1);
    EXPECT_EQ(in.newImages.size(), 2);

    const int32_t t2 = testNamed(QStringLiteral("Chemistry final"));
    ASSERT_GT(t2, 0);
    const Row nt = rows(QStringLiteral("select * from tests where tst_id = %1").arg(t2)).at(0);
    // The listed columns are the ones allowed to differ; every other column must match. The new
    // owner and the four links to other tests and classes are checked by themselves just below.
    expectSame(QStringLiteral("tests"), test, nt,
               {"tst_id", "tst_ta_id", "tst_prereqtest", "tst_prereqtestclass", "tst_surveytofollow", "tst_surveytofollowclass"});
    EXPECT_EQ(nt.at("tst_ta_id").toInt(), user);
    // These columns hold ids of tests and classes in the source database. The same numbers could
    // belong to unrelated rows in the target, so they arrive as 0.
    for (const char* c : {"tst_prereqtest", "tst_prereqtestclass", "tst_surveytofollow", "tst_surveytofollowclass"})
        EXPECT_EQ(nt.at(c).toInt(), 0) << c;
    EXPECT_TRUE(nt.at("tst_active_to").isNull()) << "a Null date stays Null";

    // Read without a condition: the table was emptied above, so exactly one row shows that the
    // class was added once.
    const auto ncls = rows(QStringLiteral("select * from classes"));
    ASSERT_EQ(ncls.size(), 1u);
    expectSame(QStringLiteral("classes"), cls, ncls[0], {"cl_id"});
    const int32_t c2 = ncls[0].at("cl_id").toInt();
    EXPECT_EQ(count(QStringLiteral("tests_classes"), QStringLiteral("tst_id = %1 and cl_id = %2").arg(t2).arg(c2)), 1);

    // New subjects and media, found by name; the questions and bank strings follow them.
    const int32_t atoms = field(QStringLiteral("topic_id"), QStringLiteral("topics"), QStringLiteral("topic_name = 'Atoms'")).toInt();
    const int32_t bonds = field(QStringLiteral("topic_id"), QStringLiteral("topics"), QStringLiteral("topic_name = 'Bonds'")).toInt();
    EXPECT_EQ(field(QStringLiteral("parent_topic"), QStringLiteral("topics"), QStringLiteral("topic_id = %1").arg(atoms)).toInt(), 0);
    std::map<int32_t, int32_t> mediaOf;
    for (const Row& m : rows(QStringLiteral("select * from media"), 2)) {
        // The new ids are not known beforehand, so the file name leads back to the old one:
        // atom.png was 101, and the other item counts as 102. The expected size follows from the
        // old id, for example 4101 for item 101.
        const int32_t old = m.at("media_filename").toString() == QLatin1String("atom.png") ? 101 : 102;
        mediaOf[old] = m.at("media_id").toInt();
        EXPECT_EQ(m.at("media_size").toInt(), 4000 + old);
        EXPECT_EQ(m.at("hier_id").toInt(), 0);
        EXPECT_EQ(m.at("media_desc").toString(), QStringLiteral("Desc of ") + m.at("media_filename").toString());
        EXPECT_EQ(mediaBytes(mediaOf[old], old == 101 ? 1 : 3), blob(old)) << "the bytes of item " << old;
    }
    // Two entries mean that both old ids were matched. Had the same picture come in twice, both
    // rows would fall on one key and the map would hold only one.
    ASSERT_EQ(mediaOf.size(), 2u) << "the feedback medium travels too";
    EXPECT_EQ(QList<int32_t>({mediaOf[101], mediaOf[102]}), in.newImages);

    const auto nsec = rows(QStringLiteral("select * from sections where tst_id = %1 order by section_num").arg(t2));
    ASSERT_EQ(nsec.size(), 2u);
    for (size_t s = 0; s < 2; ++s) {
        expectSame(QStringLiteral("sections"), sections[s], nsec[s], {"section_id", "tst_id", "ta_id", "section_bank"});
        EXPECT_EQ(nsec[s].at("ta_id").toInt(), user);
    }
    // The subject ids inside the bank string are exchanged for the new ones, and the other numbers
    // stay. With Atoms as 7 and Bonds as 8 the string reads "5,7,2,8,1". The second section's
    // "1,3" comes through as it is.
    EXPECT_EQ(nsec[0].at("section_bank").toString(), QStringLiteral("5,%1,2,%2,1").arg(atoms).arg(bonds));
    EXPECT_EQ(nsec[1].at("section_bank").toString(), QStringLiteral("1,3"));
    EXPECT_EQ(nt.at("tst_bank").toString(), QStringLiteral("5,201,1,202,1")) << "the test's own bank string stays";

    const auto nq = rows(QStringLiteral("select * from vl_questions where tst_id = %1 order by q_number").arg(t2));
    ASSERT_EQ(nq.size(), questions.size());
    // The expected links follow from the position of the question. Question index 3 lies in the
    // second section, shows picture 101, has no feedback medium and belongs to Bonds; index 5 has
    // no picture but does have the feedback medium. A link of 0 must stay 0 and not be looked up
    // as an id.
    for (size_t q = 0; q < nq.size(); ++q) {
        expectSame(QStringLiteral("vl_questions"), questions[q], nq[q],
                   {"q_id", "tst_id", "section_id", "pic_id", "fb_media_id", "topic_id"});
        EXPECT_EQ(nq[q].at("section_id").toInt(), nsec[q % 2].at("section_id").toInt());
        EXPECT_EQ(nq[q].at("pic_id").toInt(), q % 3 == 0 ? mediaOf[101] : 0);
        EXPECT_EQ(nq[q].at("fb_media_id").toInt(), q % 4 == 1 ? mediaOf[102] : 0);
        EXPECT_EQ(nq[q].at("topic_id").toInt(), q % 2 == 0 ? atoms : bonds);
        EXPECT_TRUE(nq[q].at("q_hint").isNull());
    }
    // Sorting by msg_id pairs the messages only if the import adds them in the order of the
    // source, so this also checks that their order is kept.
    const auto ntm = rows(QStringLiteral("select * from message where msg_owner_type = 1 and owner_id = %1 order by msg_id").arg(t2));
    ASSERT_EQ(ntm.size(), testMsgs.size());
    for (size_t m = 0; m < ntm.size(); ++m)
        expectSame(QStringLiteral("message"), testMsgs[m], ntm[m], {"msg_id", "owner_id"});
    // Looks under the new id of the second section, the counterpart of sectionIds[1] used for the
    // copy above.
    const auto nsm = rows(QStringLiteral("select * from message where msg_owner_type = 2 and owner_id = %1").arg(nsec[1].at("section_id").toInt()));
    ASSERT_EQ(nsm.size(), 1u);
    expectSame(QStringLiteral("message"), secMsgs[0], nsm[0], {"msg_id", "owner_id"});
}

// Here the source stays in the database, so each import meets its own original: the test name is
// taken, while class, pictures and subjects are already there. The test gets a new name, and the
// others are shared.
TEST_P(Exchange, SecondAndThirdImportAreRenamedAndReuseClassPicturesAndSubjects)
{
    buildSource();
    ASSERT_TRUE(exportTo(file(QStringLiteral("t.mdb"))));
    // Reads the whole file again on each call, so its content before and after the imports can be
    // compared. A file that cannot be opened gives an empty array.
    const auto fileBytes = [&] {
        QFile f(file(QStringLiteral("t.mdb")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray written = fileBytes();
    // The file was written while the item was used by three questions.
    const int hits = field(QStringLiteral("media_hitcount"), QStringLiteral("media"), QStringLiteral("media_id = 101")).toInt();
    expectImported(QStringLiteral("Chemistry final(1)"),
                   QStringLiteral("A test with that name already existed, so the imported test has been renamed to Chemistry final(1)."));
    expectImported(QStringLiteral("Chemistry final(2)"), QStringLiteral("renamed to Chemistry final(2)."));
    EXPECT_EQ(fileBytes(), written) << "the import reads the file only";
    EXPECT_EQ(count(QStringLiteral("classes"), QStringLiteral("1 = 1")), 1) << "the class of that code is reused";
    EXPECT_EQ(vldb->Count(QStringLiteral("media"), QStringLiteral("1 = 1"), 2), 2) << "same id, name and size: reused";
    // Each import brings three questions that show item 101 and adds three to the count of the
    // reused picture, so two imports add six.
    EXPECT_EQ(field(QStringLiteral("media_hitcount"), QStringLiteral("media"), QStringLiteral("media_id = 101")).toInt(), hits + 3 + 3);
    EXPECT_EQ(count(QStringLiteral("topics"), QStringLiteral("topic_id in (201, 202)")), 2);
    EXPECT_EQ(count(QStringLiteral("topics"), QStringLiteral("topic_name = 'Atoms'")), 1);
    const int32_t t3 = testNamed(QStringLiteral("Chemistry final(2)"));
    EXPECT_EQ(count(QStringLiteral("vl_questions"), QStringLiteral("tst_id = %1 and pic_id = 101").arg(t3)), 3);
    // One link from the source test and one from each of the two imports, all to the same class.
    EXPECT_EQ(count(QStringLiteral("tests_classes"), QStringLiteral("cl_id = %1").arg(classId)), 3);

    // A picture with the same id but another size is added under a new id.
    vldb->Database().RunSQL(QStringLiteral("update media set media_size = 1 where media_id = 102"), 2);
    // Item 102 now has size 1 in the database, while the file still carries its original size.
    // Matching on the id alone would have tied the new questions to a different item.
    expectImported(QStringLiteral("Chemistry final(3)"));
    const int32_t t4 = testNamed(QStringLiteral("Chemistry final(3)"));
    // Questions without a feedback medium hold 0, so the maximum picks out the id that was really
    // assigned.
    const int32_t fb = field(QStringLiteral("max(fb_media_id)"), QStringLiteral("vl_questions"), QStringLiteral("tst_id = %1").arg(t4)).toInt();
    EXPECT_NE(fb, 102);
    EXPECT_EQ(field(QStringLiteral("media_filename"), QStringLiteral("media"), QStringLiteral("media_id = %1").arg(fb)).toString(),
              QStringLiteral("bell.wav"));
    // The members of the class found by its code are enrolled; a class that enrols nobody gets no rows.
    sql(QStringLiteral("insert into takers_classes (ta_id, cl_id) values (%1, %2)").arg(user).arg(classId));
    // The enrolment row needs all three ids: the new test, the reused class and the member
    // inserted just above.
    expectImported(QStringLiteral("Chemistry final(4)"));
    EXPECT_EQ(count(QStringLiteral("takers_tests"), QStringLiteral("tst_id = %1 and cl_id = %2 and ta_id = %3")
                                                         .arg(testNamed(QStringLiteral("Chemistry final(4)"))).arg(classId).arg(user)),
              1);
    sql(QStringLiteral("update classes set cl_enrollment = %1 where cl_id = %2").arg(b(false)).arg(classId));
    expectImported(QStringLiteral("Chemistry final(5)"));
    // The member is still in takers_classes, so only the switched-off enrolment explains the zero.
    // The condition names the new test, which keeps the row from the import before out of the
    // count.
    EXPECT_EQ(count(QStringLiteral("takers_tests"), QStringLiteral("tst_id = %1").arg(testNamed(QStringLiteral("Chemistry final(5)")))), 0);
}

TEST_P(Exchange, LongNamesAreCutBeforeTheCounterAndStandaloneRefusesADuplicate)
{
    buildSource();
    const QString forty = QStringLiteral("A forty character test name for cutting");
    // The literal has 39 characters, and the "!" added next brings the name to 40.
    ASSERT_EQ(forty.size(), 39);
    const QString name40 = forty + u'!';
    sql(QStringLiteral("update tests set tst_name = '%1' where tst_id = %2").arg(name40).arg(testId));
    ASSERT_TRUE(exportTo(file(QStringLiteral("t.mdb"))));
    // The name is cut to 35 characters before the counter is added: 35 and the three of "(1)" make
    // 38. Appending to the full name would give 43.
    expectImported(name40.left(35) + QStringLiteral("(1)"));

    // Taken before the refused import and compared after it: a refusal must leave no partly
    // written rows behind.
    const QStringList before = snapshot();
    prompts().answer(vb::vbOK, QStringLiteral("You have already imported that Test. You cannot import it again."));
    // Calls the import directly to pass true for stand-alone. In this mode a name that already
    // exists is refused, where the normal import above renamed the test.
    EXPECT_FALSE(modVLTests::ImportTestFile(*vldb, cache, nullptr, file(QStringLiteral("t.mdb")), true, user));
    EXPECT_EQ(snapshot(), before);

    // Stand-alone with a new name: the standalone row names the source's test and class.
    sql(QStringLiteral("delete from tests where tst_name like 'A forty%'"));
    prompts().answer(vb::vbOK, QStringLiteral("imported successfully"));
    // The pattern in the delete above matches the source as well as the copy ending in "(1)",
    // since both begin with the same words. The name is free again, and the import keeps all 40
    // characters.
    ASSERT_TRUE(modVLTests::ImportTestFile(*vldb, cache, nullptr, file(QStringLiteral("t.mdb")), true, user));
    const auto sa = rows(QStringLiteral("select * from standalone"));
    ASSERT_EQ(sa.size(), 1u);
    // The row ties two databases together: tst_id and cl_id keep the numbers of the source, and
    // new_tst_id holds the number the test was given here.
    EXPECT_EQ(sa[0].at("tst_id").toInt(), testId);
    EXPECT_EQ(sa[0].at("cl_id").toInt(), classId);
    EXPECT_EQ(sa[0].at("tst_name").toString(), name40);
    EXPECT_EQ(sa[0].at("cl_name").toString(), QStringLiteral("CHEM-101"));
    EXPECT_EQ(sa[0].at("new_tst_id").toInt(), testNamed(name40));
}

// Every column of the file has the main schema's type and width; Null columns stay
// Null; media and subjects tables only when the test uses them.
TEST_P(Exchange, FileColumnsHaveTheSchemaTypesAndNullsStayNull)
{
    buildSource();
    ASSERT_TRUE(exportTo(file(QStringLiteral("t.mdb"))));
    // From here until the connection is closed, queries with a trailing 5 read the exported file
    // and not the main database. It is closed again before the same file is exported a second
    // time.
    vldb->Database().OpenCustomAccessConnection(file(QStringLiteral("t.mdb")));
    for (const QString& table : modDB2Access::ExchangeTables()) {
        // Builds the type text as the file should declare it: a column of size 40 gets "(40)"
        // after its type, and one without a size has the type alone.
        std::map<QString, QString> declared;
        for (const schema::ColumnDecl& c : schema::DeclaredColumns(table, 1))
            declared[c.name] = c.type + (c.size > 0 ? QStringLiteral("(%1)").arg(c.size) : QString());
        const auto info = rows(QStringLiteral("PRAGMA table_info(%1)").arg(table), 5);
        ASSERT_EQ(int(info.size()), modDB2Access::ExchangeColumns(table).size()) << table.toStdString();
        for (size_t i = 0; i < info.size(); ++i) {
            const QString name = info[i].at("name").toString();
            EXPECT_EQ(name, modDB2Access::ExchangeColumns(table).at(qsizetype(i)));
            // Looking up a name the schema does not declare yields an empty string, so an extra
            // column in the file fails here too.
            EXPECT_EQ(info[i].at("type").toString(), declared[name]) << table.toStdString() << "." << name.toStdString();
            // No column may be declared not null, otherwise the Null values checked below could
            // not be stored.
            EXPECT_EQ(info[i].at("notnull").toInt(), 0);
        }
    }
    const auto q = rows(QStringLiteral("select q_hint from vl_questions"), 5);
    ASSERT_FALSE(q.empty());
    EXPECT_TRUE(q[0].at("q_hint").isNull());
    EXPECT_TRUE(rows(QStringLiteral("select tst_active_to from tests"), 5).at(0).at("tst_active_to").isNull());
    const auto sa = rows(QStringLiteral("select * from standalone"), 5);
    ASSERT_EQ(sa.size(), 1u);
    EXPECT_EQ(sa[0].at("tst_id").toInt(), testId);
    EXPECT_EQ(sa[0].at("cl_name").toString(), QStringLiteral("CHEM-101"));
    EXPECT_EQ(rows(QStringLiteral("select ad_version from admin"), 5).at(0).at("ad_version").toString(), schema::CurrentVersion());
    // Both items have their bytes in the file, the picture and the feedback sound.
    EXPECT_EQ(rows(QStringLiteral("select id from mediabin order by id"), 5).size(), 2u);
    // Three questions of this test and two of another use item 101.
    vldb->Database().CloseCustomConnection();

    const int32_t other = addRow(QStringLiteral("tests"), QStringLiteral("tst_id"), {{"tst_name", QStringLiteral("Other")}});
    for (int i = 0; i < 2; ++i)
        addRow(QStringLiteral("vl_questions"), QStringLiteral("q_id"), {{"tst_id", other}, {"pic_id", 101}, {"section_id", 0}});
    ASSERT_TRUE(exportTo(file(QStringLiteral("t.mdb"))));
    vldb->Database().OpenCustomAccessConnection(file(QStringLiteral("t.mdb")));
    // The hit count in the file covers the whole source database and not just the exported test:
    // three questions here and two of the other test make 5.
    EXPECT_EQ(rows(QStringLiteral("select media_hitcount from media where media_id = 101"), 5).at(0).at("media_hitcount").toInt(), 5);
    vldb->Database().CloseCustomConnection();

    // A class the test is not linked to: no tests_classes row, still the class and the standalone row.
    const int32_t lone = addRow(QStringLiteral("classes"), QStringLiteral("cl_id"), {{"cl_code", QStringLiteral("LONE")}});
    // Passes a class the test does not belong to. The export still succeeds and writes that class,
    // and only the link row is left out.
    ASSERT_TRUE(modVLTests::ExportTestFile(*vldb, cache, file(QStringLiteral("lone.mdb")), testId, lone, nullptr));
    vldb->Database().OpenCustomAccessConnection(file(QStringLiteral("lone.mdb")));
    EXPECT_TRUE(rows(QStringLiteral("select * from tests_classes"), 5).empty());
    EXPECT_EQ(rows(QStringLiteral("select cl_code from classes"), 5).at(0).at("cl_code").toString(), QStringLiteral("LONE"));
    EXPECT_EQ(rows(QStringLiteral("select cl_id, cl_name from standalone"), 5).at(0).at("cl_name").toString(), QStringLiteral("LONE"));
    vldb->Database().CloseCustomConnection();

    // A test without pictures and subjects: no media or topics table, an empty mediabin.
    sql(QStringLiteral("update vl_questions set pic_id = 0, fb_media_id = 0, topic_id = 0 where tst_id = %1").arg(testId));
    ASSERT_TRUE(exportTo(file(QStringLiteral("plain.mdb"))));
    vldb->Database().OpenCustomAccessConnection(file(QStringLiteral("plain.mdb")));
    // Lists the tables that really exist in the file, sorted by name so that the order is fixed
    // for the comparison. The mediabin table is created even with nothing to hold, while media and
    // topics are left out.
    const auto names = rows(QStringLiteral("select name from sqlite_master where type = 'table' order by name"), 5);
    QStringList got;
    for (const Row& r : names)
        got << r.at("name").toString();
    EXPECT_EQ(got, QStringList({"admin", "classes", "mediabin", "message", "sections", "standalone", "tests", "tests_classes", "vl_questions"}));
    EXPECT_TRUE(rows(QStringLiteral("select * from mediabin"), 5).empty());
    vldb->Database().CloseCustomConnection();
}

TEST_P(Exchange, ProgressRisesAndAnUnknownTableIsReported)
{
    buildSource();
    CountingSink sink;
    ASSERT_TRUE(exportTo(file(QStringLiteral("t.mdb")), &sink));
    // Compares each value with the one before it, so the loop starts at 1. Equal neighbours are
    // allowed; only a step backwards fails.
    for (qsizetype i = 1; i < sink.shown.size(); ++i)
        EXPECT_LE(sink.shown[i - 1], sink.shown[i]) << i;
    CountingSink in;
    prompts().answer(vb::vbOK, QStringLiteral("imported successfully"));
    ASSERT_TRUE(importFrom(file(QStringLiteral("t.mdb")), &in));
    for (qsizetype i = 1; i < in.shown.size(); ++i)
        EXPECT_LE(in.shown[i - 1], in.shown[i]) << i;
    EXPECT_EQ(in.shown.last(), 100.0f);

    modDB2Access::CreateAccessFile(file(QStringLiteral("x.mdb")));
    platform::db::Connection conn;
    conn.setShareDataFolder(false);
    conn.Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + file(QStringLiteral("x.mdb")) + u';');
    // One answer is queued for the two calls below. The unknown table is reported in a message box
    // and does not raise, so the connection can still be used for topics, which is a known table
    // and should ask nothing.
    prompts().answer(vb::vbOK, QStringLiteral("Don't know how to export table summary"));
    modDB2Access::CreateExchangeTable(QStringLiteral("summary"), conn);
    modDB2Access::CreateExchangeTable(QStringLiteral("topics"), conn);
    conn.Close();
}

// Parameterised tests run only once they are given values: this repeats each test above for each
// engine in the list. A new TEST_P on the same class is picked up without a change here.
INSTANTIATE_TEST_SUITE_P(Engines, Exchange, VTS_ALL_DB_ENGINES);

} // namespace
