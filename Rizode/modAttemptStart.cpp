/*
 * Loads the questions of a test attempt into memory and then writes the rows that open it.
 * LoadSectionQuestions goes section by section, picks a filter by the state of the last attempt,
 * turns the question rows into records and lays the recorded details over them. It reads
 * test.Attempts and test.ExitOK, so both must be set before the call. The sections, lists and
 * clearSections it produces are the input of StartAttemptRows, which totals the points, restarts
 * or adds the summary row and fills in section and detail rows in one transaction. Sections are
 * numbered from 1 in both.
 */
#include "Rizode/modAttemptStart.h"
#include "Rizode/AttemptQuestion.h"
#include "Rizode/modEligibility.h"
#include "Rizode/modShuffle.h"
#include "common/CDAC_ADO.h"
#include "common/VLDatabase.h"
#include "common/VLSection.h"
#include "common/VLTest.h"
#include "common/modVLCommon.h"
#include "common/parseQuestionFilter.h"
#include "platform/Prompt.h"
#include "platform/VB.h"
#include "platform/db/Recordset.h"

namespace rizode {

// The function-local static is built on the first call and lives until the program ends, so
// callers share one object and may keep the reference.
AttemptQuestionLists& AttemptLists()
{
    static AttemptQuestionLists lists;
    return lists;
}

QString LoadErrorMessage()
{
    return QStringLiteral("An error occurred while attempting to load the test Questions.\r\nYou may try to re-start this application, "
                          "and take this test again.");
}

namespace {

const QString kBankMessage = QStringLiteral("An error has occurred while processing the Test Question Bank. You will not be able to proceed.");

QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }
// Null and empty text count as False, so the record holds only the words True and False.
QString flagText(const QVariant& v)
{
    if (v.isNull() || v.toString().isEmpty())
        return QStringLiteral("False");
    return vb::CBool(v) ? QStringLiteral("True") : QStringLiteral("False");
}
// Null or empty gives the caller's default; other values pass through a double, so a column text
// of 2.50 becomes 2.5.
QString numberText(const QVariant& v, const QString& empty = QString())
{
    if (v.isNull() || v.toString().isEmpty())
        return empty;
    return vb::CStr(v.toDouble());
}

// Builds a fresh record: the bank's columns are copied as text, while the taker's side starts
// empty or at 0 with the status Not Answered. A question without a detail row keeps these starting
// values, because restore changes only the records it finds a row for.
AttemptQuestion recordFromRow(platform::db::Recordset& rs)
{
    AttemptQuestion q;
    auto col = [&rs](const char* name) { return rs.value(QString::fromLatin1(name)); };
    q.setField(AttemptQuestion::questionText, text(col("q_text")));
    q.setField(AttemptQuestion::points, numberText(col("q_points"), QStringLiteral("0")));
    q.setField(AttemptQuestion::status, QStringLiteral("Not Answered"));
    // The ten answer fields must follow each other in the field numbering: i = 3 fills answer1 + 3
    // from q_answer4. The loop over answerPoints1 below relies on the same thing.
    for (int i = 0; i < 10; ++i)
        q.setField(AttemptQuestion::answer1 + i, text(rs.value(QStringLiteral("q_answer%1").arg(i + 1))));
    q.setField(AttemptQuestion::correctAnswer, text(col("q_correct")));
    q.setField(AttemptQuestion::answerCount, numberText(col("q_numberofanswers"), QStringLiteral("0")));
    q.setField(AttemptQuestion::questionType, text(col("q_type")));
    q.setField(AttemptQuestion::randomFlag, flagText(col("q_random")));
    q.setField(AttemptQuestion::partialCredit, flagText(col("q_partial")));
    q.setField(AttemptQuestion::pictureId, numberText(col("pic_id"), QStringLiteral("0")));
    q.setField(AttemptQuestion::takerAnswer, QString());
    q.setField(AttemptQuestion::questionNumber, numberText(col("q_number"), QStringLiteral("0")));
    q.setField(AttemptQuestion::shuffleFlag, flagText(col("q_random")));
    q.setField(AttemptQuestion::answerOrder, QString());
    q.setField(AttemptQuestion::storedMarker, QStringLiteral("0"));
    q.setField(AttemptQuestion::fractionCorrect, QStringLiteral("0"));
    const QString rich = text(col("q_textrtf"));
    // Plain q_text stands in for missing rich text, so this field is empty only when both columns
    // are.
    q.setField(AttemptQuestion::questionRichText, rich.isEmpty() ? text(col("q_text")) : rich);
    q.setField(AttemptQuestion::referenceText, text(col("q_referencetext")));
    q.setField(AttemptQuestion::secondsSpent, QStringLiteral("0"));
    q.setField(AttemptQuestion::timesAnswered, QStringLiteral("0"));
    q.setField(AttemptQuestion::bookmark, QStringLiteral("False"));
    q.setField(AttemptQuestion::perAnswerScoring, flagText(col("q_spec_ans_score")));
    q.setField(AttemptQuestion::incorrectPoints, numberText(col("q_inc_points"), QStringLiteral("0")));
    q.setField(AttemptQuestion::countOmittedAsIncorrect, flagText(col("q_count_omit_inc")));
    for (int i = 0; i < 10; ++i)
        q.setField(AttemptQuestion::answerPoints1 + i, numberText(rs.value(QStringLiteral("q_ans%1_points").arg(i + 1)), QStringLiteral("0")));
    q.setField(AttemptQuestion::sectionId, numberText(col("section_id"), QStringLiteral("0")));
    q.setField(AttemptQuestion::takerComment, QString());
    q.setField(AttemptQuestion::mediaOptions, text(col("media_opts")));
    q.setField(AttemptQuestion::mediaLaunchCount, QStringLiteral("0"));
    return q;
}

// Lays the detail rows of attempt suID over the records of section s. Mode 0 brings back answer,
// credit and status; any other mode leaves the answer empty and the question open, but still takes
// over answer order, times, bookmark and comment. The section's list must be filled first, since
// records are changed here and none are added.
void restore(VLDatabase& vldb, AttemptQuestionLists& lists, int s, int32_t sectionId, int32_t suID, int mode)
{
    RecordsetPtr rs = vldb.Database().RunSQLReturnRS(
        QStringLiteral("SELECT * FROM detail WHERE section_id = %1 and su_id =%2").arg(sectionId).arg(suID), 0, 1, 1);
    for (; !rs->Eof(); rs->MoveNext()) {
        const double deId = rs->value(QStringLiteral("de_id")).toDouble();
        for (AttemptQuestion& q : lists.list(s)) {
            // de_id holds the question number within the section. A detail row whose question is
            // not in the list changes nothing.
            if (q.number(AttemptQuestion::questionNumber) != deId)
                continue;
            if (mode == 0) {
                q.setField(AttemptQuestion::takerAnswer, text(rs->value(QStringLiteral("de_answerrtf"))));
                q.setField(AttemptQuestion::fractionCorrect, numberText(rs->value(QStringLiteral("de_percent")), QStringLiteral("0")));
                const QString answer = q.field(AttemptQuestion::takerAnswer);
                // An answer equal to the default of its question type counts as no answer, so a
                // row saved before the taker chose anything comes back as Not Answered.
                const bool none = answer.isEmpty() || answer == modVLCommon::DefaultCorrectAnswer(q.field(AttemptQuestion::questionType));
                q.setField(AttemptQuestion::status, none ? QStringLiteral("Not Answered") : QStringLiteral("Answered"));
            } else {
                q.setField(AttemptQuestion::status, QStringLiteral("Not Answered"));
            }
            q.setField(AttemptQuestion::answerOrder, text(rs->value(QStringLiteral("de_answer_order"))));
            q.setField(AttemptQuestion::storedMarker, QStringLiteral("1"));
            q.setField(AttemptQuestion::secondsSpent, numberText(rs->value(QStringLiteral("de_timespent")), QStringLiteral("0")));
            q.setField(AttemptQuestion::timesAnswered, numberText(rs->value(QStringLiteral("de_timesanswered")), QStringLiteral("0")));
            q.setField(AttemptQuestion::bookmark, flagText(rs->value(QStringLiteral("de_bookmark"))));
            q.setField(AttemptQuestion::takerComment, text(rs->value(QStringLiteral("de_feedbackrtf"))));
        }
    }
    rs->Close();
}

// An empty name or the word FALSE in any letter case means that the section has no draw.
bool noBank(const QString& bank) { return bank.isEmpty() || bank.compare(QStringLiteral("FALSE"), Qt::CaseInsensitive) == 0; }

} // namespace

// Stopped and Refused return at once, with sections and lists filled only as far as the loop got
// and totSections not set, so an attempt may be started only from a Loaded result.
LoadOutcome LoadSectionQuestions(VLDatabase& vldb, VLTest& test, int32_t suID, std::vector<VLSection>& sections,
                                 AttemptQuestionLists& lists, int16_t& totSections, const BankDraw& bankDraw)
{
    LoadOutcome out;
    CDAC_ADO& db = vldb.Database();
    test.hasEssays = false;
    const int32_t keptAttempts = test.Attempts;
    // An interrupted attempt is always continued, whatever the retake settings say. Attempts = 1
    // keeps a stored count of 0 from being taken for a first attempt in the loop below.
    // RetakeBeginning and MultipleScores are not put back afterwards, so StartAttemptRows adds no
    // second summary row while suID is set.
    if (!test.ExitOK) {
        test.Attempts = 1;
        test.RetakeBeginning = 0;
        test.MultipleScores = false;
    }
    // Only the retake of an ended attempt depends on the mode, so a first attempt passes here with
    // any value.
    if (test.Attempts != 0 && test.ExitOK && (test.RetakeBeginning < 0 || test.RetakeBeginning > 2)) {
        out.kind = LoadOutcome::Refused;
        out.message = LoadErrorMessage();
        out.icon = vb::vbCritical;
        return out;
    }
    // StartAttemptRows stores this text as su_q_bank when it adds a summary row.
    test.BankMethod = QStringLiteral(" order by section_num");
    RecordsetPtr secs = db.RunSQLReturnRS(QStringLiteral("select section_id from sections where tst_id = %1 order by section_num").arg(test.ID), 0, 1, 1);
    QList<int32_t> ids;
    for (; !secs->Eof(); secs->MoveNext())
        ids << secs->value(0).toInt();
    secs->Close();
    // Element 0 is a filler, so that section n sits at index n and matches the numbering of the
    // lists.
    sections.assign(1, VLSection());
    lists.clearAll();
    int n = 0;
    for (int32_t sectionId : ids) {
        ++n;
        sections.emplace_back();
        // This reference holds for the current pass only: the next emplace_back may move the
        // elements.
        VLSection& sec = sections.back();
        sec.InitFromDB(vldb, sectionId);
        lists.ensureSection(n);
        const QString S = QString::number(sectionId), T = QString::number(test.ID);
        // Without a bank method the filter is plain q_number order; with one, an empty or ? reply
        // makes the draw fail. The text is appended directly to the SQL, which is why the default
        // begins with a space.
        auto draw = [&](QString& filter) {
            filter.clear();
            if (!noBank(sec.BankMethod)) {
                filter = bankDraw(sec.BankMethod, test.ID, sectionId);
                if (filter.isEmpty() || filter == QStringLiteral("?"))
                    return false;
            }
            if (filter.isEmpty())
                filter = QStringLiteral(" ORDER BY q_number");
            return true;
        };
        // A stored filter is rebuilt from its integers; anything else stops the attempt.
        auto stored = [&](const QString& text, QString& filter) {
            const QuestionFilter f = parseQuestionFilter(text);
            if (f.kind == QuestionFilter::Invalid)
                return false;
            filter = f.kind == QuestionFilter::All ? QStringLiteral(" ORDER BY q_number") : f.sql();
            return true;
        };
        QString sql;
        int restoreMode = -1;
        // The questions come from one of three places. A first attempt draws them, an interrupted
        // one takes those its detail rows name, and a retake goes by RetakeBeginning: 2 draws
        // again, 0 and 1 reuse the stored filter.
        if (test.Attempts == 0) {
            QString filter;
            if (!draw(filter)) {
                out.kind = LoadOutcome::Stopped;
                return out;
            }
            sec.LastBank = filter;
            sql = QStringLiteral("SELECT vl_questions.* FROM vl_questions WHERE section_id = ") + S + QStringLiteral(" and tst_id = ") + T + filter;
        } else if (!test.ExitOK) {
            sectionAttemptState(vldb, sectionId, suID, sec, test);
            // The join yields just the questions that have a detail row in this attempt, in their
            // recorded order, so the taker meets the same selection again even if the bank has
            // grown since.
            sql = QStringLiteral("select vl_questions.* from vl_questions, detail where vl_questions.q_number = detail.de_id and "
                                 "vl_questions.section_id = detail.section_id and vl_questions.tst_id = ")
                + T + QStringLiteral(" and detail.section_id = ") + S + QStringLiteral(" and detail.su_id = ") + QString::number(suID)
                + QStringLiteral(" order by de_question_order");
            restoreMode = 0;
        } else {
            // The state answers "" for a finished attempt; the filter it stored is in LastBank.
            sectionAttemptState(vldb, sectionId, suID, sec, test);
            const QString kept = sec.LastBank;
            QString filter;
            if (test.RetakeBeginning == 2) {
                if (!test.MultipleScores)
                    out.clearSections << sectionId;
                if (!draw(filter)) {
                    out.kind = LoadOutcome::Stopped;
                    return out;
                }
                // StartAttemptRows writes LastBank into a new section row, so it has to name the
                // selection that was really loaded.
                sec.LastBank = filter;
            } else {
                if (!stored(kept, filter)) {
                    out.kind = LoadOutcome::Refused;
                    out.message = kBankMessage;
                    out.icon = vb::vbCritical;
                    return out;
                }
                // The stored text as it was.
                sec.LastBank = kept.isEmpty() ? QStringLiteral(" ORDER BY q_number") : kept;
                if (test.RetakeBeginning == 1 && !test.MultipleScores)
                    out.clearSections << sectionId;
                // Mode 1 without MultipleScores: the rows go at the start, so nothing is restored.
                restoreMode = test.RetakeBeginning == 0 ? 0 : (test.MultipleScores ? 1 : -1);
            }
            sql = QStringLiteral("SELECT * FROM vl_questions WHERE section_id = ") + S + QStringLiteral(" and tst_id = ") + T + filter;
        }
        RecordsetPtr qs = db.RunSQLReturnRS(sql, 0, 1, 1);
        // One section without questions ends the whole load, even when the sections before it were
        // filled.
        if (qs->Eof()) {
            qs->Close();
            out.kind = LoadOutcome::Refused;
            out.message = QStringLiteral("There are no questions in this section. Contact your instructor, and report this message.");
            out.icon = vb::vbCritical;
            return out;
        }
        lists.clear(n);
        for (; !qs->Eof(); qs->MoveNext()) {
            AttemptQuestion& q = lists.add(n, recordFromRow(*qs));
            if (q.field(AttemptQuestion::questionType) == QStringLiteral("Essay"))
                test.hasEssays = true;
        }
        qs->Close();
        sec.TotQuestions = lists.count(n);
        if (restoreMode >= 0)
            restore(vldb, lists, n, sectionId, suID, restoreMode);
    }
    totSections = int16_t(n);
    // This has to wait for the end of the loop, because each pass tests Attempts == 0.
    if (!test.ExitOK)
        test.Attempts = keptAttempts;
    // Runs after restore, when any recorded de_answer_order is already on the records, and covers
    // all n sections in one call.
    shuffleAnswers(lists, n);
    return out;
}

// The summary row has three cases. An ended attempt without MultipleScores has its row restarted,
// a first attempt or one with MultipleScores gets a new row, and an interrupted attempt matches
// neither branch and keeps its row untouched. Missing section rows are added afterwards in each
// case.
void StartAttemptRows(VLDatabase& vldb, VLTest& test, std::vector<VLSection>& sections, AttemptQuestionLists& lists,
                      StartState& st, int16_t startSection, const std::function<void(int section)>& saveDetails)
{
    CDAC_ADO& db = vldb.Database();
    float bank = 0;
    for (int s = 1; s <= st.totSections; ++s) {
        float sum = 0;
        for (const AttemptQuestion& q : lists.list(s))
            sum += float(q.number(AttemptQuestion::points));
        bank += sum;
    }
    test.bankScore = bank;
    const bool writes = st.takeOption != 1;
    if (!writes)
        st.suID = 1;
    const QDateTime now = vb::Now();
    // Stays null when nothing is written. Otherwise an exception leaves the function before the
    // commit at its end, and the guard's destruction undoes the rows written so far.
    std::unique_ptr<CDAC_ADO::TransactionGuard> txn;
    if (writes)
        txn = std::make_unique<CDAC_ADO::TransactionGuard>(db);
    bool made = false;
    // suID != 0 means there is a row to reuse, and ExitOK that its attempt has ended. The row
    // keeps its su_id and loses its end date, used time and finished flag.
    if (writes && st.questionsLoaded && !test.MultipleScores && st.suID != 0 && test.ExitOK) {
        RecordsetPtr rs = db.RunSQLReturnRS(
            QStringLiteral("select su_id, su_datestarted, su_timeused, su_finished, su_dateended from summary where su_id = %1").arg(st.suID), 1, 2, 1);
        if (!rs->Eof()) {
            rs->Fields(QStringLiteral("su_datestarted")) = now;
            rs->Fields(QStringLiteral("su_timeused")) = 0;
            rs->Fields(QStringLiteral("su_finished")) = false;
            rs->Fields(QStringLiteral("su_dateended")) = QVariant();
            rs->Update();
        }
        rs->Close();
        // The section rows start over as well; otherwise the restarted attempt would begin with
        // section time already spent.
        RecordsetPtr ss = db.RunSQLReturnRS(
            QStringLiteral("select su_id, section_id, su_s_datestarted, su_s_timeused from summary_section where su_id = %1").arg(st.suID), 1, 2, 1);
        for (; !ss->Eof(); ss->MoveNext()) {
            ss->Fields(QStringLiteral("su_s_datestarted")) = now;
            ss->Fields(QStringLiteral("su_s_timeused")) = 0;
            ss->Update();
        }
        ss->Close();
        // Only the sections listed by the load lose their details. In mode 0 the list is empty,
        // since the restored answers still belong to these rows.
        for (int32_t sectionId : st.clearSections)
            db.RunSQL(QStringLiteral("DELETE FROM detail WHERE section_id = %1 and su_id = %2").arg(sectionId).arg(st.suID));
    } else if (writes && st.questionsLoaded && (test.MultipleScores || st.suID == 0)) {
        RecordsetPtr rs = db.RunSQLReturnRS(QStringLiteral("select * from summary where 1=0"), 1, 2, 1);
        rs->AddNew();
        db.SetNextInsertID(*rs, QStringLiteral("summary"), QStringLiteral("su_id"));
        auto set = [&](const char* c, const QVariant& v) { rs->Fields(QString::fromLatin1(c)) = v; };
        set("tst_id", test.ID);
        set("ta_id", st.userTAID);
        set("cl_id", test.ClassID);
        set("su_attempts", test.Attempts);
        set("su_lastscore", 0);
        set("su_test_center", st.computerName);
        set("su_q_bank", test.BankMethod);
        set("su_q_bank_score", vb::Round(double(test.bankScore), 2));
        set("su_exit_ok", false);
        set("su_finished", false);
        set("su_datestarted", now);
        set("su_dateended", QVariant());
        set("su_timeused", 0);
        set("su_current_section", startSection);
        set("su_proctor_id", test.ProctorID);
        rs->Update();
        // The section rows and saveDetails below depend on this id, so it must be known before the
        // loop.
        st.suID = db.RetrieveLastInsertID(*rs, QStringLiteral("summary"), QStringLiteral("su_id"));
        rs->Close();
        made = true;
    }
    // currSection is moved along for the saveDetails calls, so that a callback reading the state
    // sees the section being saved; the caller's value returns after the loop.
    const int16_t kept = st.currSection;
    for (int s = 1; s <= st.totSections; ++s) {
        VLSection& sec = sections.at(size_t(s));
        // A resumed section is shuffled again only while it stands at question 1. With
        // last_question at 4 the order the taker has already seen must stay.
        if (st.questionsLoaded && (test.ExitOK || sec.last_question == 1)) {
            if (sec.IsRandom) {
                shuffleQuestions(lists, s);
                // Describes the shuffled selection as a filter. A new section row stores it in
                // su_s_q_bank, where a later retake in mode 0 or 1 reads it through
                // sectionAttemptState and parses it again.
                sec.LastBank = questionSubsetFilter(lists, s);
            }
            float sum = 0;
            for (const AttemptQuestion& q : lists.list(s))
                sum += float(q.number(AttemptQuestion::points));
            sec.LastBankScore = sum;
        }
        if (!writes)
            continue;
        RecordsetPtr has = db.RunSQLReturnRS(
            QStringLiteral("select 1 from summary_section where section_id = %1 and su_id = %2").arg(sec.ID).arg(st.suID), 0, 1, 1);
        // Eof has to be read before the recordset is closed.
        const bool exists = !has->Eof();
        has->Close();
        if (!exists || made) {
            RecordsetPtr rs = db.RunSQLReturnRS(QStringLiteral("select * from summary_section where 1=0"), 1, 2, 1);
            rs->AddNew();
            auto set = [&](const char* c, const QVariant& v) { rs->Fields(QString::fromLatin1(c)) = v; };
            set("su_id", st.suID);
            set("section_id", sec.ID);
            set("section_order", s);
            set("su_s_lastscore", 0);
            set("su_s_q_bank", sec.LastBank);
            set("su_s_q_bank_score", sec.LastBankScore);
            // Only the section the attempt opens with gets a start date and a current question.
            // The others leave su_s_current_question unset, which sectionAttemptState reads as
            // question 1.
            if (s == startSection) {
                set("su_s_datestarted", now);
                set("su_s_current_question", 1);
            }
            set("su_s_dateended", QVariant());
            set("su_s_timeused", 0);
            set("su_s_objective_score", 0);
            set("su_s_passed", sec.PassFailPercent <= 0);
            // A section with a PassFailPercent of 0 or less is stored as passed from the
            // beginning, as there is no mark to reach.
            rs->Update();
            rs->Close();
        }
        // A start at a later section saves no details here; from section 1 the details of every
        // section are saved, not just the first.
        if (startSection == 1) {
            st.currSection = int16_t(s);
            saveDetails(s);
        }
    }
    st.currSection = kept;
    // The single commit comes after the last section, so summary, section and detail rows appear
    // together or not at all.
    if (txn)
        txn->commit();
}

} // namespace rizode
