// The totals, percent and pass flag of a section and of the whole test.
#include "Rizode/AttemptQuestion.h"
#include "Rizode/modTotals.h"
#include "common/VLSection.h"
#include "common/VLTest.h"
#include "platform/rtf/RichTextModel.h"

#include <gtest/gtest.h>

namespace {

using Q = rizode::AttemptQuestion;

// points, fraction (nullptr: omitted), incorrect-answer points, omissions counted
struct Rec {
    double points;
    // Kept as text, as the record stores it. "0" is an answered, wrong question; nullptr is one
    // without an answer.
    const char* fraction;
    double incorrect = 0;
    bool omitCounts = false;
};

// fill() turns short records into a section of the lists. The tests compute totals from those
// lists, judge them against a pass mark and copy them into a VLSection or VLTest, checking the
// figures at each step.
class Totals : public ::testing::Test {
protected:
    rtf::RichTextModel box1, box2;
    rizode::WorkBoxes boxes{box1, box2};
    rizode::AttemptQuestionLists lists;

    void fill(int section, std::initializer_list<Rec> recs)
    {
        lists.ensureSection(section);
        for (const Rec& r : recs) {
            Q q;
            q.setField(Q::questionType, QStringLiteral("Multiple Choice"));
            q.setNumber(Q::points, r.points);
            // On for each record, so a fraction such as "0.5" earns its share instead of 0.
            q.setFlag(Q::partialCredit, true);
            q.setNumber(Q::incorrectPoints, r.incorrect);
            q.setFlag(Q::countOmittedAsIncorrect, r.omitCounts);
            // Without a fraction the answer and status stay unset, and scoring then sees an
            // omitted question.
            if (r.fraction) {
                q.setField(Q::takerAnswer, QStringLiteral("0"));
                q.setField(Q::status, QStringLiteral("Answered"));
                q.setField(Q::fractionCorrect, QString::fromUtf8(r.fraction));
            }
            lists.add(section, q);
        }
    }
};

TEST_F(Totals, SectionTable)
{
    const struct {
        const char* name;
        std::initializer_list<Rec> recs;
        // Compared with the percent rounded to two places: 2 of 3 is 66.666..., rounded to 66.67,
        // which passes a mark of 66.67 and fails 66.68. Unrounded it would fail both.
        double mark;
        // Omitted questions still count as possible: 4 * 0.5 = 2 of 8 gives 25. Earned points may
        // go below zero, so one counted omission gives -1 of 4, or -25 percent, which fails even a
        // mark of 0.
        float earned, possible, percent;
        // With no possible points the percent is 0, which passes a mark of 0 and no higher one.
        bool passed;
    } cases[] = {
        {"two of three", {{1, "1"}, {1, "1"}, {1, "0"}}, 66.67, 2, 3, 66.67f, true},
        {"just below the mark", {{1, "1"}, {1, "1"}, {1, "0"}}, 66.68, 2, 3, 66.67f, false},
        {"partial credit", {{4, "0.5"}, {4, nullptr}}, 25, 2, 8, 25, true},
        {"zero points, zero mark", {{0, "1"}}, 0, 0, 0, 0, true},
        {"zero points, a mark", {{0, "1"}}, 10, 0, 0, 0, false},
        {"no answers, omissions cost", {{2, nullptr, -1, true}, {2, nullptr, -1, false}}, 0, -1, 4, -25, false},
        {"thirds", {{1, "0.3333333"}, {2, "1"}}, 77.78, 2.3333333f, 3, 77.78f, true},
    };
    int s = 0;
    for (const auto& c : cases) {
        // Each case gets a section of its own, counted from 1, so earlier records do not add to
        // its totals.
        fill(++s, c.recs);
        // The fixture is also called Totals, so the result type needs its namespace here.
        const rizode::Totals t = rizode::sectionTotals(lists, s, boxes);
        EXPECT_FLOAT_EQ(t.earned, c.earned) << c.name;
        EXPECT_FLOAT_EQ(t.possible, c.possible) << c.name;
        EXPECT_FLOAT_EQ(t.percent, c.percent) << c.name;
        VLSection section;
        section.PassFailPercent = c.mark;
        EXPECT_EQ(rizode::sectionPassed(section, t), c.passed) << c.name;
        rizode::storeSectionTotals(section, t);
        EXPECT_DOUBLE_EQ(section.total, c.possible) << c.name;
        EXPECT_DOUBLE_EQ(section.LastScore, c.earned) << c.name;
        EXPECT_DOUBLE_EQ(section.percent, c.percent) << c.name;
    }
}

TEST_F(Totals, TestOverEverySection)
{
    fill(1, {{1, "1"}, {1, "0"}});
    fill(2, {{2, "1"}, {4, nullptr}});
    fill(3, {{10, "1"}});   // beyond the sections counted
    // Points are summed over sections 1 and 2: 1 + 2 earned of 2 + 6 gives 37.5. An average of the
    // two section percents would give about 41.67, and section 3 would make it 13 of 18.
    const rizode::Totals t = rizode::testTotals(lists, 2, boxes);
    EXPECT_FLOAT_EQ(t.earned, 3);
    EXPECT_FLOAT_EQ(t.possible, 8);
    EXPECT_FLOAT_EQ(t.percent, 37.5f);
    VLTest test;
    rizode::storeTestTotals(test, t);
    EXPECT_FLOAT_EQ(test.score, 3);
    EXPECT_FLOAT_EQ(test.total, 8);
    EXPECT_FLOAT_EQ(test.percent, 37.5f);
    // No sections means nothing possible; the percent must be 0, not the result of a division by
    // zero.
    const rizode::Totals none = rizode::testTotals(lists, 0, boxes);
    EXPECT_EQ(none.possible, 0);
    EXPECT_EQ(none.percent, 0);
}

} // namespace
