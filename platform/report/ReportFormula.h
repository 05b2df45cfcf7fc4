#pragma once
// The report formulas: texts, numbers, Booleans, fields {table.col}, other
// formulas {@name}, arithmetic, "&", comparisons, and/or/not, if-then-else,
// global variables with ":=", ";"-separated statements giving the last value,
// "//" comments, colours (0xBBGGRR numbers, white and a few names) and the
// functions of docs/report-templates.md. A formula is compiled once; a failure
// to parse or to evaluate raises ErrFormula naming the formula.
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>
#include <memory>

namespace platform::report {

struct FormulaNode;

// What a formula reads while it runs.
class FormulaContext {
public:
    virtual ~FormulaContext() = default;
    // The value of {table.col} for the current row; raises when there is no such field.
    virtual QVariant field(const QString& table, const QString& column) = 0;
    // The value of {@name}.
    virtual QVariant formula(const QString& name) = 0;
    virtual int pageNumber() = 0;
    virtual int pageCount() = 0;
    virtual QDateTime printDate() = 0;
    // The rendering's global variables, by lower-case name.
    QHash<QString, QVariant> globals;
};

class CompiledFormula {
public:
    CompiledFormula() = default;
    // Parses text; raises ErrFormula with name and position on a syntax error.
    CompiledFormula(const QString& name, const QString& text);
    ~CompiledFormula();
    CompiledFormula(const CompiledFormula&);
    CompiledFormula& operator=(const CompiledFormula&);
    CompiledFormula(CompiledFormula&&) noexcept;
    CompiledFormula& operator=(CompiledFormula&&) noexcept;

    bool isEmpty() const { return !m_root; }
    const QString& name() const { return m_name; }
    // Runs the formula; Null is a null QVariant, numbers are doubles.
    QVariant evaluate(FormulaContext& context) const;

private:
    QString m_name;
    std::shared_ptr<FormulaNode> m_root;
};

// The text a value prints as, with a Format pattern (empty: the engine's own).
QString FormulaValueText(const QVariant& value, const QString& format = QString());
// A value read from a recordset in the formulas' types: integers and decimals
// become doubles, a date a date-time.
QVariant FormulaValue(const QVariant& raw);
// A colour formula's result as 0xBBGGRR; -1 when it gives no colour (Null).
int FormulaColour(const QVariant& value, const QString& name);

} // namespace platform::report
