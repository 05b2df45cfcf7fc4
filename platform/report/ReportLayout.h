#pragma once
// Lays a report out onto pages: the sections in their order over the rows of the
// main table (the first that is not "admin"), groups with their headers and
// footers, totals, page headers and footers, and subreports. The result is the
// pages as drawn items plus the details rows as records, which the painter,
// the preview, the printer and the exporters share.
#include "platform/report/ReportTemplate.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace platform::report {

// The rows a table was given, copied when it was bound.
struct TableData {
    QString name;
    bool bound = false;
    QStringList columns;
    QList<QVector<QVariant>> rows;
    int column(const QString& name) const;   // -1 when missing
};

// A report with its data: its definition as the program may have changed it
// (formula texts, colour formulas) and its tables.
struct ReportInstance {
    ReportDefinition definition;
    QList<TableData> tables;
    QList<ReportInstance> subreports;   // in the order of definition.subreports
};

struct PageItem {
    enum Kind { Text, Line, Box, Fill };
    Kind kind = Text;
    QRectF rect;             // points on the page
    QString text;
    QString fontFamily;
    double fontSize = 9;
    bool bold = false;
    bool italic = false;
    Align align = Align::Left;
    int colour = 0;          // 0xBBGGRR
    double lineWidth = 0.5;
};

struct RenderedPage {
    QList<PageItem> items;
};

// One value of a details row as the exporters write it.
struct RecordCell {
    QVariant value;          // typed: double, QString, bool, QDateTime or Null
    QString text;            // as printed
};

struct Rendering {
    PageSetup page;
    QList<RenderedPage> pages;
    QList<QList<RecordCell>> records;
};

// Lays the report out; raises ErrFormula or ErrData when a formula or a field fails.
Rendering LayOut(const ReportInstance& report, const QDateTime& printDate);

} // namespace platform::report
