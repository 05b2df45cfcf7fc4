#pragma once
// The facade through which the programs reach the shared database: the owned
// session, the institution's settings and designations, the stand-alone settings,
// enrolment, single-row and count queries, lock clean-up, logins and logging.
#include "common/CDAC_ADO.h"
#include "common/KeyedList.h"
#include "common/modCache.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <memory>

class VLDatabase {
public:
    // Creates the session and opens the databases with the version check on.
    // With params, the session uses that record (not owned) instead of the registry's.
    explicit VLDatabase(CDAC_ADO_Params* params = nullptr, bool overrideVersionCheck = false);
    ~VLDatabase();
    VLDatabase(const VLDatabase&) = delete;
    VLDatabase& operator=(const VLDatabase&) = delete;

    CDAC_ADO& Database() { return *m_db; }

    QString mediaPath();
    QString InstitutionName();
    QString InstitutionAdditionalInfo();
    QString GenericDisclaimer();

    bool isStandalone();
    int16_t StandaloneExitOption();
    int16_t StandaloneLoginOption();
    int16_t StandaloneTakeOption();
    // True, false or Null.
    QVariant StandaloneOtherOption(int32_t whichoption);

    bool IsTestInClassbyID(int32_t testId, int32_t classId);
    void EnrollIntoTest(int32_t classId, int32_t userId);
    bool IsTakerInClassbyID(int32_t userId, int32_t classId);
    void EnrollTakerInClassbyID(int32_t userId, int32_t classId);

    QString TakerReferenceSingular();
    QString TakerReferencePlural();
    QString AdministratorReferenceSingular();
    QString AdministratorReferencePlural();
    QString InstructorReferenceSingular();
    QString InstructorReferencePlural();
    QString ClassReferenceSingular();
    QString ClassReferencePlural();

    // The user's type when the name and password belong to a user, else 0.
    int32_t VerifyUserLogin(const QString& userName, const QString& pw, int32_t& uid, bool& disabledReport);

    void ExecuteSQL(const QString& sqlstr);
    QVariant SelectSingletonField(const QString& fieldName, const QString& tableName, const QString& whereText);
    // The one matching row, each value keyed by its column name, in column order.
    KeyedList SelectSingleton(const QString& fieldnames, const QString& tableName, const QString& whereText);
    int32_t CountDistinct(const QString& fieldName, const QString& tableName, const QString& whereText);
    int32_t Count(const QString& tableName, const QString& whereText, int32_t dbtype = 1);
    void DestroyAllLocksForTaker(int32_t userId);
    int32_t GetUserType(int32_t userId);
    bool NeedsAdminULDPrompt();
    void ClearNeedsAdminULDPrompt();

    // Writes one log row when the log level selects its type; an empty message becomes "...".
    void Log(QString& msg0, int32_t logType, int32_t userId, const QString& computerName);
    void Log(const QString& msg0, int32_t logType, int32_t userId, const QString& computerName)
    {
        QString m = msg0;
        Log(m, logType, userId, computerName);
    }
    bool IsTestBeingEdited(int32_t testId);
    int32_t logLevel();
    void setLogLevel(int32_t level);

    // The data folder of the session ("path").
    QString dataPath();

    // The logo file to show in the test taker's windows, or empty. The cache needs the
    // session's folders and creation time (modCache::CacheSession::of(session)).
    QString SuggestedLogo(const modCache::CacheSession& session);

    // The question numbers of the attempt's section in the order they were presented,
    // each keyed by its decimal text. Numbers without a stored position fill the free
    // positions: the unordered detail rows first, then the expected questions no detail
    // row names.
    KeyedList ListPNOrderedQuestionsFromSummary(int32_t suId, int32_t sectionId);
    // The attempt's bank questions, else the section's questions by number.
    KeyedList ExpectedQuestionsOfAttempt(int32_t suId, int32_t sectionId);
    // The questions chosen by the attempt's stored bank filter; empty when the attempt
    // used no bank, when the filter chose every question, or when it cannot be read.
    KeyedList BankQuestionsOfAttempt(int32_t suId, int32_t sectionId);
    // The section's questions by number; raises 521 with checkBank on a section drawn
    // from a bank; with shuffle, a section marked random comes back in random order.
    KeyedList SectionQuestionList(int32_t sectionId, bool checkBank, bool shuffle);
    KeyedList DetailQuestionsOfAttempt(int32_t suId, int32_t sectionId);
    KeyedList UnorderedDetailQuestions(int32_t suId, int32_t sectionId);

private:
    QString designation(int index, const char* column);
    void InsertLogRow(QString& msg0, int32_t logType, int32_t userId, const QString& computerName);
    QString adminText(const char* column);
    KeyedList numbersOf(const QString& sql, const QString& column);

    std::unique_ptr<CDAC_ADO> m_db;
    QString m_designation[8];
    bool m_designationLoaded[8] = {};
};
