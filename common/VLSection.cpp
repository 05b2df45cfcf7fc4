#include "common/VLSection.h"
#include "common/VLDatabase.h"
#include "common/VLRecordRow.h"
#include "common/modVLTests.h"
#include "platform/VB.h"

using namespace VLRecordRow;

void VLSection::Reset()
{
    ID = Num = TestID = CreatorID = 0;
    Name.clear();
    total = 0;
    IsTimed = false;
    TimeLimit = 0;
    BankMethod.clear();
    PassFailPercent = 0;
    IsRandom = IsStopWhenPass = IsStopWhenCorr = IsStopWhenInc = StopCountPartialAsIncorrect = IsLoopSkipped = false;
    StopWhenCorrNum = StopWhenIncNum = 0;
    TotQuestions = 0;
    percent = 0;
    TimeUsed = 0;
    TimeExpired = section_closed = false;
    pauseAt = vb::FromOADate(0);
    last_question = 1;
    m_messages.clear();
}

void VLSection::InitFromDB(VLDatabase& vldb, int32_t SectionID)
{
    RecordsetPtr rs = OpenForLoad(vldb.Database(), QStringLiteral("sections"), QStringLiteral("section_id"), SectionID);
    if (!rs) {
        Reset();
        return;
    }
    auto& r = *rs;
    ID = required(r, "section_id").toInt();
    Num = required(r, "section_num").toInt();
    TestID = required(r, "tst_id").toInt();
    CreatorID = number(r, "ta_id");
    // An unnamed section is stored with a Null name and must load again.
    Name = text(r, "section_name");
    total = real(r, "section_total");
    IsTimed = flag(r, "section_timed");
    TimeLimit = real(r, "section_timelimit");
    BankMethod = text(r, "section_bank");
    PassFailPercent = modVLTests::PercentColumn(r.value(QStringLiteral("pass_fail_percent")));
    IsRandom = flag(r, "section_random");
    IsStopWhenPass = flag(r, "stop_when_pass");
    IsStopWhenCorr = flag(r, "stop_when_corr");
    StopWhenCorrNum = number(r, "stop_when_corr_num");
    IsStopWhenInc = flag(r, "stop_when_inc");
    StopWhenIncNum = number(r, "stop_when_inc_num");
    StopCountPartialAsIncorrect = flag(r, "stop_partial_inc");
    IsLoopSkipped = text(r, "section_guiopts").startsWith(u'Y');
    rs->Close();
    m_messages.load(vldb, ID, 2);
}

void VLSection::CommitToDB(VLDatabase& vldb)
{
    CDAC_ADO& db = vldb.Database();
    RecordsetPtr rs = OpenForCommit(db, QStringLiteral("sections"), QStringLiteral("section_id"), ID, QStringLiteral("Section"));
    auto set = [&](const char* column, const QVariant& v) { rs->Fields(QString::fromLatin1(column)) = v; };
    set("section_num", Num);
    set("section_name", nullIfEmpty(Name));
    set("tst_id", TestID);
    set("ta_id", CreatorID);
    set("section_total", total);
    set("section_timed", IsTimed);
    set("section_random", IsRandom);
    set("section_timelimit", TimeLimit);
    set("section_bank", nullIfEmpty(BankMethod));
    set("pass_fail_percent", vb::CStr(PassFailPercent));
    set("stop_when_pass", IsStopWhenPass);
    set("stop_when_corr", IsStopWhenCorr);
    set("stop_when_corr_num", StopWhenCorrNum);
    set("stop_when_inc", IsStopWhenInc);
    set("stop_when_inc_num", StopWhenIncNum);
    set("stop_partial_inc", StopCountPartialAsIncorrect);
    set("section_guiopts", IsLoopSkipped ? QStringLiteral("Y") : QStringLiteral("N"));
    StoreCommitted(db, *rs, QStringLiteral("sections"), QStringLiteral("section_id"), ID);
    m_messages.commit(vldb, ID);
}

std::unique_ptr<VLSection> VLSection::Clone() const
{
    auto s = std::make_unique<VLSection>();
    s->ID = ID;
    s->Num = Num;
    s->TestID = TestID;
    s->CreatorID = CreatorID;
    s->Name = Name;
    s->total = total;
    s->IsTimed = IsTimed;
    s->TimeLimit = TimeLimit;
    s->BankMethod = BankMethod;
    s->PassFailPercent = PassFailPercent;
    s->IsRandom = IsRandom;
    s->IsStopWhenPass = IsStopWhenPass;
    s->IsStopWhenCorr = IsStopWhenCorr;
    s->StopWhenCorrNum = StopWhenCorrNum;
    s->IsStopWhenInc = IsStopWhenInc;
    s->StopWhenIncNum = StopWhenIncNum;
    s->StopCountPartialAsIncorrect = StopCountPartialAsIncorrect;
    s->IsLoopSkipped = IsLoopSkipped;
    s->m_messages = m_messages.cloned();
    return s;
}
