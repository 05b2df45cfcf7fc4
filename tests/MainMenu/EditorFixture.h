/*
 * Puts a test into the state of a program in which the administrator has the editor open: SetUp
 * writes the registry values, starts the session, loads and locks the user, then builds the model
 * on the session's database. The session, the current user and class and the editor state are
 * shared by the whole process, so TearDown resets them for the next test. The helpers insert rows
 * with plain SQL and look up the new ids, so they need the session that SetUp started. What the
 * model asks of its window arrives in the seams, where a test can answer it.
 */
#pragma once
// A suite database with a session of the administrator, the editor model and
// seams that record what the editor told its window.
#include "MainMenu/CSession.h"
#include "MainMenu/EditorState.h"
#include "MainMenu/Module1.h"
#include "MainMenu/VTSVL_VLModel.h"
#include "common/CDAC_ADO.h"
#include "common/CDAC_ADO_Params.h"
#include "common/VLDatabase.h"
#include "common/VLLock.h"
#include "common/modRegistry.h"
#include "platform/Prompt.h"
#include "platform/db/Recordset.h"
#include "tests/support/SuiteDbFixture.h"
#include "tests/support/TestEnv.h"

#include <functional>
#include <memory>

namespace vts::test {

// Stands in for the window side of the editor. A test sets onChoose to play the user's part in a
// dialog; without it the base class's behaviour applies.
class RecordingSeams : public EditorSeams {
public:
    void chooseDialog(const QString& action) override
    {
        // Recorded before the handler runs, so the action is already listed while onChoose
        // executes and the list keeps the order of the requests, nested ones included.
        actions << action;
        if (onChoose)
            onChoose(action);
        else
            EditorSeams::chooseDialog(action);
    }
    std::function<void(const QString&)> onChoose;
    QStringList actions;
};

class EditorDbTest : public SuiteDbTest {
protected:
    void SetUp() override
    {
        SuiteDbTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so each
        // derived SetUp has to check for it before using the database.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The registry values and the parameters must be in place before StartUp, which opens the
        // session from them.
        fillParams(params);
        modRegistry::CreateKey(modRegistry::SuiteKey(), modRegistry::Hive::LocalMachine);
        modRegistry::SetHKLMValue(modRegistry::SuiteKey(), QStringLiteral("myPath"), programFolder(), modRegistry::REG_SZ);
        if (!dataFolder().isEmpty())
            modRegistry::SetHKLMValue(modRegistry::SuiteKey(), QStringLiteral("path"), dataFolder(), modRegistry::REG_SZ);
        // The session gets a pointer to the fixture's member, so params must live until
        // ReleaseSession in TearDown.
        Session().params = &params;
        ASSERT_TRUE(Session().StartUp());
        ResetEditorState();
        // The id is looked up, not assumed, and is later used as the owner of the tests and
        // sections that the helpers insert.
        uid = vldb().SelectSingletonField(QStringLiteral("ta_id"), QStringLiteral("takers"), QStringLiteral("ta_username = 'admin'"))
                  .toInt();
        CurrentUser().InitFromDB(vldb(), uid);
        ASSERT_TRUE(Session().curLock()->LockUser(uid));
        model = std::make_unique<VTSVL_VLModel>(vldb(), seams);
    }
    void TearDown() override
    {
        // The model goes first, while the session's database it was built on still exists.
        // TearDown also runs after a skipped or failed SetUp, when model is still null; reset()
        // allows that.
        model.reset();
        ResetEditorState();
        CurrentUser().Reset();
        CurrentClass().Reset();
        ReleaseSession();
        SuiteDbTest::TearDown();
    }

    // The program folder the session starts in (its "tmp" holds the media cache).
    virtual QString programFolder() { return sourceDir() + QStringLiteral("/MainMenu"); }
    // The data folder (its "media" holds the media files when the database keeps no blobs); empty: as set up.
    virtual QString dataFolder() { return QString(); }
    VLDatabase& vldb() { return *Session().vldb(); }
    CDAC_ADO& db() { return vldb().Database(); }
    void exec(const QString& sql) { vldb().ExecuteSQL(sql); }
    QString yes() { return db().EscapeBoolDB(true, true); }
    QString no() { return db().EscapeBoolDB(false, true); }
    int32_t idOf(const QString& column, const QString& table, const QString& where)
    {
        return vldb().SelectSingletonField(column, table, where).toInt();
    }
    QVariant scalar(const QString& sql, int dbType = 1)
    {
        RecordsetPtr rs = db().RunSQLReturnRS(sql, 0, 1, dbType);
        // No row gives an invalid QVariant. count() turns that, like a Null value, into 0, so it
        // cannot tell the two from a real zero.
        const QVariant v = rs->Eof() ? QVariant() : rs->value(0);
        rs->Close();
        return v;
    }
    int count(const QString& sql, int dbType = 1) { return scalar(sql, dbType).toInt(); }

    // The code is placed in the SQL unescaped and the id is found by it, so it must hold no single
    // quote and be unique among the classes. The same goes for the names given to addTest and
    // addMedia.
    int32_t addClass(const QString& code)
    {
        exec(QStringLiteral("insert into classes (cl_code) values ('%1')").arg(code));
        return idOf(QStringLiteral("cl_id"), QStringLiteral("classes"), QStringLiteral("cl_code = '%1'").arg(code));
    }
    int32_t addTest(const QString& name, int32_t classId, int type = 0)
    {
        // One fixed moment serves as the created, modified, from and to dates, so the rows do not
        // depend on the day of the run.
        const QString d = db().EscapeDateDB(QDateTime(QDate(2020, 1, 1), QTime(8, 0)));
        exec(QStringLiteral("insert into tests (tst_name, tst_testtype, tst_ta_id, tst_def_score, tst_active, tst_created, "
                            "tst_modified, tst_active_from, tst_active_to) values ('%1', %2, %3, 1, %4, %5, %5, %5, %5)")
                 .arg(name)
                 .arg(type)
                 .arg(uid)
                 .arg(no(), d));
        const int32_t id = idOf(QStringLiteral("tst_id"), QStringLiteral("tests"), QStringLiteral("tst_name = '%1'").arg(name));
        exec(QStringLiteral("insert into tests_classes (tst_id, cl_id) values (%1, %2)").arg(id).arg(classId));
        return id;
    }
    int32_t addSection(int32_t testId, int num, const QString& name)
    {
        exec(QStringLiteral("insert into sections (tst_id, section_num, section_name, ta_id) values (%1, %2, %3, %4)")
                 .arg(testId)
                 .arg(num)
                 .arg(name.isEmpty() ? QStringLiteral("NULL") : u'\'' + name + u'\'')
                 .arg(uid));
        // The name may be Null or repeated, so it cannot identify the row; the highest id of the
        // test is taken as the one just inserted.
        return idOf(QStringLiteral("max(section_id)"), QStringLiteral("sections"), QStringLiteral("tst_id = %1").arg(testId));
    }
    int32_t addMedia(const QString& desc, int hits = 5)
    {
        exec(QStringLiteral("insert into media (media_desc, media_hitcount, media_type) values ('%1', %2, 1)").arg(desc).arg(hits));
        return idOf(QStringLiteral("media_id"), QStringLiteral("media"), QStringLiteral("media_desc = '%1'").arg(desc));
    }
    int hits(int32_t mediaId)
    {
        return count(QStringLiteral("select media_hitcount from media where media_id = %1").arg(mediaId), 2);
    }
    // A question row with every column filled; extra columns as "name=value" SQL literals.
    void addQuestion(int32_t testId, int32_t sectionId, int number, const QString& type, const QString& correct, int answers,
                     const QString& extraCols = QString(), const QString& extraVals = QString())
    {
        QString cols = QStringLiteral("tst_id, section_id, q_number, q_type, q_text, q_textrtf, q_points, q_correct, "
                                      "q_numberofanswers, q_random, q_partial, q_spec_ans_score, q_count_omit_inc, "
                                      "q_inc_points, q_referencetext, q_feedback, fb_label, fb_url, q_notes, media_opts");
        // The arguments fill the lowest markers left: three single calls take %1 to %3, type and
        // correct %4 and %5, answers %6, yes and no %7 and %8, the RTF text %9. A marker may
        // repeat, so number 2 of type X gives 'Question 2 of X' and 'ref 2'. New values must keep
        // this order.
        QString vals = QStringLiteral("%1, %2, %3, '%4', 'Question %3 of %4', '%9', 2.5, '%5', %6, "
                                      "%7, %8, %8, %7, -0.5, 'ref %3', 'feedback %3', 'label', 'https://example.org/%3', "
                                      "'notes %3', 'opts'")
                           .arg(testId)
                           .arg(sectionId)
                           .arg(number)
                           .arg(type, correct)
                           .arg(answers)
                           .arg(yes(), no())
                           .arg(db().EscapeSQL(QStringLiteral("{\\rtf1\\ansi Question %1}").arg(number)));
        // Odd answers are stored as RTF and even ones as plain text, so both forms occur from two
        // answers on. Answer a is worth a points: with three answers the points are 1, 2 and 3.
        for (int a = 1; a <= answers; ++a) {
            cols += QStringLiteral(", q_answer%1, q_ans%1_points").arg(a);
            vals += QStringLiteral(", '%1', %2")
                        .arg(db().EscapeSQL(a % 2 ? QStringLiteral("{\\rtf1\\ansi Answer %1}").arg(a) : QStringLiteral("Answer %1").arg(a)))
                        .arg(a);
        }
        // Both lists must name the same number of columns and values, and no column that is
        // already filled above.
        if (!extraCols.isEmpty()) {
            cols += QStringLiteral(", ") + extraCols;
            vals += QStringLiteral(", ") + extraVals;
        }
        exec(QStringLiteral("insert into vl_questions (%1) values (%2)").arg(cols, vals));
    }

    CDAC_ADO_Params params;
    RecordingSeams seams;
    std::unique_ptr<VTSVL_VLModel> model;
    int32_t uid = 0;
};

// The editor on a new blank test: the dialogs' tests work on its current section.
class BlankEditorTest : public EditorDbTest {
protected:
    void SetUp() override
    {
        EditorDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(model->newBlankTest(0));
    }
    // Asks the model on each call and keeps no reference, so use it only after SetUp has created
    // the blank test.
    platform::GridModel& g() { return *model->sectionGrid(-1); }
};

} // namespace vts::test
