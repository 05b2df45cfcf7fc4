/*
 * Builds a printable test in a rich text box by pasting a template and replacing its bracketed
 * placeholders with database values. BuildDocument is the entry: LoadTemplate cuts the template
 * into nested blocks, and FillSection, FillQuestions, FillTopics and FillAnswers paste a copy of a
 * block per record at a temporary marker and fill it. m_mode steers the answers: 1 leaves room to
 * write, 2 marks the correct ones, 3 lists just those, 4 shows the taker's and 5 both. Points add
 * up along the way, so their placeholders are filled after the loops that sum them.
 */
#include "common/PrintEngine.h"
#include "common/VLDatabase.h"
#include "common/VLTest.h"
#include "common/modRTF.h"
#include "common/modRandom.h"
#include "common/modStringFuncs.h"
#include "common/parseQuestionFilter.h"
#include "platform/Prompt.h"
#include "platform/VB.h"
#include "platform/VLError.h"
#include "platform/db/Recordset.h"
#include "platform/rtf/RichTextModel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// Temporary markers that show where the next document, section, question, answer or topic copy is
// pasted. They share the box with the template text and are found by plain search, so a template
// must not contain them itself.
const QString kT = QStringLiteral("[T_TMP]");
const QString kS = QStringLiteral("[S_TMP]");
const QString kQ = QStringLiteral("[Q_TMP]");
const QString kA = QStringLiteral("[A_TMP]");
const QString kSubj = QStringLiteral("[SUBJ_TMP]");

// Exact, case-sensitive comparison with the type names as they are stored in q_type.
bool isType(const QString& type, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (type == QLatin1String(n))
            return true;
    return false;
}

bool hasColumn(platform::db::Recordset& rs, const QString& column) { return rs.indexOf(column) >= 0; }

// A column the query did not select reads as null, so the same fill code serves question sets with
// and without the de_ columns of an attempt.
QVariant valueOf(platform::db::Recordset& rs, const QString& column)
{
    return hasColumn(rs, column) ? rs.value(column) : QVariant();
}

// A field as text in the system's number form when it is a number.
QString numText(const QVariant& v, const QString& dflt)
{
    if (v.isNull())
        return dflt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    // Only real numbers are reformatted. A text field holding "007" also converts to a double, but
    // its type is QString, so it falls through and keeps its zeros.
    if (ok && v.typeId() != QMetaType::QString)
        return vb::CStr(d);
    return v.toString();
}

QString fieldText(platform::db::Recordset& rs, const QString& column, const QString& dflt = QString())
{
    return numText(valueOf(rs, column), dflt);
}

QString rounded(double x) { return vb::CStr(vb::Round(x, 2)); }

// Null and values that do not convert to a boolean both count as false.
bool isTrue(const QVariant& v)
{
    bool b = false;
    return !v.isNull() && vb::TryCBool(v, &b) && b;
}

QString formatDate(const QVariant& v, const QString& pattern)
{
    if (v.isNull())
        return QString();
    return vb::Format(v, pattern);
}

} // namespace

// The three scratch models must stay separate, because their users nest: JoinRich works in
// m_gAnswerTmp while the ReplacePlaceholder it calls works in m_tmp, and PlainText has m_plain to
// itself. takerBlanks gets its ten entries here since FillAnswers assigns them by index.
PrintEngine::PrintEngine(VLDatabase& db, rtf::RichTextModel& output)
    : m_db(db), m_box(output), m_tmp(std::make_unique<rtf::RichTextModel>()),
      m_gAnswerTmp(std::make_unique<rtf::RichTextModel>()), m_plain(std::make_unique<rtf::RichTextModel>())
{
    for (int i = 0; i < 10; ++i)
        takerBlanks.append(QString());
}

PrintEngine::~PrintEngine() = default;

// Keeps an own copy of the session. Until this has been called putPictureOnClipboard returns
// false, so no picture is inserted and a media link that resolves is replaced by its file name.
void PrintEngine::setCacheSession(const modCache::CacheSession& session)
{
    m_cache = std::make_unique<modCache::CacheSession>(session);
}

void PrintEngine::showError(const QString& text) { platform::MsgBox(text, vb::vbCritical); }

// ---- Box helpers --------------------------------------------------------------------

int PrintEngine::findMarker(const QString& marker, int hint)
{
    // The hint only shortens the search: when nothing follows it, the whole box is searched again
    // from the start. Callers rely on Find leaving the match selected.
    int at = m_box.Find(marker, std::max(hint, 0));
    if (at < 0 && hint > 0)
        at = m_box.Find(marker, 0);
    return at;
}

bool PrintEngine::lineBreakAt(int position) { return m_box.Text().mid(position, 2) == kCrLf; }

// Replaces the marker with the block and then writes the text in after behind it. Callers pass the
// marker again as part of that text, so the next copy lands after this one. Returns the start of
// the pasted copy, or -1 when the marker is gone.
int PrintEngine::pasteBlock(const Block& block, const QString& marker, const QString& after, int hint)
{
    const int at = findMarker(marker, hint);
    if (at < 0)
        return -1;
    m_box.select(at, int(marker.size()));
    if (block.rich)
        m_box.setSelRTF(block.content);
    else
        m_box.setSelText(block.content);
    m_box.setSelText(after);
    return at;
}

// Works without a select call because findMarker leaves the found marker selected. A marker that
// is already gone is no error.
void PrintEngine::removeMarker(const QString& marker, int hint)
{
    const int at = findMarker(marker, hint);
    if (at >= 0)
        m_box.setSelText(QString());
}

// Drops the line breaks at the end, since rich text carries a closing paragraph end that would
// otherwise break the line the value is placed in.
QString PrintEngine::PlainText(const QString& rich)
{
    if (rich.isEmpty())
        return QString();
    m_plain->setTextRTF(rich);
    QString t = m_plain->Text();
    while (t.endsWith(kCrLf))
        t.chop(2);
    return t;
}

QString PrintEngine::JoinRich(const QStringList& parts, const QString& separator)
{
    if (parts.isEmpty())
        return QString();
    // Each part stands in as a private-use character that no value holds.
    rtf::RichTextModel& j = *m_gAnswerTmp;
    // For three parts and ", " the skeleton is three private-use characters with separators
    // between them; each character is then replaced by its part as rich text, so every part keeps
    // its own formatting.
    QString skeleton;
    for (int i = 0; i < parts.size(); ++i) {
        if (i > 0)
            skeleton += separator;
        skeleton += QChar(0xE000 + i);
    }
    j.setText(skeleton);
    for (int i = 0; i < parts.size(); ++i)
        ReplacePlaceholder(j, QString(QChar(0xE000 + i)), parts[i], true, 0);
    return j.TextRTF();
}

// ---- Placeholders -------------------------------------------------------------------

int PrintEngine::ReplacePlaceholder(rtf::RichTextModel& box, const QString& placeholder, const QString& value, bool rich, int from)
{
    int count = 0;
    int pos = std::max(from, 0);
    const int plen = int(placeholder.size());
    while ((pos = box.Find(placeholder, pos)) >= 0) {
        ++count;
        // Plain values go straight over the selection that Find made. The search goes on behind
        // the inserted text, so a value that contains its own placeholder does not cause an
        // endless loop.
        if (!rich) {
            box.setSelText(value);
            pos += int(value.size());
            continue;
        }
        // The value is loaded into m_tmp first so that its trailing line breaks and protection can
        // be taken off before it reaches the box.
        rtf::RichTextModel& tmp = *m_tmp;
        tmp.setTextRTF(value);
        QString text = tmp.Text();
        while (text.endsWith(kCrLf)) {
            tmp.select(int(text.size()) - 2, 2);
            tmp.setSelText(QString());
            text.chop(2);
        }
        box.select(pos, plen);
        if (text.isEmpty()) {
            // Nothing to paste: the placeholder goes and its line stays whole.
            box.setSelText(QString());
            continue;
        }
        tmp.select(0, tmp.length());
        // A null answer means the protection is mixed within the value, so it is cleared in that
        // case as well as when all of it is protected.
        const QVariant prot = tmp.SelProtected();
        if (prot.isNull() || prot.toBool())
            tmp.setSelProtected(false);
        const QString valueRtf = tmp.TextRTF();
        // The placeholder's paragraph: its later paragraphs start where its wrapped lines do.
        QTextDocument* doc = box.document();
        const QTextBlockFormat host = doc->findBlock(box.toDocPosition(pos)).blockFormat();
        box.select(pos, plen);
        const int docStart = box.toDocPosition(pos);
        box.setSelRTF(valueRtf);
        int end = box.SelStart();
        const int docEnd = box.toDocPosition(end);
        {
            QTextCursor c(doc);
            QTextBlock first = doc->findBlock(docStart);
            // Paragraphs after the first keep their other settings but take margin, tabs and
            // alignment from the placeholder's paragraph, with no first-line indent. The bound
            // docEnd keeps the text that follows the value out of the loop.
            for (QTextBlock b = first.next(); b.isValid() && b.position() < docEnd; b = b.next()) {
                QTextBlockFormat f = b.blockFormat();
                f.setLeftMargin(host.leftMargin());
                f.setTextIndent(0);
                f.setTabPositions(host.tabPositions());
                f.setAlignment(host.alignment());
                c.setPosition(b.position());
                c.setBlockFormat(f);
            }
            // The value's first paragraph shares its line with the text around the placeholder, so
            // it gets the host format back whole.
            c.setPosition(first.position());
            c.setBlockFormat(host);
        }
        // The paragraph end that pasting rich text adds: the value continues the line.
        box.select(end - 2, 2);
        box.setSelText(QString());
        // end was measured before the two characters of the paragraph end were removed, so the
        // position behind the value is end - 2.
        pos = end - 2;
    }
    return count;
}

// ---- Template -----------------------------------------------------------------------

QString PrintEngine::TemplateSource(int32_t testId)
{
    RecordsetPtr rs = m_db.Database().RunSQLReturnRS(
        QStringLiteral("select tst_print_tmpl, tst_print_opt from tests where tst_id = %1").arg(testId), 0, 1, 1);
    if (!rs->Eof()) {
        const QVariant opt = rs->value(QStringLiteral("tst_print_opt"));
        // A non-zero tst_print_opt selects the test's own template, even when that is null and
        // gives an empty string. The template in the admin table is used only when the option is
        // null or zero, or the test has no row.
        if (!opt.isNull() && opt.toInt() != 0) {
            const QVariant t = rs->value(QStringLiteral("tst_print_tmpl"));
            return t.isNull() ? QString() : t.toString();
        }
    }
    const QVariant d = m_db.SelectSingletonField(QStringLiteral("print_tmpl"), QStringLiteral("admin"), QString());
    return d.isNull() ? QString() : d.toString();
}

// Handles each complete pair of [IF_kind_BEG] and [IF_kind_END] behind from, either deleting it
// with its contents or deleting just the two tags. A tag's following line break goes with it, so a
// tag on a line of its own leaves no blank line. A begin tag without an end stops the work.
void PrintEngine::ApplyConditionalBlocks(const QString& kind, bool remove, int from)
{
    const QString beg = QStringLiteral("[IF_%1_BEG]").arg(kind);
    const QString end = QStringLiteral("[IF_%1_END]").arg(kind);
    while (true) {
        const int b = m_box.Find(beg, from);
        if (b < 0)
            return;
        const int e = m_box.Find(end, b + int(beg.size()));
        if (e < 0)
            return;
        int eEnd = e + int(end.size());
        if (lineBreakAt(eEnd))
            eEnd += 2;
        if (remove) {
            m_box.select(b, eEnd - b);
            m_box.setSelText(QString());
        } else {
            // The end tag goes first: removing the begin tag would shift the text and make e and
            // eEnd wrong.
            m_box.select(e, eEnd - e);
            m_box.setSelText(QString());
            int bEnd = b + int(beg.size());
            if (lineBreakAt(bEnd))
                bEnd += 2;
            m_box.select(b, bEnd - b);
            m_box.setSelText(QString());
        }
    }
}

// Moves the text between two tags into block as rich text and leaves the marker in place of the
// whole region, tags included. Returns false with the box unchanged when either tag is missing.
bool PrintEngine::CutBlock(const QString& begin, const QString& end, const QString& marker, Block& block, int from)
{
    const int b = m_box.Find(begin, from);
    if (b < 0)
        return false;
    const int e = m_box.Find(end, b + int(begin.size()));
    if (e < 0)
        return false;
    int contentStart = b + int(begin.size());
    if (lineBreakAt(contentStart))
        contentStart += 2;
    contentStart = std::min(contentStart, e);
    m_box.select(contentStart, e - contentStart);
    // With nothing between the tags the content is set to an empty string, as there is no
    // selection to read.
    block.content = e > contentStart ? m_box.SelRTF() : QString();
    block.rich = true;
    int regionEnd = e + int(end.size());
    if (lineBreakAt(regionEnd))
        regionEnd += 2;
    m_box.select(b, regionEnd - b);
    m_box.setSelText(marker);
    return true;
}

bool PrintEngine::LoadTemplate(int32_t testId)
{
    const int p = findMarker(kT);
    if (p < 0)
        return false;
    m_box.select(p, int(kT.size()));
    m_box.setSelRTF(TemplateSource(testId));
    // The marker is written again below the pasted template, so a further document can be added to
    // the same box after this one.
    m_box.setSelText(kCrLf + kT);

    // Conditional parts are settled before the cutting below, so a dropped part never gets into a
    // stored block. G parts stay in modes 4 and 5, GA parts in mode 5 alone.
    while (true) {
        const int before = m_box.length();
        ApplyConditionalBlocks(QStringLiteral("G"), m_mode != 4 && m_mode != 5, p);
        if (m_box.length() == before)
            break;
    }
    while (true) {
        const int before = m_box.length();
        ApplyConditionalBlocks(QStringLiteral("GA"), m_mode != 5, p);
        if (m_box.length() == before)
            break;
    }

    m_topicBlock = Block{};
    // Blocks are cut from the inside out. The question block then holds [A_TMP] where its answers
    // were, and the section block holds [Q_TMP] and [SUBJ_TMP]; cutting a section first would
    // leave the inner tags inside its stored copy.
    if (!CutBlock(QStringLiteral("[A_BEG]"), QStringLiteral("[A_END]"), kA, m_answerBlock, p)) {
        showError(QStringLiteral("Unable to find placeholders for answers in template."));
        return false;
    }
    if (!CutBlock(QStringLiteral("[Q_BEG]"), QStringLiteral("[Q_END]"), kQ, m_questionBlock, p)) {
        showError(QStringLiteral("Unable to find placeholders for questions in template."));
        return false;
    }
    // The topic block is optional, so the result is not checked; without it m_topicBlock stays
    // empty and FillTopics has nothing to list.
    CutBlock(QStringLiteral("[TOPIC_BEG]"), QStringLiteral("[TOPIC_END]"), kSubj, m_topicBlock, p);
    if (!CutBlock(QStringLiteral("[S_BEG]"), QStringLiteral("[S_END]"), kS, m_sectionBlock, p)) {
        showError(QStringLiteral("Unable to find placeholders for sections in template."));
        return false;
    }
    // Mode 3 ignores the template's question layout and prints one short line per question, such
    // as "4)  B", where FillAnswers puts the answer at [A_TMP]. The tags are still required above.
    if (m_mode == 3)
        m_questionBlock = Block{QStringLiteral("[Q_NUM])  [A_TMP]"), false};
    return true;
}

// ---- Document ------------------------------------------------------------------------

bool PrintEngine::BuildDocument(int32_t testId, int32_t classId, int32_t attemptId, int32_t takerId, int mode)
{
    m_totalPoints = 0;
    m_mode = mode;
    m_testId = testId;
    m_classId = classId;
    CDAC_ADO& ado = m_db.Database();

    // Taken before LoadTemplate moves the marker behind the new text, so p is where this document
    // starts. Replacements begin there and leave documents already in the box as they are.
    const int p = std::max(findMarker(kT), 0);
    if (!LoadTemplate(testId))
        return false;

    RecordsetPtr header = modGenTest::GetTestHeader(m_db, testId, classId);
    if (header->Eof()) {
        showError(QStringLiteral("Test not found. The report cannot be printed."));
        return false;
    }
    auto put = [&](const char* ph, const QString& v) { ReplacePlaceholder(m_box, QLatin1String(ph), v, false, p); };
    put("[CLASS]", m_db.ClassReferenceSingular());
    put("[CLASSES]", m_db.ClassReferencePlural());
    put("[INSTRUCTOR]", m_db.InstructorReferenceSingular());
    put("[INSTRUCTORS]", m_db.InstructorReferencePlural());
    put("[TAKER]", m_db.TakerReferenceSingular());
    put("[TAKERS]", m_db.TakerReferencePlural());
    put("[CLASSDESC]", fieldText(*header, QStringLiteral("cl_desc")));
    put("[CLASSNAME]", fieldText(*header, QStringLiteral("cl_code")));
    put("[TESTDESC]", fieldText(*header, QStringLiteral("tst_desc")));
    put("[TESTNAME]", fieldText(*header, QStringLiteral("tst_name")));
    put("[PRINTDATE]", vb::Format(QVariant(vb::Today()), QStringLiteral("Short Date")));
    put("[PRINTTIME]", vb::Format(QVariant(vb::Now()), QStringLiteral("Long Time")));

    if (takerId > 0) {
        VLTest schedule;
        schedule.ParseScheduleOptions(fieldText(*header, QStringLiteral("tst_schedule_opts")));
        RecordsetPtr en = ado.RunSQLReturnRS(QStringLiteral("select enrolled from takers_tests where cl_id = %1 and tst_id = %2 and ta_id = %3")
                                                 .arg(classId)
                                                 .arg(testId)
                                                 .arg(takerId),
                                             0, 1, 1);
        QVariant enrolled = en->Eof() ? QVariant() : en->value(0);
        QString deadline, deadlineTime;
        // Without an enrolment date or an interval type both deadline texts stay empty, and their
        // placeholders are simply removed.
        if (!enrolled.isNull() && !schedule.deadlineType.isEmpty()) {
            try {
                // deadlineType is the interval and deadlineDays the number of them: "d" and 14 put
                // the deadline two weeks after enrolment.
                const QDateTime d = vb::DateAdd(schedule.deadlineType, schedule.deadlineDays, enrolled.toDateTime());
                deadline = vb::Format(QVariant(d), QStringLiteral("d-mmmm-yy"));
                deadlineTime = vb::Format(QVariant(d), QStringLiteral("hh:mm"));
            } catch (const vb::VLError&) {
                // An interval the runtime does not know: no deadline shown.
            }
        }
        put("[ELIGIBLE]", formatDate(enrolled, QStringLiteral("d-mmmm-yy")));
        put("[ELIGIBLETIME]", formatDate(enrolled, QStringLiteral("hh:mm")));
        put("[DEADLINE]", deadline);
        put("[DEADLINETIME]", deadlineTime);
        RecordsetPtr ta = ado.RunSQLReturnRS(
            QStringLiteral("select ta_id1, ta_id2, ta_first, ta_mi, ta_last from takers where ta_id = %1").arg(takerId), 0, 1, 1);
        const bool has = !ta->Eof();
        put("[UID]", QString::number(takerId));
        put("[ID1]", has ? fieldText(*ta, QStringLiteral("ta_id1")) : QString());
        put("[ID2]", has ? fieldText(*ta, QStringLiteral("ta_id2")) : QString());
        put("[FN]", has ? fieldText(*ta, QStringLiteral("ta_first")) : QString());
        put("[MN]", has ? fieldText(*ta, QStringLiteral("ta_mi")) : QString());
        put("[LN]", has ? fieldText(*ta, QStringLiteral("ta_last")) : QString());
    }

    if (attemptId > 0) {
        RecordsetPtr su = ado.RunSQLReturnRS(
            QStringLiteral("select su_attempts, su_test_center, su_datestarted, su_dateended, su_timeused, su_passed, su_lastscore, "
                           "su_q_bank_score from summary where su_id = %1")
                .arg(attemptId),
            0, 1, 1);
        if (!su->Eof()) {
            const double score = su->value(QStringLiteral("su_lastscore")).toDouble();
            const double possible = su->value(QStringLiteral("su_q_bank_score")).toDouble();
            put("[PASSFAIL]", isTrue(su->value(QStringLiteral("su_passed"))) ? QStringLiteral("Passed") : QStringLiteral("Failed"));
            put("[TESTSCORE]", rounded(score));
            // A score of 17 out of 20 prints 85. Below one possible point the percentage is 0,
            // which also avoids a division by zero.
            put("[TESTPERCENT]", possible >= 1 ? rounded(score * 100 / possible) : QStringLiteral("0"));
            put("[TESTDATE]", formatDate(su->value(QStringLiteral("su_datestarted")), QStringLiteral("General Date")));
            put("[ATTEMPT]", fieldText(*su, QStringLiteral("su_attempts")));
            put("[LOCATION]", fieldText(*su, QStringLiteral("su_test_center")));
        }
    }

    // A number set by the caller is kept. Otherwise one is drawn within 1 to 32767, the top of
    // int16_t, and reported through testNumberDrawn when a handler is set; it stays in testNumber
    // for the next document.
    if (testNumber <= 0) {
        modRandom::VTSRandomize();
        vb::Rng().Randomize();
        testNumber = int16_t(modRandom::VTSRandomLong(1, 32767));
        if (testNumberDrawn)
            testNumberDrawn(testNumber);
    }
    modRandom::VTSRandomize();
    // Seeding from the test number has to come before sections and questions are fetched, so that
    // anything random in them starts from the number printed as [TESTNO].
    vb::Rng().Randomize(double(testNumber));
    put("[TESTNO]", QString::number(testNumber));

    RecordsetPtr sections = modGenTest::GetTestSections(m_db, testId);
    if (sections->Eof()) {
        showError(QStringLiteral("There are no questions to print."));
        return false;
    }
    for (; !sections->Eof(); sections->MoveNext())
        FillSection(*sections, attemptId, testId);

    removeMarker(kS, p);
    // m_totalPoints is complete only after the last section, so this placeholder cannot be filled
    // with the others above.
    put("[TESTPOINTS]", rounded(m_totalPoints));
    // When several documents go into one box the marker must survive until the last, as
    // LoadTemplate returns false without it.
    if (removeInsertionMarker)
        removeMarker(kT, p);
    // Puts the caret back at the top without a selection.
    m_box.select(0, 0);
    return true;
}

// Pastes one section copy and fills it from its start s. Copies for later sections are not in the
// box yet, so replacing from s onward cannot put this section's values into them.
void PrintEngine::FillSection(platform::db::Recordset& section, int32_t attemptId, int32_t testId)
{
    const int s = pasteBlock(m_sectionBlock, kS, kCrLf + kS, 0);
    if (s < 0)
        return;
    const int32_t sectionId = section.value(QStringLiteral("section_id")).toInt();
    ReplacePlaceholder(m_box, QStringLiteral("[S_NAME]"), fieldText(section, QStringLiteral("section_name")), false, s);
    ReplacePlaceholder(m_box, QStringLiteral("[S_NUM]"), fieldText(section, QStringLiteral("section_num"), QStringLiteral("0")), false, s);
    ReplacePlaceholder(m_box, QStringLiteral("[S_PASSFAILPERCENT]"),
                       fieldText(section, QStringLiteral("pass_fail_percent"), QStringLiteral("0")), false, s);

    modGenTest::QuestionOrder order;
    RecordsetPtr questions;
    if (attemptId <= 0) {
        questions = modGenTest::GetSectionQuestions(m_db, section, sectionId, order);
    } else {
        // Section results exist only for an attempt and are printed in the two modes that show the
        // taker's work.
        if (m_mode == 4 || m_mode == 5) {
            RecordsetPtr ss = m_db.Database().RunSQLReturnRS(
                QStringLiteral("select su_s_passed, su_s_lastscore, su_s_q_bank_score from summary_section where su_id = %1 and section_id = %2")
                    .arg(attemptId)
                    .arg(sectionId),
                0, 1, 1);
            if (!ss->Eof()) {
                const double score = ss->value(QStringLiteral("su_s_lastscore")).toDouble();
                const double possible = ss->value(QStringLiteral("su_s_q_bank_score")).toDouble();
                ReplacePlaceholder(m_box, QStringLiteral("[S_SCORE]"), rounded(score), false, s);
                ReplacePlaceholder(m_box, QStringLiteral("[S_PERCENT]"),
                                   possible >= 1 ? rounded(score * 100 / possible) : QStringLiteral("0"), false, s);
                ReplacePlaceholder(m_box, QStringLiteral("[S_PASSFAIL]"),
                                   isTrue(ss->value(QStringLiteral("su_s_passed"))) ? QStringLiteral("Passed") : QStringLiteral("Failed"),
                                   false, s);
            }
        }
        questions = modGenTest::GetSummaryQuestions(m_db, attemptId, sectionId, order);
    }
    // With no question set the order is emptied, so FillQuestions never reads the section
    // recordset that merely fills its reference parameter. It still fills [S_POINTS] with 0 and
    // removes the question marker.
    if (!questions)
        order.clear();
    FillQuestions(questions ? *questions : section, order, attemptId, s);
    FillTopics(sectionId, attemptId, testId, s);
}

void PrintEngine::FillQuestions(platform::db::Recordset& questions, const modGenTest::QuestionOrder& order, int32_t attemptId,
                                int sectionStart)
{
    // Walks order, which lists q_number values in print order, and looks each one up from the
    // first record on, because the recordset may be sorted differently. A number that is not found
    // is passed over.
    m_sectionPoints = 0;
    int hint = sectionStart;
    for (size_t i = 1; i <= order.size(); ++i) {
        bool found = false;
        if (questions.RecordCount() > 0) {
            questions.MoveFirst();
            for (; !questions.Eof(); questions.MoveNext())
                if (questions.value(QStringLiteral("q_number")).toInt() == order[i - 1]) {
                    found = true;
                    break;
                }
        }
        if (!found)
            continue;
        platform::db::Recordset& q = questions;
        const QVariant pts = q.value(QStringLiteral("q_points"));
        // Points are added before the two filters below, so section and test totals cover
        // questions that are then left out of the print.
        m_sectionPoints += pts.isNull() ? 0.0f : float(pts.toDouble());
        // Both values are compared as text after the same number formatting, with null as "0". A
        // question scored 1 out of 2 counts as missed; one scored 2 out of 2 is skipped.
        if (onlyMissed && fieldText(q, QStringLiteral("de_score"), QStringLiteral("0")) == fieldText(q, QStringLiteral("q_points"), QStringLiteral("0")))
            continue;
        // Feedback is tested as plain text, because rich text without any words is still a
        // non-empty string.
        if (onlyUserFeedback && PlainText(fieldText(q, QStringLiteral("de_feedbackrtf"))).trimmed().isEmpty())
            continue;
        const int at = pasteBlock(m_questionBlock, kQ, kCrLf + kQ, hint);
        if (at < 0)
            break;
        hint = at;
        // Replacing starts at this copy, so earlier questions are not touched, and the following
        // ones are not pasted yet.
        auto put = [&](const char* ph, const QString& v, bool rich = false) { ReplacePlaceholder(m_box, QLatin1String(ph), v, rich, at); };
        // The number is the place in order, not a count of printed questions: if only the second
        // and fifth were missed, they print as 2 and 5.
        put("[Q_NUM]", QString::number(i));
        put("[Q_POINTS]", fieldText(q, QStringLiteral("q_points"), QStringLiteral("0")));
        put("[Q_TEXT]", fieldText(q, QStringLiteral("q_text")));
        put("[Q_TEXTRTF]", fieldText(q, QStringLiteral("q_textrtf")), true);
        put("[Q_TYPE]", fieldText(q, QStringLiteral("q_type")));
        put("[Q_FEEDBACK]", fieldText(q, QStringLiteral("q_feedback")));
        put("[Q_REFERENCE]", fieldText(q, QStringLiteral("q_referencetext")));
        put("[Q_NOTES]", fieldText(q, QStringLiteral("q_notes")), true);
        // This cannot reach the [TOPIC_NAME] of the topic list, since that block was cut out and
        // is pasted only after the questions.
        put("[TOPIC_NAME]", fieldText(q, QStringLiteral("topic_name")));
        if (m_mode == 4 || m_mode == 5) {
            put("[Q_SCORE]", fieldText(q, QStringLiteral("de_score")));
            put("[Q_USERFEEDBACK]", fieldText(q, QStringLiteral("de_feedbackrtf")), true);
        }
        InsertQuestionMedia(q, at);
        FillAnswers(q, attemptId, at);
    }
    // Waits for the loop to finish, as the sum is not known before.
    ReplacePlaceholder(m_box, QStringLiteral("[S_POINTS]"), rounded(m_sectionPoints), false, sectionStart);
    m_totalPoints += m_sectionPoints;
    // Links are replaced once for the whole section, after questions and answers are in place, so
    // links in any of their texts are covered.
    ReplaceMediaLinks(sectionStart);
    removeMarker(kQ, hint);
}

// ---- Media ------------------------------------------------------------------------------

void PrintEngine::clearClipboard()
{
    // Without a GUI application there is no clipboard, and the call does nothing.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        app->clipboard()->clear();
}

// Loads a picture from the media cache onto the clipboard and tells whether it is there. Returns
// false for an id of 0 or less, no cache session, an item whose media_type is not 1, a file that
// does not load as an image, or a media error.
bool PrintEngine::putPictureOnClipboard(int32_t mediaId)
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app || !m_cache || mediaId <= 0)
        return false;
    try {
        RecordsetPtr rs = m_db.Database().RunSQLReturnRS(
            QStringLiteral("select 1 from media where media_type = 1 and media_id = %1").arg(mediaId), 0, 1, 2);
        if (rs->Eof())
            return false;
        const QString path = modCache::GetMediaFile(m_db, *m_cache, mediaId, 1);
        if (path.isEmpty())
            return false;
        const QImage img(path);
        if (img.isNull())
            return false;
        app->clipboard()->setImage(img);
        return true;
    } catch (const vb::VLError&) {
        return false;   // media errors leave nothing
    }
}

void PrintEngine::pasteClipboardPicture()
{
    if (m_box.canPaste())
        m_box.paste();
}

// Clears the clipboard first, so that when the picture cannot be loaded the placeholder is removed
// without pasting one left from an earlier question.
void PrintEngine::InsertQuestionMedia(platform::db::Recordset& question, int from)
{
    clearClipboard();
    if (m_box.Find(QStringLiteral("[Q_MEDIA]"), from) < 0)
        return;
    const QVariant pic = valueOf(question, QStringLiteral("pic_id"));
    const int32_t id = pic.isNull() ? 0 : pic.toInt();
    if (id > 0)
        putPictureOnClipboard(id);
    int at;
    // The picture is loaded once and pasted at each occurrence; the search goes on from where the
    // placeholder stood.
    while ((at = m_box.Find(QStringLiteral("[Q_MEDIA]"), from)) >= 0) {
        m_box.setSelText(QString());
        pasteClipboardPicture();
        from = at;
    }
}

// Turns a decoded link into a media id, or 0 when a folder or the file is not found. It also
// empties the clipboard, so a picture from the previous link cannot be pasted for this one.
int32_t PrintEngine::ResolveMediaLink(const QString& decoded)
{
    clearClipboard();
    const QStringList pieces = decoded.split(u'/');
    if (pieces.size() < 4)
        return 0;
    CDAC_ADO& ado = m_db.Database();
    int32_t parent = 0;
    // Each folder is looked up below the one before it, starting from parent 0. A link without
    // folders skips the loop and searches for the file under 0.
    for (int i = 3; i < pieces.size() - 1; ++i) {
        RecordsetPtr rs = ado.RunSQLReturnRS(QStringLiteral("select hier_id from media_hier where hier_name = '%1' and parent_id = %2")
                                                 .arg(ado.EscapeSQL(pieces[i]))
                                                 .arg(parent),
                                             0, 1, 2);
        if (rs->Eof())
            return 0;
        parent = rs->value(0).toInt();
    }
    RecordsetPtr rs = ado.RunSQLReturnRS(QStringLiteral("select media_id from media where hier_id = %1 and media_filename = '%2'")
                                             .arg(parent)
                                             .arg(ado.EscapeSQL(pieces.last())),
                                         0, 1, 2);
    if (rs->Eof())
        return 0;
    return rs->value(0).toInt();
}

void PrintEngine::ReplaceMediaLinks(int from)
{
    const QString scheme = QStringLiteral("vl://media");
    int at;
    while ((at = m_box.Find(scheme, from)) >= 0) {
        const QString text = m_box.Text();
        // The link runs on to the first character that cannot belong to a URL, or to the end of
        // the text.
        int end = at + int(scheme.size());
        while (end < text.size() && modStringFuncs::IsURLChar(text.mid(end, 1)))
            ++end;
        const QString link = text.mid(at, end - at);
        QString decoded;
        int32_t id = 0;
        try {
            decoded = modStringFuncs::UnescapeURL(link);
            id = ResolveMediaLink(decoded);
        } catch (const vb::VLError&) {
            id = 0;
        }
        // The text put in no longer contains the scheme, so searching again from the same place
        // moves on to the next link.
        if (id <= 0) {
            m_box.select(at, end - at);
            m_box.setSelText(QStringLiteral("UNKNOWN_MEDIA"));
            from = at;
            continue;
        }
        if (!putPictureOnClipboard(id)) {
            // An item that is not a picture: its file name stands in its place.
            const QString name = decoded.section(u'/', -1);
            m_box.select(at, end - at);
            m_box.setSelText(name);
            from = at + int(name.size());
            continue;
        }
        // This link and every further one of the same text get the picture.
        int pos = at;
        // The clipboard already holds the picture, so further links with the same text are served
        // here without another lookup or load.
        while (pos >= 0) {
            m_box.select(pos, int(link.size()));
            m_box.setSelText(QString());
            pasteClipboardPicture();
            // A caret that ends up before the place of the link shows that the paste did not go as
            // expected, and a visible note is written instead.
            if (m_box.SelStart() < pos) {
                m_box.setSelText(QStringLiteral("UNABLE_TO_REPLACE"));
            }
            const int next = m_box.SelStart();
            pos = -1;
            for (int f = next; (f = m_box.Find(link, f)) >= 0; ++f) {
                // The same link, not the start of a longer one.
                const QString t = m_box.Text();
                const int e = f + int(link.size());
                if (e >= t.size() || !modStringFuncs::IsURLChar(t.mid(e, 1))) {
                    pos = f;
                    break;
                }
            }
        }
        from = at;
    }
}

// ---- Topics -----------------------------------------------------------------------------

void PrintEngine::FillTopics(int32_t sectionId, int32_t attemptId, int32_t testId, int from)
{
    // Templates without a topic list still may hold the marker from an earlier cut, so it is
    // removed before returning.
    if (m_topicBlock.isEmpty()) {
        removeMarker(kSubj, from);
        return;
    }
    CDAC_ADO& ado = m_db.Database();
    QString condition;
    bool listNone = false;
    if (attemptId > 0) {
        const QVariant stored = m_db.SelectSingletonField(QStringLiteral("su_s_q_bank"), QStringLiteral("summary_section"),
                                                          QStringLiteral("su_id = %1 and section_id = %2").arg(attemptId).arg(sectionId));
        // For an attempt the topics are limited to the question bank recorded with it. A filter
        // that cannot be parsed lists no topics at all rather than all of them.
        const QuestionFilter f = parseQuestionFilter(stored);
        if (f.kind == QuestionFilter::Invalid)
            listNone = true;
        else
            condition = f.sql();
    }
    struct Subject { QVariant id; int count; QVariant name; };
    std::vector<Subject> subjects;
    if (!listNone) {
        // The condition is appended directly after the section number, so the text from sql() has
        // to bring its own leading "and". Without an attempt it is empty.
        RecordsetPtr rs = ado.RunSQLReturnRS(
            QStringLiteral("select vl_questions.topic_id, count(*) as t_count, topics.topic_name from vl_questions "
                           "left join topics on vl_questions.topic_id = topics.topic_id "
                           "where vl_questions.tst_id = %1 and vl_questions.section_id = %2%3 "
                           "group by vl_questions.topic_id, topics.topic_name")
                .arg(testId)
                .arg(sectionId)
                .arg(condition),
            0, 1, 1);
        for (; !rs->Eof(); rs->MoveNext())
            subjects.push_back({rs->value(0), rs->value(1).toInt(), rs->value(2)});
        // By name then count, a missing name first on every engine.
        std::stable_sort(subjects.begin(), subjects.end(), [](const Subject& a, const Subject& b) {
            const QString an = a.name.isNull() ? QString() : a.name.toString();
            const QString bn = b.name.isNull() ? QString() : b.name.toString();
            if (a.name.isNull() != b.name.isNull())
                return a.name.isNull();
            // Names are compared without regard to case; equal names are put in order of their
            // question count, the smaller first.
            const int c = an.compare(bn, Qt::CaseInsensitive);
            return c != 0 ? c < 0 : a.count < b.count;
        });
    }
    int hint = from;
    for (const Subject& sub : subjects) {
        const int at = pasteBlock(m_topicBlock, kSubj, kCrLf + kSubj, hint);
        if (at < 0)
            break;
        hint = at;
        // Null never equals a number in SQL, so questions without a topic need a condition of
        // their own.
        const QString topicCond = sub.id.isNull() ? QStringLiteral("vl_questions.topic_id is null")
                                                  : QStringLiteral("vl_questions.topic_id = %1").arg(sub.id.toInt());
        double score = 0, points = 0;
        if (attemptId > 0) {
            // Score and points are summed from the attempt's detail rows, so the points cover the
            // questions it contained and not the whole section.
            RecordsetPtr sums = ado.RunSQLReturnRS(
                QStringLiteral("select detail.de_score, vl_questions.q_points from detail inner join vl_questions on "
                               "detail.section_id = vl_questions.section_id and detail.de_id = vl_questions.q_number "
                               "where detail.su_id = %1 and detail.section_id = %2 and vl_questions.tst_id = %3 and %4")
                    .arg(attemptId)
                    .arg(sectionId)
                    .arg(testId)
                    .arg(topicCond),
                0, 1, 1);
            for (; !sums->Eof(); sums->MoveNext()) {
                score += sums->value(0).toDouble();
                points += sums->value(1).toDouble();
            }
        } else {
            // Without an attempt: the points the subject's questions carry, nothing scored.
            RecordsetPtr sums = ado.RunSQLReturnRS(QStringLiteral("select q_points from vl_questions where tst_id = %1 and "
                                                                  "section_id = %2 and %3%4")
                                                       .arg(testId)
                                                       .arg(sectionId)
                                                       .arg(topicCond, condition),
                                                   0, 1, 1);
            for (; !sums->Eof(); sums->MoveNext())
                points += sums->value(0).toDouble();
        }
        // A negative sum, as from -2 points in total, prints as 0.
        score = std::max(score, 0.0);
        // A null or zero topic id and a topic whose name is missing are all shown under the same
        // label.
        const bool noSubject = sub.id.isNull() || sub.id.toInt() == 0 || sub.name.isNull();
        ReplacePlaceholder(m_box, QStringLiteral("[TOPIC_NAME]"), noSubject ? QStringLiteral("No Subject") : sub.name.toString(), false, at);
        ReplacePlaceholder(m_box, QStringLiteral("[TOPIC_NUM_Q]"), QString::number(sub.count), false, at);
        ReplacePlaceholder(m_box, QStringLiteral("[TOPIC_SCORE]"), vb::CStr(score), false, at);
        ReplacePlaceholder(m_box, QStringLiteral("[TOPIC_POINTS]"), vb::CStr(points), false, at);
        // A score of 3 out of 8 points prints 37.5; without points the division is skipped and 0
        // is printed.
        ReplacePlaceholder(m_box, QStringLiteral("[TOPIC_PERCENT]"), points != 0 ? rounded(score / points * 100) : QStringLiteral("0"),
                           false, at);
    }
    removeMarker(kSubj, hint);
}

// ---- Answers ----------------------------------------------------------------------------

int PrintEngine::MatchingPosition(int k, int n)
{
    // Lists the odd positions first and then the even ones. For n = 6, k = 1, 2, 3 gives 1, 3, 5
    // and k = 4, 5, 6 gives 2, 4, 6.
    const double half = n / 2.0;
    if (k <= half)
        return 2 * k - 1;
    return int(vb::Round((k - half) * 2));
}

// 1 gives A and 26 gives Z; outside that range the text is empty.
QString PrintEngine::AnswerLetter(int k)
{
    if (k < 1 || k > 26)
        return QString();
    return QString(QChar(u'A' + (k - 1)));
}

namespace {
// The digit at the 1-based position, or -1.
int digitAt(const QString& s, int position)
{
    if (position < 1 || position > s.size())
        return -1;
    const QChar c = s.at(position - 1);
    return c.isDigit() ? c.digitValue() : -1;
}
bool oneAt(const QString& s, int position) { return position >= 1 && position <= s.size() && s.at(position - 1) == u'1'; }
QString numberMark(int d)
{
    // Digits are stored from 0 and shown from 1, padded to two characters so the marks line up: 0
    // gives " 1", 9 gives "10", and no digit gives two spaces.
    if (d < 0)
        return QStringLiteral("  ");
    const QString s = QString::number(d + 1);
    return s.size() == 1 ? QStringLiteral(" ") + s : s;
}
} // namespace

// The mark beside answer p: a line to write on in mode 1, or the stored answer in modes 2, 4 and
// 5. withLine matters only in mode 1, where it decides whether choices get a short line; text
// types get the long line either way.
QString PrintEngine::AnswerMark(bool withLine, const QString& type, int p) const
{
    const bool lineTypes = isType(type, {"Numeric", "Short Answer", "Fill in the Blanks"});
    switch (m_mode) {
    case 1:
        if (lineTypes)
            return QString(25, u'_');
        return withLine ? QStringLiteral("____") : QString();
    case 2:
    case 5:
    case 4: {
        // Mode 4 marks what the taker gave, modes 2 and 5 what is correct. Both strings have the
        // same layout, so the code below reads either.
        const QString& ref = m_mode == 4 ? takerAnswer : correctAnswer;
        // The stored choice counts from 0: "2" puts the X at p = 3. Likert is marked in mode 4
        // alone, with the taker's choice.
        if (isType(type, {"Multiple Choice", "True / False"}) || (m_mode == 4 && type == QLatin1String("Likert")))
            return ref == QString::number(p - 1) ? QStringLiteral(" X") : QStringLiteral("  ");
        // One character per answer, where 1 means ticked: "0110" marks the second and third.
        if (type == QLatin1String("CheckBoxes"))
            return oneAt(ref, p) ? QStringLiteral(" X") : QStringLiteral("  ");
        if (isType(type, {"Ordering", "Matching"}))
            return numberMark(digitAt(ref, p));
        return QString();
    }
    default:
        return QString();
    }
}

namespace {
// CheckBoxes: the letters of the ticked answers; Ordering and Matching: the numbers of the positions.
QString listedAnswers(const QString& type, int n, const QString& ref)
{
    // CheckBoxes "1010" with n = 4 gives "A, C", and Ordering "201" with n = 3 gives "3, 1, 2".
    // Positions without a digit are left out, and other types give an empty text.
    QStringList out;
    for (int k = 1; k <= n; ++k) {
        if (type == QLatin1String("CheckBoxes")) {
            if (oneAt(ref, k))
                out << PrintEngine::AnswerLetter(k);
        } else if (isType(type, {"Ordering", "Matching"})) {
            // Matching reads its digits in the same order in which FillAnswers prints the rows:
            // with n = 4, "2031" is read at positions 1, 3, 2, 4 and gives "3, 4, 1, 2".
            const int d = digitAt(ref, type == QLatin1String("Matching") ? PrintEngine::MatchingPosition(k, n) : k);
            if (d >= 0)
                out << QString::number(d + 1);
        }
    }
    return out.join(QStringLiteral(", "));
}
} // namespace

// Needs takerAnswer set by FillAnswers. For single-choice types the letter is returned only if the
// stored number falls within the n answers, so an unanswered question gives an empty text.
QString PrintEngine::TakerAnswerText(const QString& type, int n) const
{
    if (isType(type, {"Multiple Choice", "True / False", "Likert"})) {
        for (int k = 1; k <= n; ++k)
            if (QString::number(k - 1) == takerAnswer)
                return AnswerLetter(k);
        return QString();
    }
    return listedAnswers(type, n, takerAnswer);
}

QString PrintEngine::CorrectAnswerText(const QString& type, int n, const QStringList& answers)
{
    if (isType(type, {"Multiple Choice", "True / False"})) {
        bool ok = false;
        // The stored number counts from 0, so "2" becomes C. Text that is not a number gives an
        // empty answer.
        const int c = correctAnswer.trimmed().toInt(&ok);
        return ok ? AnswerLetter(c + 1) : QString();
    }
    // For these types the answers themselves are the correct text, so the first n are joined with
    // their formatting kept.
    if (isType(type, {"Fill in the Blanks", "Short Answer", "Numeric", "Point and Click"}))
        return JoinRich(answers.mid(0, n), QStringLiteral(", "));
    return listedAnswers(type, n, correctAnswer);
}

void PrintEngine::FillAnswers(platform::db::Recordset& q, int32_t attemptId, int from)
{
    const QVariant nv = q.value(QStringLiteral("q_numberofanswers"));
    // Ten is the upper limit because takerBlanks holds ten entries; a null count becomes 0.
    int n = std::clamp(nv.isNull() ? 0 : nv.toInt(), 0, 10);
    const QString type = fieldText(q, QStringLiteral("q_type"));
    QString answerOrder;
    correctAnswer.clear();
    // correctAnswer must be filled here before CorrectAnswerText and AnswerMark are used, as both
    // read the member and not a parameter.
    const QStringList answers = modGenTest::GetOrderedAnswers(q, n, correctAnswer, answerOrder, attemptId > 0);
    // Positions count from 1, and one past the end of the list gives an empty answer.
    auto answer = [&](int i) { return i >= 1 && i <= answers.size() ? answers[i - 1] : QString(); };
    auto put = [&](const char* ph, const QString& v, bool rich, int at) { ReplacePlaceholder(m_box, QLatin1String(ph), v, rich, at); };

    // Mode 3 has no answer copies: the whole answer takes the place of the marker in the short
    // question line, so there is nothing left to remove.
    if (m_mode == 3) {
        put("[A_TMP]", CorrectAnswerText(type, n, answers), true, from);
        return;
    }
    const bool attemptMode = m_mode == 4 || m_mode == 5;
    // These members outlive the question, so they are emptied before the modes that read the
    // taker's answer fill them again.
    takerAnswer.clear();
    for (QString& b : takerBlanks)
        b.clear();
    if (attemptMode) {
        takerAnswer = fieldText(q, QStringLiteral("de_answerrtf"));
        if (type == QLatin1String("Fill in the Blanks")) {
            // All blanks are stored in one rich text. Asking for a part beyond the end gives an
            // empty string, so blanks the taker left out stay empty.
            const QStringList parts = modRTF::SplitRTF(takerAnswer, *m_gAnswerTmp);
            for (int i = 0; i < 10; ++i)
                takerBlanks[i] = parts.value(i);
        }
    }
    const bool shortTypes = isType(type, {"Short Answer", "Numeric"});
    if (type == QLatin1String("Fill in the Blanks")) {
        if (attemptMode) {
            const QString joined = JoinRich(takerBlanks.mid(0, n), QStringLiteral(", "));
            const QString plain = PlainText(joined);
            put("[A_G_U_RTF]", joined, true, from);
            put("[A_G_U]", plain, false, from);
        }
    } else if (shortTypes) {
        // However many answers would be accepted, the printed test offers a single line to write
        // on.
        if (m_mode == 1)
            n = 1;
        if (attemptMode) {
            const QString plain = PlainText(takerAnswer);
            put("[A_G_U_RTF]", takerAnswer, true, from);
            put("[A_G_U]", plain, false, from);
        }
    } else if (type == QLatin1String("Point and Click")) {
        // The taker's answer to this type is not shown as text, so its placeholders are emptied
        // and no answer copies are made.
        put("[A_G_U_RTF]", QString(), false, from);
        put("[A_G_U]", QString(), false, from);
        n = 0;
    } else if (type == QLatin1String("Essay")) {
        if (m_mode == 1) {
            // Leaves five empty lines for writing where the answers would go.
            put("[A_TMP]", QString(5, u'\r').replace(QStringLiteral("\r"), kCrLf), false, from);
        } else {
            if (attemptMode) {
                const QString plain = PlainText(takerAnswer);
                put("[A_G_U_RTF]", takerAnswer, true, from);
                put("[A_G_U]", plain, false, from);
            }
            removeMarker(kA, from);
        }
        // The answer area is used up: no answer copies for an essay.
        n = 0;
    } else if (attemptMode) {
        // Choice, ordering and matching answers are short plain lists such as "A, C", so the same
        // text serves the rich and the plain placeholder.
        const QString t = TakerAnswerText(type, n);
        put("[A_G_U_RTF]", t, false, from);
        put("[A_G_U]", t, false, from);
    }

    // In mode 4 the stored answers to Short Answer and Numeric questions are not listed; the
    // taker's text was already placed above.
    if (!(m_mode == 4 && shortTypes)) {
        if (m_mode == 5) {
            // A Likert question has no correct answer, so its placeholders are only emptied.
            if (type == QLatin1String("Likert")) {
                put("[A_GA_U_RTF]", QString(), false, from);
                put("[A_GA_U]", QString(), false, from);
            } else {
                const QString c = CorrectAnswerText(type, n, answers);
                const QString plain = PlainText(c);
                put("[A_GA_U_RTF]", c, true, from);
                put("[A_GA_U]", plain, false, from);
            }
        }
        int hint = from;
        for (int k = 1; k <= n; ++k) {
            // The marker goes back without a line break, unlike with sections and questions, so
            // copies are separated by nothing but what the answer block itself contains.
            const int at = pasteBlock(m_answerBlock, kA, kA, hint);
            if (at < 0)
                break;
            hint = at;
            const bool matching = type == QLatin1String("Matching");
            // On the printed test the answer text would give the solution away for these types, so
            // it is blanked.
            if (m_mode == 1 && (shortTypes || type == QLatin1String("Fill in the Blanks"))) {
                put("[A_TEXTRTF]", QString(), false, at);
                put("[A_TEXT]", QString(), false, at);
            } else {
                // Text and mark of a Matching row must use the same position; row 3 of 4 shows
                // answer 2 and, further down, the mark for 2.
                const int i = matching ? MatchingPosition(k, n) : k;
                const QString plain = PlainText(answer(i));
                if (m_mode == 4 && type == QLatin1String("Fill in the Blanks"))
                    put("[A_TEXTRTF]", takerBlanks.value(i - 1), true, at);
                else
                    put("[A_TEXTRTF]", answer(i), true, at);
                put("[A_TEXT]", plain, false, at);
            }
            QString withLine, without;
            if (shortTypes) {
                if (m_mode == 1) {
                    withLine = AnswerMark(true, type, k);
                    without = AnswerMark(false, type, k);
                } else {
                    // The stored answers to these types are alternatives, so outside mode 1 they
                    // carry just a letter.
                    withLine = without = AnswerLetter(k);
                }
            } else if (matching) {
                const int mp = MatchingPosition(k, n);
                withLine = QStringLiteral("  ") + AnswerMark(true, type, mp);
                without = QStringLiteral("  ") + AnswerMark(false, type, mp);
            } else {
                // Gives for example "B  X" for a chosen second answer and "B ____" on the printed
                // test. [A_U] takes the form with the line, [A_N] the one without.
                withLine = AnswerLetter(k) + u' ' + AnswerMark(true, type, k);
                without = AnswerLetter(k) + u' ' + AnswerMark(false, type, k);
            }
            put("[A_U]", withLine, false, at);
            put("[A_N]", without, false, at);
        }
    }
    // Also reached when no copies were made, so the marker does not stay in the text and catch the
    // answers of the next question.
    removeMarker(kA, from);
}
