#pragma once
// A suite database with its facade, and the rows the test-model tests build on.
#include "common/VLDatabase.h"
#include "platform/VLError.h"
#include "tests/support/ErrorNumber.h"
#include "tests/support/FacadeFixture.h"

#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace vts::test {

// The numbers of a question-bank filter, without the closing -1.
inline QList<int> filterNumbers(const QString& filter)
{
    QList<int> out;
    const QRegularExpression re(QStringLiteral("(-?\\d+),"));
    for (auto it = re.globalMatch(filter); it.hasNext();)
        out.append(it.next().captured(1).toInt());
    return out;
}

class ModelDbTest : public FacadeDbTest {
protected:
    void sql(const QString& s) { vldb->ExecuteSQL(s); }
    QString b(bool v) { return vldb->Database().EscapeBoolDB(v, true); }
    // The stored value as it is (Null stays Null).
    QVariant field(const QString& column, const QString& table, const QString& where)
    {
        RecordsetPtr rs = vldb->Database().RunSQLReturnRS(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(column, table, where), 3, 1, 1);
        EXPECT_EQ(rs->RecordCount(), 1) << where.toStdString();
        const QVariant v = rs->Eof() ? QVariant() : rs->value(0);
        rs->Close();
        return v;
    }
    int count(const QString& table, const QString& where) { return vldb->Count(table, where); }

    // A question of a section: number, subject, type, answers, correct text, random answers.
    void addQuestion(int32_t section, int32_t number, int32_t topic = 0, const QString& type = QStringLiteral("Multiple Choice"),
                     const QStringList& answers = {}, const QString& correct = QString(), bool randomAnswers = false)
    {
        QString cols = QStringLiteral("q_number, tst_id, section_id, topic_id, q_type, q_random, q_numberofanswers, q_correct");
        QString vals = QStringLiteral("%1, 1, %2, %3, '%4', %5, %6, '%7'")
                           .arg(number)
                           .arg(section)
                           .arg(topic)
                           .arg(type, b(randomAnswers))
                           .arg(answers.size())
                           .arg(correct);
        for (int i = 0; i < answers.size(); ++i) {
            cols += QStringLiteral(", q_answer%1").arg(i + 1);
            vals += QStringLiteral(", '%1'").arg(answers[i]);
        }
        sql(QStringLiteral("INSERT INTO vl_questions (%1) VALUES (%2)").arg(cols, vals));
    }

};

} // namespace vts::test
