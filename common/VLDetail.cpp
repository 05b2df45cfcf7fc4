/*
 * Loads and stores one row of table detail, which is addressed by its question, attempt and
 * section numbers together. InitFromDB fills the whole object from the row or resets it through
 * clear(), so nothing of an earlier load survives either way. CommitToDB looks for the row with
 * the object's present keys and decides from the count whether to add or update.
 */
#include "common/VLDetail.h"
#include "common/VLDatabase.h"
#include "common/VLRecordRow.h"
#include "common/modVLCommon.h"
#include "platform/VB.h"

#include <cmath>

using namespace VLRecordRow;

// Assigning a default object gives each member its initial value from the class, so a new field
// needs no line here. The keys become 0 and IsValid() turns false.
void VLDetail::clear()
{
    *this = VLDetail();
}

// For example 12.1 gives 13 and 12.0 gives 12; ceil has already removed the fraction before CLng
// converts.
int32_t VLDetail::StoredTimeSpent(double t)
{
    // A fraction of a second counts as a whole one; a whole number stays as it is.
    return vb::CLng(std::ceil(t));
}

void VLDetail::InitFromDB(VLDatabase& vldb, int32_t summaryId, int32_t questionNumber, int32_t sectionId)
{
    RecordsetPtr rs = vldb.Database().RunSQLReturnRS(
        QStringLiteral("SELECT * from detail WHERE su_id = %1 AND de_id = %2 AND section_id = %3").arg(summaryId).arg(questionNumber).arg(sectionId),
        3, 1, 1);
    const long n = rs->RecordCount();
    if (n > 1) {
        rs->Close();
        vb::Raise(vb::AppError(13), modVLCommon::GetErrorSource(),
                  QStringLiteral("Expected there to be only one detail with a summary ID of %1 and a question ID of %2").arg(summaryId).arg(questionNumber));
    }
    if (n == 0) {
        rs->Close();
        clear();
        return;
    }
    auto& r = *rs;
    q_num = number(r, "de_id");
    S_ID = number(r, "su_id");
    percent = real(r, "de_percent");
    score = real(r, "de_score");
    Answer = text(r, "de_answerrtf");
    Notes = text(r, "de_notesrtf");
    AnswerOrder = text(r, "de_answer_order");
    TextSupplement = text(r, "de_text_supplement");
    TimeSpent = real(r, "de_timespent");
    TimesAnswered = number(r, "de_timesanswered");
    PresentationOrder = number(r, "de_question_order");
    BookMark = flag(r, "de_bookmark");
    section_id = number(r, "section_id");
    feedback = text(r, "de_feedbackrtf");
    rs->Close();
}

void VLDetail::CommitToDB(VLDatabase& vldb)
{
    CDAC_ADO& db = vldb.Database();
    RecordsetPtr rs = db.RunSQLReturnRS(
        QStringLiteral("SELECT * FROM detail WHERE de_id = %1 AND su_id = %2 and section_id = %3").arg(q_num).arg(S_ID).arg(section_id), 1, 3, 1);
    // Question and attempt are written on insert only; the section follows below with the other
    // columns. TimeSpent in memory keeps its fraction, so 12.1 reads back as 13.
    if (rs->RecordCount() == 0) {
        rs->AddNew();
        rs->Fields(QStringLiteral("de_id")) = q_num;
        rs->Fields(QStringLiteral("su_id")) = S_ID;
    }
    auto set = [&](const char* column, const QVariant& v) { rs->Fields(QString::fromLatin1(column)) = v; };
    set("de_percent", percent);
    set("de_score", score);
    set("de_answerrtf", Answer);
    set("de_notesrtf", Notes);
    set("de_answer_order", AnswerOrder);
    set("de_text_supplement", TextSupplement);
    set("de_timespent", StoredTimeSpent(TimeSpent));
    set("de_timesanswered", TimesAnswered);
    set("de_question_order", PresentationOrder);
    set("de_bookmark", BookMark);
    set("section_id", section_id);
    set("de_feedbackrtf", feedback);
    rs->Update();
    rs->Close();
}
