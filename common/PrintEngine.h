#pragma once
// The print-template engine: turns a template and one test (with one taker and
// one attempt, or none) into one document in a rich-text box. The template is
// pasted at the box's "[T_TMP]", its blocks are cut into memory and pasted back
// per section, question, answer and subject at engine markers, and the bracketed
// placeholders are replaced by search in the box, ignoring letter case.
//
// Placeholders of a level are searched from the start of the copy of that level's
// block just pasted (header ones from the document's start), and each search goes
// on after the value just inserted: a value holding placeholder text is inserted
// once and never revisited.
//
// Pictures reach the box through the system clipboard, as the printed documents of
// the suite always did; without a GUI application no picture is placed.
#include "common/modCache.h"
#include "common/modGenTest.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

class VLDatabase;
namespace rtf { class RichTextModel; }
namespace platform::db { class Recordset; }

class PrintEngine {
public:
    // Print modes.
    enum Mode { Test = 1, TestKey = 2, ShortKey = 3, StudyGuide = 4, StudyGuideAndKey = 5 };

    PrintEngine(VLDatabase& db, rtf::RichTextModel& output);
    ~PrintEngine();
    PrintEngine(const PrintEngine&) = delete;
    PrintEngine& operator=(const PrintEngine&) = delete;

    // Where media pictures are read from; without one no picture is placed.
    void setCacheSession(const modCache::CacheSession& session);

    // Builds one document at the box's "[T_TMP]". Attempt and taker ids are 0 or
    // negative when there is none. False after the engine's own message box.
    bool BuildDocument(int32_t testId, int32_t classId, int32_t attemptId, int32_t takerId, int mode);

    // ---- State the window reads and sets.
    int16_t testNumber = 0;               // 0: the next document draws one (1..32767)
    bool removeInsertionMarker = true;    // false while collecting several documents
    bool onlyMissed = false;
    bool onlyUserFeedback = false;
    // Called with a number the engine drew (the window shows it in its box).
    std::function<void(int16_t)> testNumberDrawn;

    int mode() const { return m_mode; }
    float totalPoints() const { return m_totalPoints; }
    int32_t testId() const { return m_testId; }
    int32_t classId() const { return m_classId; }

    // ---- The steps, in the order BuildDocument uses them (public for tests).
    struct Block {
        QString content;    // RTF, or plain text when !rich
        bool rich = true;
        bool isEmpty() const { return content.isEmpty(); }
    };
    bool LoadTemplate(int32_t testId);
    // Returns the template text for the test: its own or the default.
    QString TemplateSource(int32_t testId);
    void ApplyConditionalBlocks(const QString& kind, bool remove, int from);
    // Cuts the block between the markers into `block`, leaving `marker`; false when absent.
    bool CutBlock(const QString& begin, const QString& end, const QString& marker, Block& block, int from);
    // Replaces every occurrence from `from` on; returns the number replaced.
    int ReplacePlaceholder(rtf::RichTextModel& box, const QString& placeholder, const QString& value, bool rich, int from = 0);
    void FillSection(platform::db::Recordset& section, int32_t attemptId, int32_t testId);
    void FillQuestions(platform::db::Recordset& questions, const modGenTest::QuestionOrder& order, int32_t attemptId,
                       int sectionStart);
    void InsertQuestionMedia(platform::db::Recordset& question, int from);
    void FillAnswers(platform::db::Recordset& question, int32_t attemptId, int from);
    void ReplaceMediaLinks(int from);
    void FillTopics(int32_t sectionId, int32_t attemptId, int32_t testId, int from);

    QString AnswerMark(bool withLine, const QString& type, int position) const;
    QString TakerAnswerText(const QString& type, int n) const;
    QString CorrectAnswerText(const QString& type, int n, const QStringList& answers);

    // The Matching position of answer k of n (left items first, then right ones).
    static int MatchingPosition(int k, int n);
    // "A" for 1 ... "J" for 10.
    static QString AnswerLetter(int k);

    // Engine state of the current question (set by FillAnswers; tests set them too).
    void setMode(int mode) { m_mode = mode; }
    QString correctAnswer;
    QString takerAnswer;
    QStringList takerBlanks;   // element 0 is blank 1

    const Block& sectionBlock() const { return m_sectionBlock; }
    const Block& questionBlock() const { return m_questionBlock; }
    const Block& answerBlock() const { return m_answerBlock; }
    const Block& topicBlock() const { return m_topicBlock; }

    // The plain text of a rich value, without its trailing line breaks.
    QString PlainText(const QString& rich);
    // Rich parts joined with `separator`, each without its final line break; RTF.
    QString JoinRich(const QStringList& parts, const QString& separator);

private:
    VLDatabase& m_db;
    rtf::RichTextModel& m_box;
    std::unique_ptr<rtf::RichTextModel> m_tmp;          // rtbTmp
    std::unique_ptr<rtf::RichTextModel> m_gAnswerTmp;   // rtbGAnswerTmp
    std::unique_ptr<rtf::RichTextModel> m_plain;
    std::unique_ptr<modCache::CacheSession> m_cache;
    int m_mode = 1;
    int32_t m_testId = 0, m_classId = 0;
    float m_totalPoints = 0;
    float m_sectionPoints = 0;
    Block m_sectionBlock, m_questionBlock, m_answerBlock, m_topicBlock;

    // Finds a unique marker, from `hint` first, then from the start.
    int findMarker(const QString& marker, int hint = 0);
    // Pastes the block over the marker found at `at`; then `after` behind it. Returns the copy's start.
    int pasteBlock(const Block& block, const QString& marker, const QString& after, int hint);
    void removeMarker(const QString& marker, int hint = 0);
    bool lineBreakAt(int position);
    void pasteClipboardPicture();
    bool putPictureOnClipboard(int32_t mediaId);
    static void clearClipboard();
    int32_t ResolveMediaLink(const QString& decoded);
    void showError(const QString& text);
};
