/*
 * Supplies the report engine tests with one opened template and a set of rows whose printed result
 * can be worked out by hand. A test opens the report, binds the rows to its three tables and its
 * "survey" subreport, and then asks for the rendering, from which the page texts are gathered.
 * Binding has to come before rendering, because a report without data refuses to lay out. Rows in
 * the tables belong together by index, so their order is part of the data.
 */
#pragma once
// The engine tests' template and rows.
#include "platform/report/ReportEngine.h"
#include "tests/support/TestEnv.h"

#include <QDateTime>
#include <QStringList>
#include <memory>

namespace vts::test {

inline QString reportTemplatePath(const QString& name = QStringLiteral("engine_test.rpt"))
{
    return sourceDir() + QStringLiteral("/tests/platform/report/templates/") + name;
}

// The application object is gone once this returns, so the report has to stand without it.
inline std::unique_ptr<platform::report::Report> openTestReport()
{
    platform::report::ReportApplication app;
    return app.OpenReport(reportTemplatePath());
}

inline QDateTime day(int d) { return QDateTime(QDate(2026, 3, d), QTime(0, 0)); }

// Summary rows: class, last name, score (Null for one), started; the classes
// come in as A, B, A so that grouping has to gather them.
inline void bindSample(platform::report::Report& r, int rows = 4)
{
    using V = QVector<QVariant>;
    QList<V> summary, extra;
    const QStringList names = {QStringLiteral("Adams"), QStringLiteral("Clark"), QStringLiteral("Baker"), QStringLiteral("Davis")};
    const QVariant scores[] = {80.0, QVariant(), 90.5, 70.0};
    for (int i = 0; i < rows; ++i) {
        // Up to four rows use the fixed names and scores, whose arrays hold four entries. Beyond
        // that values are computed: row 4 of a large set is "Class B", "Taker0004", 4.0, 5 March.
        const bool small = rows <= 4;
        const QString cls = small ? (i == 1 || i == 3 ? QStringLiteral("Class B") : QStringLiteral("Class A"))
                                  : QStringLiteral("Class %1").arg(QChar(u'A' + i % 3));
        const QString name = small ? names[i] : QStringLiteral("Taker%1").arg(i, 4, 10, QChar(u'0'));
        const QVariant score = small ? scores[i] : QVariant(double(i % 100));
        summary.append(V{cls, name, score, day(1 + i % 28)});
        // One note per summary row, n1 for index 0, lets a test see which row of this table was
        // read.
        extra.append(V{QStringLiteral("n%1").arg(i + 1)});
    }
    // Tables count from 1. The data goes by table name, and a name other than the first two gets
    // the notes.
    for (int t = 1; t <= r.TableCount(); ++t) {
        auto table = r.Tables(t);
        if (table.Name() == u"summary")
            table.SetDataRows({QStringLiteral("cl_name"), QStringLiteral("ta_last"), QStringLiteral("su_score"), QStringLiteral("su_datestarted")}, summary);
        else if (table.Name() == u"admin")
            table.SetDataRows({QStringLiteral("ad_institutioninfo"), QStringLiteral("ad_params")},
                              {V{QStringLiteral("Test Institute"), QStringLiteral("YYYNNY")}});
        else
            table.SetDataRows({QStringLiteral("note")}, extra);
    }
    // Adams has two answers, Davis one, Clark and Baker none. In a large set no summary row bears
    // these names.
    r.OpenSubreport(QStringLiteral("survey")).Tables(1).SetDataRows(
        {QStringLiteral("ta_last"), QStringLiteral("answer"), QStringLiteral("totrecs")},
        {V{QStringLiteral("Adams"), QStringLiteral("Yes"), 3}, V{QStringLiteral("Adams"), QStringLiteral("No"), 1},
         V{QStringLiteral("Davis"), QStringLiteral("Maybe"), 2}});
}

// The texts of every page in drawing order.
inline QStringList pageTexts(const platform::report::Rendering& r)
{
    QStringList out;
    for (const auto& page : r.pages)
        for (const auto& item : page.items)
            if (item.kind == platform::report::PageItem::Text)
                out.append(item.text);
    return out;
}

} // namespace vts::test
