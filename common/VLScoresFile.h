#pragma once
// Reads the scores file that a Rizode on a stand-alone database wrote for an
// attempt, lists its attempts and imports a chosen one into the central database:
// the file's user matched with a central user, the test and class checked,
// duplicates and retakes asked about, and the attempt written whole or not at all.
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class UserMatcher;
class VLDatabase;

class VLScoresFile {
public:
    // One attempt of the file, as the import window lists it.
    struct Info {
        VLScoresFile* scoresfile = nullptr;
        QString summaryid;
        QString testname;
        QString classname;
        QString takername;
        QDateTime datetaken;
        bool alreadyimported = false;
    };

    VLScoresFile() = default;
    ~VLScoresFile();
    VLScoresFile(const VLScoresFile&) = delete;
    VLScoresFile& operator=(const VLScoresFile&) = delete;

    bool IsInitialized() const { return !m_fileName.isEmpty(); }
    QString FileName() const { return m_fileName; }

    // Raises application error 33 when already set up.
    void Setup(const QString& fileName, VLDatabase& db);
    void GetScoresInfo(QList<Info>& out);
    // Imports attempt summaryId of the file. Without a matcher one is made (see
    // SetMatcherMaker) and handed back, so that later calls reuse it.
    void ImportSummary(int32_t summaryId, std::unique_ptr<UserMatcher>& matcher);

    // What makes the matcher when the caller gives none (the window layer registers it).
    using MatcherMaker = std::function<std::unique_ptr<UserMatcher>()>;
    static void SetMatcherMaker(MatcherMaker maker);

private:
    VLDatabase& db() const { return *m_db; }
    void reopen();
    void attemptUser(int32_t summaryId, QString& id1, int32_t& classId);
    void matchUser(const QString& id1);
    void checkAttempt(int32_t summaryId);
    void checkDuplicates(int32_t summaryId);
    void writeAttempt(int32_t summaryId);

    QString m_fileName;
    VLDatabase* m_db = nullptr;
    UserMatcher* m_matcher = nullptr;     // the caller's, for the call in progress
    QHash<QString, int32_t> m_users;      // file ta_id1 -> central ta_id (0: a new user)
    QHash<QString, int32_t> m_attempts;   // file su_id -> central test id
};
