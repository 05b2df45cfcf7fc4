#pragma once
// The new-test wizard's work without its window: the random draw from a bank, the
// count grid's rules, the activation period, the new-class checks, and building
// the test, its section and its questions in one transaction.
#include <QDateTime>
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class VLDatabase;

namespace WizNewTest {

// n of the bank's question ids in random order, from the program's generator
// (vb::Rng, which tests seed); raises application error 538 when n exceeds them.
std::vector<int32_t> DrawQuestions(const std::vector<int32_t>& ids, int n);

// The bank's question ids in the order the bank's statement gives them.
std::vector<int32_t> BankQuestionIds(VLDatabase& vldb, int32_t subjectId);
// The number of questions in the bank.
int32_t BankQuestionCount(VLDatabase& vldb, int32_t subjectId);

// The Select cell while typing: a text that is not a number becomes "0".
QString TypedCount(const QString& text);
// The Select cell when the box is left: more than the bank holds becomes that count.
QString LeftCount(const QString& text, int32_t available);
// The sum of the Select column.
int32_t Total(const QStringList& selects);

// The activation period of the new test: from today at 00:00:00 to the same day a
// month later at 23:59:59.
QDateTime ActivationFrom(const QDate& today);
QDateTime ActivationTo(const QDate& today);

// The class code typed for "New [class]": the message that refuses it (with its
// message box style), nothing when it may be created. An empty code is refused
// silently (an empty text, style 0).
struct Refusal {
    QString text;
    int style = 0;
};
std::optional<Refusal> NewClassRefusal(VLDatabase& vldb, const QString& code, const QString& designation);
// Stores the class, logs it for the user, enrols the user in it; its id.
int32_t CreateClass(VLDatabase& vldb, const QString& code, int32_t userId);

// What Finish builds.
struct Bank {
    int32_t subjectId = 0;
    int select = 0;
};
struct Plan {
    QString name;
    QString description;
    int32_t classId = 0;
    int32_t userId = 0;
    QDateTime activeFrom;
    QDateTime activeTo;
    int retakeChoice = 0;   // 0 none, 1 unlimited, 2 limited
    int retakeLimit = 1;
    bool multipleScores = false;
    QList<Bank> banks;      // in grid order
};
struct Built {
    int32_t testId = 0;
    int32_t sectionId = 0;
    double total = 0;
    int questions = 0;
};
// Writes everything in one transaction of the main database; on any error the
// transaction is rolled back and the error raised again. A commit that fails is
// an error too.
Built BuildTest(VLDatabase& vldb, const Plan& plan);

} // namespace WizNewTest
