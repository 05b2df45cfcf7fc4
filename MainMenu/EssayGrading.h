#pragma once
// The rules of essay grading that need no window: counting words, the essay
// report's condition, the percent of a score and storing a graded essay.
#include <QList>
#include <QString>
#include <cstdint>

class VLDatabase;

namespace EssayGrading {

// One essay answer: question number, attempt and section.
struct EssayKey {
    int32_t de_id = 0;
    int32_t su_id = 0;
    int32_t section_id = 0;
};

// Maximal runs of a to z, A to Z and the apostrophe.
int wordCount(const QString& text);
// "There are no words.", "There is one word.", "There are n words."
QString wordCountMessage(int words);

// The essay report's condition for the test and class and the answers chosen:
// one answer, or several each matched by its own three keys.
QString reportCondition(int32_t testId, int32_t classId, const EssayKey& answer);
QString reportCondition(int32_t testId, int32_t classId, const QList<EssayKey>& answers);

// The share of the points a score stands for (0.5 for half), 0 for a question of no points.
float scorePercent(double score, double points);

struct EssaySave {
    EssayKey key;
    QString answerRtf;
    QString comments;
    bool scoreChanged = false;
    double score = 0;
    double points = 0;
};

// Stores the answer and comments and, when the score changed, the score, the
// attempt's and the section's sums and their pass flags, all or nothing;
// errors are raised after the rollback.
void saveEssay(VLDatabase& vldb, const EssaySave& save);

} // namespace EssayGrading

namespace EssayGrading {
// The stored answer and comments of an essay; false when the row is gone.
bool readEssay(VLDatabase& vldb, const EssayKey& key, QString& answerRtf, QString& comments);
} // namespace EssayGrading
