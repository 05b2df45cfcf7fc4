// The stop rules of a section and the notice that says why it closed.
#include "Rizode/AttemptQuestion.h"
#include "Rizode/modSectionStop.h"
#include "common/RTFBuilder.h"
#include "common/VLSection.h"
#include "platform/rtf/RichTextModel.h"
#include "tests/support/ErrorNumber.h"

#include <gtest/gtest.h>

namespace {

using Q = rizode::AttemptQuestion;

const char* kPassed = "Section has been passed.";
const char* kCorrect = "Number of questions answered correctly has been reached.";
const char* kIncorrect = "Number of questions answered incorrectly has been reached.";

// One record: its points and its fraction; an answered one has an answer.
struct Rec {
    double points;
    const char* fraction;   // nullptr: not answered
};

struct Rules {
    bool pass = false;
    double mark = 0;
    bool corr = false;
    int corrNum = 0;
    bool inc = false;
    int incNum = 0;
    bool partialIsWrong = false;
};

class SectionStop : public ::testing::Test {
protected:
    rtf::RichTextModel box1, box2, view;
    rizode::WorkBoxes boxes{box1, box2};

    // The result, and the notice's lines as the taker reads them.
    bool run(const Rules& r, std::initializer_list<Rec> recs, QStringList* lines)
    {
        VLSection s;
        s.IsStopWhenPass = r.pass;
        s.PassFailPercent = r.mark;
        s.IsStopWhenCorr = r.corr;
        s.StopWhenCorrNum = r.corrNum;
        s.IsStopWhenInc = r.inc;
        s.StopWhenIncNum = r.incNum;
        s.StopCountPartialAsIncorrect = r.partialIsWrong;
        rizode::AttemptQuestionLists lists;
        lists.ensureSection(2);
        for (const Rec& rec : recs) {
            Q q;
            q.setField(Q::questionType, QStringLiteral("Multiple Choice"));
            q.setNumber(Q::points, rec.points);
            q.setFlag(Q::partialCredit, true);
            if (rec.fraction) {
                q.setField(Q::takerAnswer, QStringLiteral("0"));
                q.setField(Q::status, QStringLiteral("Answered"));
                q.setField(Q::fractionCorrect, QString::fromUtf8(rec.fraction));
            }
            lists.add(2, q);
        }
        RTFBuilder notice;
        const bool stop = rizode::StopSection(s, lists, 2, notice, boxes);
        notice.DisplayRTF(view);
        lines->clear();
        for (const QString& l : view.Text().split(QStringLiteral("\r\n")))
            if (!l.trimmed().isEmpty())
                lines->append(l.trimmed());
        return stop;
    }
};

TEST_F(SectionStop, RulesTable)
{
    const struct {
        const char* name;
        Rules rules;
        std::initializer_list<Rec> recs;
        bool stop;
        std::initializer_list<const char*> reasons;
    } cases[] = {
        {"all three hold", {true, 50, true, 2, true, 1}, {{1, "1"}, {1, "1"}, {1, "0"}}, true, {kPassed, kCorrect, kIncorrect}},
        {"pass and correct", {true, 50, true, 2, true, 2}, {{1, "1"}, {1, "1"}, {1, "0"}}, true, {kPassed, kCorrect}},
        {"zero correct threshold at once", {false, 0, true, 0}, {{1, nullptr}}, true, {kCorrect}},
        {"zero incorrect threshold at once", {false, 0, false, 0, true, 0}, {{1, nullptr}}, true, {kIncorrect}},
        {"zero pass mark at once", {true, 0}, {{1, nullptr}}, true, {kPassed}},
        {"partial counts as correct", {false, 0, true, 1, true, 1}, {{2, "0.5"}}, true, {kCorrect}},
        {"partial counts as incorrect", {false, 0, true, 1, true, 1, true}, {{2, "0.5"}}, true, {kIncorrect}},
        {"unanswered count in the whole", {true, 50}, {{1, "1"}, {1, "1"}, {1, nullptr}, {1, nullptr}}, true, {kPassed}},
        {"mark just above", {true, 50.01}, {{1, "1"}, {1, "1"}, {1, nullptr}, {1, nullptr}}, false, {}},
        {"zero-point section", {true, 10}, {{0, "1"}, {0, "1"}}, false, {}},
        {"zero-point section, zero mark", {true, 0}, {{0, "1"}}, true, {kPassed}},
        {"answered at zero is incorrect", {false, 0, false, 0, true, 1}, {{1, "0"}}, true, {kIncorrect}},
        {"unanswered is neither", {false, 0, true, 1, true, 1}, {{1, nullptr}, {1, nullptr}}, false, {}},
        {"two thirds against 66.67", {true, 66.67}, {{1, "1"}, {1, "1"}, {1, "0"}}, true, {kPassed}},
        {"two thirds against 66.68", {true, 66.68}, {{1, "1"}, {1, "1"}, {1, "0"}}, false, {}},
        {"empty section", {true, 1, true, 1, true, 1}, {}, false, {}},
    };
    for (const auto& c : cases) {
        QStringList lines;
        EXPECT_EQ(run(c.rules, c.recs, &lines), c.stop) << c.name;
        QStringList expected{QStringLiteral("Testing for this section is closed because:")};
        for (const char* r : c.reasons)
            expected.append(QString::fromUtf8(r));
        expected.append(QStringLiteral("Your test results have been saved."));
        EXPECT_EQ(lines, expected) << c.name << ": " << lines.join(QStringLiteral(" | ")).toStdString();
    }
}

TEST_F(SectionStop, AFieldThatIsNoNumberReachesTheCaller)
{
    QStringList lines;
    EXPECT_EQ(vts::test::errorNumber([&] { run({}, {{1, "half"}}, &lines); }), 13);
}

} // namespace
