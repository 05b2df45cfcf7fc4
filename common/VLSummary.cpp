#include "common/VLSummary.h"
#include "common/VLDatabase.h"
#include "common/VLRecordRow.h"
#include "platform/VB.h"

using namespace VLRecordRow;

void VLSummary::Reset()
{
    TestID = TakerID = ClassID = ID = Attempts = SurveyID = 0;
    LastScore = QuestionBankScore = TimeUsed = ObjectiveScore = 0;
    TestCenter.clear();
    QuestionBank.clear();
    ExitOK = Finished = false;
    DateStarted = DateEnded = vb::FromOADate(0);
}

void VLSummary::InitFromDB(VLDatabase& vldb, int32_t id)
{
    RecordsetPtr rs = OpenForLoad(vldb.Database(), QStringLiteral("summary"), QStringLiteral("su_id"), id);
    if (!rs) {
        Reset();
        return;
    }
    auto& r = *rs;
    auto date = [&](const char* column) {
        const QVariant v = r.value(QString::fromLatin1(column));
        return v.isNull() ? vb::FromOADate(0) : v.toDateTime();
    };
    TestID = number(r, "tst_id");
    TakerID = number(r, "ta_id");
    ClassID = number(r, "cl_id");
    ID = number(r, "su_id");
    Attempts = number(r, "su_attempts");
    LastScore = real(r, "su_lastscore");
    TestCenter = text(r, "su_test_center");
    QuestionBank = text(r, "su_q_bank");
    QuestionBankScore = real(r, "su_q_bank_score");
    ExitOK = flag(r, "su_exit_ok");
    Finished = flag(r, "su_finished");
    DateStarted = date("su_datestarted");
    DateEnded = date("su_dateended");
    TimeUsed = real(r, "su_timeused");
    SurveyID = number(r, "su_survey");
    ObjectiveScore = real(r, "su_objective_score");
    rs->Close();
}

void VLSummary::CommitToDB(VLDatabase& vldb)
{
    CDAC_ADO& db = vldb.Database();
    RecordsetPtr rs = OpenForCommit(db, QStringLiteral("summary"), QStringLiteral("su_id"), ID, QStringLiteral("Summary"));
    auto set = [&](const char* column, const QVariant& v) { rs->Fields(QString::fromLatin1(column)) = v; };
    set("tst_id", TestID);
    set("ta_id", TakerID);
    set("cl_id", ClassID);
    set("su_attempts", Attempts);
    set("su_lastscore", LastScore);
    set("su_test_center", TestCenter);
    set("su_q_bank", QuestionBank);
    set("su_q_bank_score", QuestionBankScore);
    set("su_exit_ok", ExitOK);
    set("su_finished", Finished);
    set("su_datestarted", DateStarted);
    set("su_dateended", DateEnded);
    set("su_timeused", TimeUsed);
    set("su_survey", SurveyID);
    set("su_objective_score", ObjectiveScore);
    StoreCommitted(db, *rs, QStringLiteral("summary"), QStringLiteral("su_id"), ID);
}
