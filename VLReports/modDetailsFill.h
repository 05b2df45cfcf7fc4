#pragma once
// The texts of the details grid's cells, built from a list statement's result by
// the meaning of each value's type, so every engine reads as the Access file did.
#include <QList>
#include <QString>

namespace platform::db {
class Recordset;
}

namespace vlreports {

// Grid cell alignments.
enum { kAlignLeftCenter = 1, kAlignRightCenter = 7 };

struct FillCell {
    QString text;
    int alignment = kAlignLeftCenter;
};

// Type classes: 3 integers, 5 floating and decimal numbers, 202 text, 0 anything else.
int typeClass(int adoType);

// One row of cells per record, one cell per result column, from the current
// record to the end. reportKey is the report (not the layout) key.
QList<QList<FillCell>> fillCells(platform::db::Recordset& rs, const QString& reportKey);

// A stored comment's plain text; empty when it is not readable rich text.
QString commentText(const QString& rtf);
// A number as "#0.00" writes it.
QString twoDecimals(double value);

} // namespace vlreports
