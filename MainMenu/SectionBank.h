#pragma once
// The question selection of a section as its bank string ("false", or a method digit
// with the include flag and the counts), and the figures the randomization page
// checks the counts against: the questions of the section, its subject groups, the
// smallest and average group. No windows: the page shows what these give.
#include <QList>
#include <QPair>
#include <QString>
#include <cstdint>

namespace SectionBank {

// 0 every question, 1 X questions, 2 X subjects, 3 X questions of each subject,
// 4 X subjects with Y questions each, 5 a count per subject.
struct Choice {
    int method = 0;
    bool include = false; // questions without a subject take part (methods 2 to 4)
    int x = 0;
    int y = 0;
    QList<QPair<int32_t, int>> picks; // method 5: subject id and count, in order
};

// Reads a stored string. Empty or "false" (any case) is method 0; a string that does
// not follow its method's form gives that method with the flag false and no counts;
// a method other than 1 to 5 is read as method 0.
Choice read(const QString& bank);
// The string the page stores (the flag written "true" or "False").
QString write(const Choice& choice);
// How the include flag is written.
QString flagText(bool include);

// The figures of a section: Q questions and its groups as the editor lists them
// (counts and subject ids, the group without a subject, id 0, first).
struct Figures {
    int Q = 0;
    int G = 0;            // groups, the no-subject group included
    int R = 0;            // real subjects
    bool hasNone = false; // a group of questions without a subject exists
    int minAll = 0;       // smallest group
    int minSubj = 0;      // smallest real subject
    int avgAll = 0;       // questions per group, rounded
    int avgSubj = 0;      // questions per real subject, rounded
    // Subjects to choose from, and the most questions every one of them has.
    int N(bool include) const { return include ? G : R; }
    int M(bool include) const { return include ? minAll : minSubj; }
};
Figures figures(int questions, const QList<int16_t>& counts, const QList<int32_t>& ids);

// A single group decides the include box: checked when it is the no-subject group,
// cleared when it is a subject; either way the box cannot be changed.
enum class IncludeLock { Free, Checked, Cleared };
IncludeLock includeLock(const Figures& f);

// The "out of" lines of a method (empty when the method shows none).
QString line1(int method, bool include, const Figures& f);
QString line2(int method, bool include, const Figures& f);

// X as the page lowers it when the method is chosen (methods 2 and 3), and on
// leaving the X box; Y on leaving the Y box.
int xOnRefresh(int method, bool include, int x, const Figures& f);
int xOnLeaving(int method, bool include, int x, const Figures& f);
int yOnLeaving(bool include, int y, const Figures& f);

// The questions the choice gives (method 5: the sum of the counts), and the total line.
int total(int method, bool include, int x, int y, int selected, const Figures& f);
QString totalLine(int method, int total);

// A count typed into one of the page's boxes: its whole value, 0 when it is not a number.
int typedCount(const QString& text, bool* isNumber = nullptr);

} // namespace SectionBank
