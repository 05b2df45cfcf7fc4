/*
 * Formula text is compiled once into a tree of FormulaNode and then evaluated as often as needed
 * against a FormulaContext. Parser splits the whole text into tokens in its constructor and builds
 * the tree by recursive descent; Evaluator walks that tree and calls the context for fields, other
 * formulas and page data. Values travel as QVariant holding a double, a QString, a bool or a
 * QDateTime, with a null variant standing for Null. Variables are kept in the context's globals,
 * so they outlast a single evaluation and are shared by formulas run with the same context. Syntax
 * errors are raised while compiling, type errors and unknown names only while evaluating.
 */
#include "platform/report/ReportFormula.h"
#include "platform/report/ReportError.h"
#include "platform/VB.h"
#include "platform/rtf/RtfReader.h"

#include <QList>
#include <cmath>

namespace platform::report {

namespace {

// Words such as and, mod and if arrive as Ident, not Op; the parser tells them apart by their
// text.
enum class Tok { End, Number, String, Field, FormulaRef, Ident, Op };

struct Token {
    Tok kind = Tok::End;
    QString text;      // identifier (lower case), operator, string value, field parts "table.col"
    double number = 0;
    // Offset from 0 in the formula text; the error messages add 1.
    int pos = 0;
};

// Counts guarded parser calls, not brackets. A pair of parentheses costs five of them (statement,
// expression, notExpr, unary and the bracket itself), so 39 nested pairs fit and the 40th is
// refused.
constexpr int kMaxDepth = 200;

} // namespace

// One node of the parsed tree. The meaning of a, b and the order of kids depend on kind, and
// Evaluator relies on that order: left then right for Binary; condition, then-branch and optional
// else-branch for If; statements in source order for Sequence.
struct FormulaNode {
    enum Kind { Literal, FieldRef, FormulaCall, Variable, Unary, Binary, If, Call, Declare, Assign, Sequence };
    Kind kind = Literal;
    QVariant value;            // literal
    // Declare keeps the variable name in a and the type word in b; FieldRef keeps table and
    // column. The other kinds that carry a name or operator use a alone.
    QString a, b;              // field table/column, names, operator, declared type
    QList<std::shared_ptr<FormulaNode>> kids;
    int pos = 0;
};

namespace {

using NodePtr = std::shared_ptr<FormulaNode>;

// Recursive-descent parser for one formula, used once: construct it, then call program. Each level
// of precedence is a method that calls the next tighter one, from loosest to tightest: or, and,
// not, comparison, &, + and -, then * / mod, then a sign.
class Parser {
public:
    // Lexing here means the token list already ends with End before program runs, which peek and
    // take depend on. A bad character is therefore reported before any grammar error.
    Parser(const QString& name, const QString& text) : m_name(name), m_text(text) { lex(); }

    // Parses the whole text and insists that nothing is left over: "1 2" parses the 1, finds no
    // semicolon and fails at the 2. An empty text gives a Sequence without kids, which evaluates
    // to Null.
    NodePtr program()
    {
        NodePtr seq = node(FormulaNode::Sequence, 0);
        parseStatements(seq, false);
        if (peek().kind != Tok::End)
            fail(QStringLiteral("\"%1\" is not expected here").arg(peek().text), peek().pos);
        return seq;
    }

private:
    [[noreturn]] void fail(const QString& what, int pos) const
    {
        RaiseReport(ErrFormula, QStringLiteral("Error in formula {@%1}: %2 (at character %3).").arg(m_name, what).arg(pos + 1));
    }

    NodePtr node(FormulaNode::Kind k, int pos)
    {
        auto n = std::make_shared<FormulaNode>();
        n->kind = k;
        n->pos = pos;
        return n;
    }

    // Splits the text into tokens in one pass. The comment test comes before the operators, so //
    // is not read as two divisions, and a // inside quotes is part of the text because the string
    // branch consumes it whole.
    void lex()
    {
        const int n = int(m_text.size());
        int i = 0;
        while (i < n) {
            const QChar c = m_text[i];
            if (c.isSpace()) {
                ++i;
            } else if (c == u'/' && i + 1 < n && m_text[i + 1] == u'/') {
                while (i < n && m_text[i] != u'\n' && m_text[i] != u'\r')
                    ++i;
            } else if (c == u'"') {
                Token t{Tok::String, QString(), 0, i};
                ++i;
                // A doubled quote stands for one quote inside the text, so "a""b" yields a"b. An
                // unclosed text is reported at its opening quote.
                for (;;) {
                    if (i >= n)
                        fail(QStringLiteral("a text is not closed"), t.pos);
                    if (m_text[i] == u'"') {
                        if (i + 1 < n && m_text[i + 1] == u'"') {
                            t.text += u'"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    t.text += m_text[i++];
                }
                m_tokens.append(t);
            } else if (c.isDigit() || (c == u'.' && i + 1 < n && m_text[i + 1].isDigit())) {
                Token t{Tok::Number, QString(), 0, i};
                if (c == u'0' && i + 1 < n && (m_text[i + 1] == u'x' || m_text[i + 1] == u'X')) {
                    // Hex takes one to eight digits, read as unsigned: 0xFFFFFFFF is 4294967295.
                    // With no digit after 0x the conversion fails and the number is refused.
                    int j = i + 2;
                    while (j < n && std::isxdigit(m_text[j].toLatin1()))
                        ++j;
                    bool ok = false;
                    t.number = double(m_text.mid(i + 2, j - i - 2).toLongLong(&ok, 16));
                    if (!ok || j - i - 2 > 8)
                        fail(QStringLiteral("\"%1\" is not a number").arg(m_text.mid(i, j - i)), i);
                    i = j;
                } else {
                    // There is no exponent form: 1e5 becomes the number 1 followed by the
                    // identifier e5, which the parser then rejects.
                    int j = i;
                    while (j < n && m_text[j].isDigit())
                        ++j;
                    if (j < n && m_text[j] == u'.') {
                        ++j;
                        while (j < n && m_text[j].isDigit())
                            ++j;
                    }
                    bool ok = false;
                    t.number = m_text.mid(i, j - i).toDouble(&ok);
                    if (!ok || !std::isfinite(t.number))
                        fail(QStringLiteral("\"%1\" is not a number").arg(m_text.mid(i, j - i)), i);
                    i = j;
                }
                m_tokens.append(t);
            } else if (c == u'{') {
                // The field ends at the first closing brace, so a name cannot contain one.
                const int close = int(m_text.indexOf(u'}', i));
                if (close < 0)
                    fail(QStringLiteral("a field is not closed"), i);
                const QString inner = m_text.mid(i + 1, close - i - 1).trimmed();
                Token t{Tok::Field, inner, 0, i};
                if (inner.startsWith(u'@')) {
                    t.kind = Tok::FormulaRef;
                    t.text = inner.mid(1).trimmed();
                    if (t.text.isEmpty())
                        fail(QStringLiteral("a formula field has no name"), i);
                } else {
                    // Both parts must be non-empty. Only the first dot separates them, so {a.b.c}
                    // is table a, column b.c; primary splits at the same dot.
                    const int dot = int(inner.indexOf(u'.'));
                    if (dot <= 0 || dot == inner.size() - 1)
                        fail(QStringLiteral("\"{%1}\" is not a field {table.column}").arg(inner), i);
                }
                m_tokens.append(t);
                i = close + 1;
            } else if (c.isLetter() || c == u'_') {
                int j = i;
                while (j < n && (m_text[j].isLetterOrNumber() || m_text[j] == u'_'))
                    ++j;
                // Lower-casing here makes keywords, functions and variables case-insensitive.
                // Comparisons with identifier text further on, and the keys used in globals, must
                // therefore be in lower case.
                m_tokens.append(Token{Tok::Ident, m_text.mid(i, j - i).toLower(), 0, i});
                i = j;
            } else {
                // Two-character operators are tried first, otherwise <= would be split into < and
                // =. A lone colon is in neither list and is refused.
                static const QString two[] = {QStringLiteral(":="), QStringLiteral("<>"), QStringLiteral("<="), QStringLiteral(">=")};
                Token t{Tok::Op, QString(), 0, i};
                for (const QString& op : two)
                    if (m_text.mid(i, 2) == op)
                        t.text = op;
                if (t.text.isEmpty()) {
                    if (!QStringLiteral("+-*/&=<>();,").contains(c))
                        fail(QStringLiteral("the character \"%1\" is not part of a formula").arg(c), i);
                    t.text = c;
                }
                i += int(t.text.size());
                m_tokens.append(t);
            }
        }
        // The End token sits just past the last character, so an error about a formula that stops
        // too soon points behind its text.
        m_tokens.append(Token{Tok::End, QString(), 0, n});
    }

    // Looking past the end gives the End token again, so callers may look ahead without checking
    // the length.
    const Token& peek(int ahead = 0) const { return m_tokens[std::min<qsizetype>(m_at + ahead, m_tokens.size() - 1)]; }
    // Never steps beyond End; taking repeatedly at the end keeps returning it.
    Token take() { Token t = peek(); if (m_at < m_tokens.size() - 1) ++m_at; return t; }
    bool isOp(const char* op, int ahead = 0) const { return peek(ahead).kind == Tok::Op && peek(ahead).text == QLatin1String(op); }
    bool isWord(const char* w, int ahead = 0) const { return peek(ahead).kind == Tok::Ident && peek(ahead).text == QLatin1String(w); }
    void expectOp(const char* op)
    {
        if (!isOp(op))
            fail(QStringLiteral("\"%1\" is expected").arg(QLatin1String(op)), peek().pos);
        take();
    }

    // Placed in the methods through which nesting recurs, it turns excessive nesting into a
    // formula error instead of letting the parser's recursion exhaust the stack. The count drops
    // again when the scope is left, so long but flat formulas are not affected by it.
    struct DepthGuard {
        DepthGuard(Parser& p, int pos) : m_p(p) { if (++m_p.m_depth > kMaxDepth) m_p.fail(QStringLiteral("the formula is nested too deeply"), pos); }
        ~DepthGuard() { --m_p.m_depth; }
        Parser& m_p;
    };

    // Statements until the end, or until ")" when inside parentheses.
    void parseStatements(const NodePtr& seq, bool inParens)
    {
        for (;;) {
            // Empty statements are skipped, so leading, doubled and trailing semicolons are
            // harmless: "a;; b;" gives two statements.
            while (isOp(";"))
                take();
            if (peek().kind == Tok::End || (inParens && isOp(")")))
                break;
            seq->kids.append(statement());
            // Without a semicolon the list ends here; the caller decides whether the next token is
            // allowed, program wanting End and primary wanting a closing bracket.
            if (!isOp(";"))
                break;
        }
        if (seq->kids.isEmpty() && !inParens)
            return;
    }

    // A type word added here also needs its starting value in defaultOf, where an unlisted type
    // starts as the number 0.
    static bool isTypeWord(const QString& w)
    {
        return w == u"numbervar" || w == u"stringvar" || w == u"booleanvar" || w == u"datetimevar" || w == u"currencyvar"
            || w == u"datevar";
    }

    // Tells a declaration, an assignment and a plain expression apart by looking ahead before
    // taking anything.
    NodePtr statement()
    {
        DepthGuard g(*this, peek().pos);
        // The scope word is taken only when a type word follows it; otherwise global, local and
        // shared remain ordinary identifiers.
        int skip = 0;
        if (isWord("global") || isWord("local") || isWord("shared"))
            skip = 1;
        if (peek(skip).kind == Tok::Ident && isTypeWord(peek(skip).text)) {
            // Every variable lives for the whole rendering, whatever its scope word.
            if (skip)
                take();
            const Token type = take();
            const Token name = take();
            if (name.kind != Tok::Ident)
                fail(QStringLiteral("a variable name is expected"), name.pos);
            NodePtr d = node(FormulaNode::Declare, type.pos);
            d->a = name.text;
            d->b = type.text;
            if (isOp(":=")) {
                take();
                d->kids.append(expression());
            }
            return d;
        }
        // Only := assigns. A single = is a comparison, so "x = 5" yields a Boolean and leaves x
        // alone.
        if (peek().kind == Tok::Ident && isOp(":=", 1)) {
            const Token name = take();
            take();
            NodePtr a = node(FormulaNode::Assign, name.pos);
            a->a = name.text;
            a->kids.append(expression());
            return a;
        }
        return expression();
    }

    // An if is recognised only at the start of an expression. Its condition is an expression, but
    // its branches are statements, so they may assign without brackets.
    NodePtr expression()
    {
        DepthGuard g(*this, peek().pos);
        if (isWord("if")) {
            const Token t = take();
            NodePtr n = node(FormulaNode::If, t.pos);
            n->kids.append(expression());
            if (!isWord("then"))
                fail(QStringLiteral("\"then\" is expected"), peek().pos);
            take();
            n->kids.append(statement());
            // An else belongs to the nearest if: in "if a then if b then 1 else 2" the 2 is used
            // when a is true and b is not.
            if (isWord("else")) {
                take();
                n->kids.append(statement());
            }
            return n;
        }
        return orExpr();
    }

    NodePtr binary(const QString& op, int pos, NodePtr l, NodePtr r)
    {
        NodePtr n = node(FormulaNode::Binary, pos);
        n->a = op;
        n->kids = {std::move(l), std::move(r)};
        return n;
    }

    // The loop makes the operator group to the left, and calling andExpr for the operands makes
    // and bind tighter: "a or b and c" is a or (b and c).
    NodePtr orExpr()
    {
        NodePtr l = andExpr();
        while (isWord("or")) {
            const Token t = take();
            l = binary(QStringLiteral("or"), t.pos, l, andExpr());
        }
        return l;
    }
    NodePtr andExpr()
    {
        NodePtr l = notExpr();
        while (isWord("and")) {
            const Token t = take();
            l = binary(QStringLiteral("and"), t.pos, l, notExpr());
        }
        return l;
    }
    // Looser than the comparisons, so "not a = b" means not (a = b).
    NodePtr notExpr()
    {
        DepthGuard g(*this, peek().pos);
        if (isWord("not")) {
            const Token t = take();
            NodePtr n = node(FormulaNode::Unary, t.pos);
            n->a = QStringLiteral("not");
            n->kids.append(notExpr());
            return n;
        }
        return comparison();
    }
    NodePtr comparison()
    {
        NodePtr l = concat();
        // A single test rather than a loop, so comparisons do not chain: in "1 < 2 < 3" the second
        // < is left over and program rejects it.
        if (isOp("=") || isOp("<>") || isOp("<") || isOp(">") || isOp("<=") || isOp(">=")) {
            const Token t = take();
            l = binary(t.text, t.pos, l, concat());
        }
        return l;
    }
    // Looser than + and -, so "n" & 1 + 2 adds first and joins the text with 3.
    NodePtr concat()
    {
        NodePtr l = additive();
        while (isOp("&")) {
            const Token t = take();
            l = binary(QStringLiteral("&"), t.pos, l, additive());
        }
        return l;
    }
    // Groups to the left: 10 - 4 - 3 is (10 - 4) - 3 = 3.
    NodePtr additive()
    {
        NodePtr l = multiplicative();
        while (isOp("+") || isOp("-")) {
            const Token t = take();
            l = binary(t.text, t.pos, l, multiplicative());
        }
        return l;
    }
    // mod shares the level of * and /, so 7 mod 4 * 2 is (7 mod 4) * 2 = 6.
    NodePtr multiplicative()
    {
        NodePtr l = unary();
        while (isOp("*") || isOp("/") || isWord("mod")) {
            const Token t = take();
            l = binary(t.text, t.pos, l, unary());
        }
        return l;
    }
    // Recurses on itself, so repeated signs are accepted, as in 2 - -3.
    NodePtr unary()
    {
        DepthGuard g(*this, peek().pos);
        if (isOp("-") || isOp("+")) {
            const Token t = take();
            NodePtr n = node(FormulaNode::Unary, t.pos);
            n->a = t.text;
            n->kids.append(unary());
            return n;
        }
        return primary();
    }
    // The token is taken before the switch, so the isOp tests below look at the one after it.
    NodePtr primary()
    {
        const Token t = take();
        switch (t.kind) {
        case Tok::Number: {
            NodePtr n = node(FormulaNode::Literal, t.pos);
            n->value = t.number;
            return n;
        }
        case Tok::String: {
            NodePtr n = node(FormulaNode::Literal, t.pos);
            n->value = t.text;
            return n;
        }
        case Tok::Field: {
            NodePtr n = node(FormulaNode::FieldRef, t.pos);
            // The lexer has already made sure that a dot with text on both sides is present.
            const int dot = int(t.text.indexOf(u'.'));
            n->a = t.text.left(dot).trimmed();
            n->b = t.text.mid(dot + 1).trimmed();
            return n;
        }
        case Tok::FormulaRef: {
            NodePtr n = node(FormulaNode::FormulaCall, t.pos);
            n->a = t.text;
            return n;
        }
        case Tok::Ident: {
            if (t.text == u"true" || t.text == u"false") {
                NodePtr n = node(FormulaNode::Literal, t.pos);
                n->value = t.text == u"true";
                return n;
            }
            // Values are laid out as 0xBBGGRR, so red is 255 and blue 16711680. The -1 is only a
            // mark inside this table and becomes Null below, which FormulaColour turns back into
            // -1.
            static const QHash<QString, int> colours = {
                {QStringLiteral("white"), 0xFFFFFF}, {QStringLiteral("crwhite"), 0xFFFFFF},
                {QStringLiteral("black"), 0}, {QStringLiteral("crblack"), 0},
                {QStringLiteral("silver"), 0xC0C0C0}, {QStringLiteral("crsilver"), 0xC0C0C0},
                {QStringLiteral("red"), 0x0000FF}, {QStringLiteral("crred"), 0x0000FF},
                {QStringLiteral("green"), 0x008000}, {QStringLiteral("crgreen"), 0x008000},
                {QStringLiteral("blue"), 0xFF0000}, {QStringLiteral("crblue"), 0xFF0000},
                {QStringLiteral("yellow"), 0x00FFFF}, {QStringLiteral("cryellow"), 0x00FFFF},
                {QStringLiteral("nocolor"), -1}, {QStringLiteral("crnocolor"), -1}};
            // Colour names are resolved before calls and variables, so a name in the table reads
            // as its colour even if a variable of that name is declared.
            if (colours.contains(t.text)) {
                NodePtr n = node(FormulaNode::Literal, t.pos);
                const int c = colours.value(t.text);
                n->value = c < 0 ? QVariant() : QVariant(double(c));
                return n;
            }
            if (isOp("(")) {
                take();
                NodePtr n = node(FormulaNode::Call, t.pos);
                n->a = t.text;
                if (!isOp(")")) {
                    for (;;) {
                        // Arguments are expressions, not statements; an assignment as an argument
                        // needs its own parentheses.
                        n->kids.append(expression());
                        if (!isOp(","))
                            break;
                        take();
                    }
                }
                expectOp(")");
                return n;
            }
            static const QStringList keywords = {QStringLiteral("then"), QStringLiteral("else"), QStringLiteral("and"),
                QStringLiteral("or"), QStringLiteral("mod"), QStringLiteral("if"), QStringLiteral("not")};
            // Without this test a misplaced keyword would become a variable node and fail only at
            // evaluation. An if as an operand, as in "1 + if", also ends here and needs
            // parentheses.
            if (keywords.contains(t.text))
                fail(QStringLiteral("\"%1\" is not expected here").arg(t.text), t.pos);
            NodePtr n = node(FormulaNode::Variable, t.pos);
            n->a = t.text;
            return n;
        }
        case Tok::Op:
            if (t.text == u"(") {
                // Parentheses hold a whole statement list whose value is that of its last
                // statement: with x declared as a number, "(x := 2; x + 1)" is 3.
                NodePtr seq = node(FormulaNode::Sequence, t.pos);
                DepthGuard g(*this, t.pos);
                parseStatements(seq, true);
                if (seq->kids.isEmpty())
                    fail(QStringLiteral("empty parentheses"), t.pos);
                expectOp(")");
                return seq;
            }
            fail(QStringLiteral("\"%1\" is not expected here").arg(t.text), t.pos);
        case Tok::End:
            break;
        }
        // Reached only for End; the other kinds have returned or failed inside the switch.
        fail(QStringLiteral("the formula ends too early"), t.pos);
    }

    QString m_name;
    QString m_text;
    QList<Token> m_tokens;
    qsizetype m_at = 0;
    // Current number of live DepthGuard objects.
    int m_depth = 0;
};

// ---- evaluation -------------------------------------------------------------

bool isNumber(const QVariant& v) { return v.typeId() == QMetaType::Double; }
// These tests match the exact stored type: a variant holding an int is not a number here. That is
// why FormulaValue converts field values and why numeric results below are returned as double.
bool isText(const QVariant& v) { return v.typeId() == QMetaType::QString; }
bool isBool(const QVariant& v) { return v.typeId() == QMetaType::Bool; }
bool isDate(const QVariant& v) { return v.typeId() == QMetaType::QDateTime; }

QString typeName(const QVariant& v)
{
    if (v.isNull()) return QStringLiteral("Null");
    if (isNumber(v)) return QStringLiteral("a number");
    if (isText(v)) return QStringLiteral("a text");
    if (isBool(v)) return QStringLiteral("a Boolean");
    if (isDate(v)) return QStringLiteral("a date");
    return QStringLiteral("a value");
}

// Computes the value of a tree for one call of evaluate. It keeps no results itself; what must
// survive, the variables, is written to the context's globals.
class Evaluator {
public:
    Evaluator(const QString& name, FormulaContext& ctx) : m_name(name), m_ctx(ctx) {}

    [[noreturn]] void fail(const FormulaNode& n, const QString& what) const
    {
        RaiseReport(ErrFormula, QStringLiteral("Error in formula {@%1}: %2 (at character %3).").arg(m_name, what).arg(n.pos + 1));
    }

    // Null is refused here, unlike in text. Callers that let Null pass through test for it before
    // calling.
    double num(const FormulaNode& n, const QVariant& v, const char* what)
    {
        if (!isNumber(v))
            fail(n, QStringLiteral("%1 needs a number, not %2").arg(QLatin1String(what), typeName(v)));
        return v.toDouble();
    }
    // Null reads as an empty text, so a Null replacement in replace deletes the matches.
    QString text(const FormulaNode& n, const QVariant& v, const char* what)
    {
        if (v.isNull())
            return QString();
        if (!isText(v))
            fail(n, QStringLiteral("%1 needs a text, not %2").arg(QLatin1String(what), typeName(v)));
        return v.toString();
    }
    // A condition: Null counts as false.
    bool truth(const FormulaNode& n, const QVariant& v)
    {
        if (v.isNull())
            return false;
        if (!isBool(v))
            fail(n, QStringLiteral("a condition needs a Boolean, not %1").arg(typeName(v)));
        return v.toBool();
    }
    // Stops overflow and undefined results at the operation that produced them, before an infinity
    // can spread into later figures.
    QVariant checkedNumber(const FormulaNode& n, double x)
    {
        if (!std::isfinite(x))
            fail(n, QStringLiteral("the result is not a finite number"));
        return x;
    }

    QVariant eval(const FormulaNode& n)
    {
        switch (n.kind) {
        case FormulaNode::Literal:
            return n.value;
        case FormulaNode::FieldRef:
            // Field values are normalised first, so an integer column can take part in arithmetic.
            // The result of another formula is used as it comes.
            return FormulaValue(m_ctx.field(n.a, n.b));
        case FormulaNode::FormulaCall:
            return m_ctx.formula(n.a);
        case FormulaNode::Variable: {
            // A declared variable wins over a function of the same name. Undeclared names are
            // tried as functions without arguments, which is how pagenumber works without
            // brackets.
            const auto it = m_ctx.globals.constFind(n.a);
            if (it != m_ctx.globals.constEnd())
                return *it;
            return call(n, {});
        }
        case FormulaNode::Declare: {
            // The starting value is set only the first time, so a running total survives repeated
            // evaluation: "numbervar t; t := t + 5" run three times with one context gives 15. A
            // declaration with its own value sets it again on each run.
            if (!m_ctx.globals.contains(n.a))
                m_ctx.globals.insert(n.a, defaultOf(n.b));
            if (!n.kids.isEmpty())
                m_ctx.globals[n.a] = assignable(n, n.b, eval(*n.kids[0]));
            return m_ctx.globals.value(n.a);
        }
        case FormulaNode::Assign: {
            if (!m_ctx.globals.contains(n.a))
                fail(n, QStringLiteral("the variable %1 is not declared").arg(n.a));
            // The value is computed before the reference to the old one is taken, because the
            // expression may itself declare a variable, as in "x := (numbervar y := 2; y)", and
            // inserting into globals can invalidate references into it.
            QVariant v = eval(*n.kids[0]);
            const QVariant& old = m_ctx.globals[n.a];
            // A variable keeps the type of the value it holds. Null may always be stored, and a
            // variable holding Null accepts a value of another type.
            if (!old.isNull() && !v.isNull() && old.typeId() != v.typeId())
                fail(n, QStringLiteral("%1 holds %2 and cannot take %3").arg(n.a, typeName(old), typeName(v)));
            m_ctx.globals[n.a] = v;
            return v;
        }
        case FormulaNode::Sequence: {
            QVariant last;
            for (const auto& k : n.kids)
                last = eval(*k);
            return last;
        }
        case FormulaNode::If:
            // Only the chosen branch is evaluated, so "if x = 0 then 0 else 1 / x" does not divide
            // by zero. A Null condition takes the else-branch, and without one the result is Null.
            if (truth(n, eval(*n.kids[0])))
                return eval(*n.kids[1]);
            return n.kids.size() > 2 ? eval(*n.kids[2]) : QVariant();
        case FormulaNode::Unary: {
            const QVariant v = eval(*n.kids[0]);
            if (n.a == u"not")
                return v.isNull() ? QVariant() : QVariant(!truth(n, v));
            if (v.isNull())
                return QVariant();
            const double x = num(n, v, "a sign");
            return n.a == u"-" ? -x : x;
        }
        case FormulaNode::Binary:
            return binary(n);
        case FormulaNode::Call:
            return call(n, n.kids);
        }
        return QVariant();
    }

    // Starting value of a declared type; assignable also reads the permitted type from it.
    // numbervar and currencyvar fall through to the number 0.
    static QVariant defaultOf(const QString& type)
    {
        if (type == u"stringvar")
            return QString();
        if (type == u"booleanvar")
            return false;
        if (type == u"datetimevar" || type == u"datevar")
            return QVariant();
        return 0.0;
    }
    QVariant assignable(const FormulaNode& n, const QString& type, const QVariant& v)
    {
        const QVariant d = defaultOf(type);
        // Null on either side passes. The date types start as Null, so this test does not restrict
        // what they are given.
        if (!v.isNull() && !d.isNull() && d.typeId() != v.typeId())
            fail(n, QStringLiteral("%1 cannot take %2").arg(type, typeName(v)));
        return v;
    }

    QVariant binary(const FormulaNode& n)
    {
        const QString& op = n.a;
        // Handled before both sides are evaluated, so the right side runs only when the left does
        // not settle the result. That lets "not isnull(x) and x > 3" skip the comparison for a
        // Null x. Null counts as false.
        if (op == u"and" || op == u"or") {
            const bool l = truth(n, eval(*n.kids[0]));
            if (op == u"and" && !l)
                return false;
            if (op == u"or" && l)
                return true;
            return truth(n, eval(*n.kids[1]));
        }
        const QVariant l = eval(*n.kids[0]);
        const QVariant r = eval(*n.kids[1]);
        // Must stay ahead of the Null test: joining treats Null as an empty text, while the
        // operators below return Null as soon as one side is Null. Even Null = Null is Null, so
        // only isnull detects it.
        if (op == u"&")
            return FormulaValueText(l) + FormulaValueText(r);
        if (l.isNull() || r.isNull())
            return QVariant();
        if (op == u"=" || op == u"<>" || op == u"<" || op == u">" || op == u"<=" || op == u">=") {
            // Both sides are reduced to a negative, zero or positive c that serves all six
            // operators. Texts compare without regard to case, so "ABC" = "abc" is true, and false
            // sorts before true.
            int c = 0;
            if (isNumber(l) && isNumber(r))
                c = l.toDouble() < r.toDouble() ? -1 : (l.toDouble() > r.toDouble() ? 1 : 0);
            else if (isText(l) && isText(r))
                c = l.toString().compare(r.toString(), Qt::CaseInsensitive);
            else if (isDate(l) && isDate(r))
                c = l.toDateTime() < r.toDateTime() ? -1 : (l.toDateTime() > r.toDateTime() ? 1 : 0);
            else if (isBool(l) && isBool(r))
                c = int(l.toBool()) - int(r.toBool());
            else
                fail(n, QStringLiteral("%1 cannot be compared with %2").arg(typeName(l), typeName(r)));
            if (op == u"=") return c == 0;
            if (op == u"<>") return c != 0;
            if (op == u"<") return c < 0;
            if (op == u">") return c > 0;
            if (op == u"<=") return c <= 0;
            return c >= 0;
        }
        if (op == u"+" && isText(l) && isText(r))
            return l.toString() + r.toString();
        // Dates count in days and fractions of days: adding 1.5 moves the date by 129600000
        // milliseconds. The date has to be on the left; a number plus a date fails as arithmetic.
        if ((op == u"+" || op == u"-") && isDate(l) && isNumber(r)) {
            const double days = op == u"+" ? r.toDouble() : -r.toDouble();
            // Checked before the conversion, so the milliseconds stay within 2.592e14 and fit a
            // 64-bit integer.
            if (std::fabs(days) > 3.0e6)
                fail(n, QStringLiteral("the date is out of range"));
            return l.toDateTime().addMSecs(qint64(std::llround(days * 86400000.0)));
        }
        // msecsTo measures from left to right, hence the negative divisor: 3 January minus 1
        // January is -172800000 / -86400000 = 2 days.
        if (op == u"-" && isDate(l) && isDate(r))
            return double(l.toDateTime().msecsTo(r.toDateTime())) / -86400000.0;
        const double x = num(n, l, "arithmetic");
        const double y = num(n, r, "arithmetic");
        if (op == u"+") return checkedNumber(n, x + y);
        if (op == u"-") return checkedNumber(n, x - y);
        if (op == u"*") return checkedNumber(n, x * y);
        // Covers both / and mod, the only operators still possible here.
        if (y == 0)
            fail(n, QStringLiteral("division by zero"));
        if (op == u"/") return checkedNumber(n, x / y);
        // The remainder keeps the sign of the left side: -7 mod 3 is -1. Fractions are allowed, so
        // 7.5 mod 2 is 1.5.
        return checkedNumber(n, std::fmod(x, y));   // mod
    }

    // Runs a built-in function. The arguments are all evaluated first, from left to right, and
    // only then is the name looked up. They are passed apart from n because a Variable node
    // arrives here with an empty list.
    QVariant call(const FormulaNode& n, const QList<NodePtr>& argNodes)
    {
        QList<QVariant> a;
        for (const auto& k : argNodes)
            a.append(eval(*k));
        const QString& f = n.a;
        // Checks the number of arguments, both limits included. It has to run before a branch
        // indexes a.
        auto need = [&](int lo, int hi) {
            if (a.size() < lo || a.size() > hi)
                fail(n, QStringLiteral("%1 takes %2 argument(s), not %3").arg(f, lo == hi ? QString::number(lo) : QStringLiteral("%1 to %2").arg(lo).arg(hi)).arg(a.size()));
        };
        if (f == u"pagenumber") { need(0, 0); return double(m_ctx.pageNumber()); }
        if (f == u"totalpagecount") { need(0, 0); return double(m_ctx.pageCount()); }
        if (f == u"printdate" || f == u"currentdate" || f == u"currentdatetime") { need(0, 0); return m_ctx.printDate(); }
        if (f == u"isnull") { need(1, 1); return a[0].isNull(); }
        if (f == u"totext" || f == u"cstr") {
            need(1, 2);
            // Null becomes an empty text here, whereas most text and number functions below hand
            // Null on.
            if (a[0].isNull())
                return QString();
            if (isNumber(a[0])) {
                // For a number the second argument is either a format text or a count of decimals.
                // Without one, two decimals are used: totext(1234.5) is formatted with #,##0.00,
                // and totext(1234.5, 0) with #,##0.
                if (a.size() == 2 && isText(a[1]))
                    return vb::Format(a[0], a[1].toString());
                const int places = a.size() == 2 ? int(num(n, a[1], "the number of decimals")) : 2;
                if (places < 0 || places > 15)
                    fail(n, QStringLiteral("the number of decimals must be 0 to 15"));
                return vb::Format(a[0], places ? QStringLiteral("#,##0.") + QString(places, u'0') : QStringLiteral("#,##0"));
            }
            if (a.size() == 2)
                return vb::Format(a[0], text(n, a[1], "a format"));
            return FormulaValueText(a[0]);
        }
        if (f == u"tonumber" || f == u"val") {
            need(1, 1);
            if (a[0].isNull()) return QVariant();
            if (isNumber(a[0])) return a[0];
            if (isBool(a[0])) return a[0].toBool() ? 1.0 : 0.0;
            // Only texts get this far; a date is refused by text. The temporary byte array lives
            // until the call is finished, so the pointer into it stays valid.
            return vb::Val(text(n, a[0], f.toLatin1().constData()));
        }
        if (f == u"rtftext") {
            // the text of a rich-text value as it reads, a plain text as it is
            need(1, 1);
            if (a[0].isNull()) return QVariant();
            const QString s = text(n, a[0], "this function");
            // Only a value that starts with the RTF signature is converted and trimmed; other
            // texts are returned with their blanks.
            return s.startsWith(QLatin1String("{\\rtf")) ? rtf::plainTextOf(s).trimmed() : s;
        }
        if (f == u"trim" || f == u"ltrim" || f == u"rtrim" || f == u"uppercase" || f == u"ucase" || f == u"lowercase"
            || f == u"lcase" || f == u"length" || f == u"len") {
            need(1, 1);
            if (a[0].isNull()) return QVariant();
            const QString s = text(n, a[0], "this function");
            if (f == u"trim") return s.trimmed();
            if (f == u"ltrim") { qsizetype i = 0; while (i < s.size() && s[i].isSpace()) ++i; return s.mid(i); }
            if (f == u"rtrim") { qsizetype i = s.size(); while (i > 0 && s[i - 1].isSpace()) --i; return s.left(i); }
            if (f == u"uppercase" || f == u"ucase") return s.toUpper();
            if (f == u"lowercase" || f == u"lcase") return s.toLower();
            // Counts UTF-16 units, so a character outside the basic plane counts as two. The
            // length of Null is Null, not 0.
            return double(s.size());
        }
        if (f == u"left" || f == u"right") {
            need(2, 2);
            if (a[0].isNull()) return QVariant();
            const QString s = text(n, a[0], "this function");
            const double k = num(n, a[1], "a length");
            if (k < 0) fail(n, QStringLiteral("a length cannot be negative"));
            // Limited as a double before the cast, so a huge length simply gives the whole text
            // instead of overflowing. A fraction is cut off: 1.9 takes one character.
            const qsizetype len = qsizetype(std::min<double>(k, double(s.size())));
            return f == u"left" ? s.left(len) : s.right(len);
        }
        if (f == u"mid") {
            need(2, 3);
            if (a[0].isNull()) return QVariant();
            const QString s = text(n, a[0], "mid");
            const double start = num(n, a[1], "a start");
            if (start < 1) fail(n, QStringLiteral("the start of mid must be 1 or more"));
            double len = a.size() == 3 ? num(n, a[2], "a length") : double(s.size());
            if (len < 0) fail(n, QStringLiteral("a length cannot be negative"));
            // Positions count from 1, so mid("report", 3, 2) is "po". A start beyond the end gives
            // an empty text and is caught before the cast, so a huge start cannot overflow it.
            if (start > double(s.size())) return QString();
            return s.mid(qsizetype(start) - 1, qsizetype(std::min<double>(len, double(s.size()))));
        }
        if (f == u"instr") {
            need(2, 2);
            if (a[0].isNull() || a[1].isNull()) return QVariant();
            // The position counts from 1 and ignores case: instr("Report", "PORT") is 3. Not found
            // is -1 + 1 = 0.
            return double(text(n, a[0], "instr").indexOf(text(n, a[1], "instr"), 0, Qt::CaseInsensitive) + 1);
        }
        if (f == u"replace") {
            need(3, 3);
            if (a[0].isNull()) return QVariant();
            const QString what = text(n, a[1], "replace");
            // Qt would insert the replacement around each character when the search text is empty,
            // so the value is returned unchanged instead.
            if (what.isEmpty()) return a[0];
            return text(n, a[0], "replace").replace(what, text(n, a[2], "replace"), Qt::CaseInsensitive);
        }
        if (f == u"round" || f == u"truncate" || f == u"abs" || f == u"int") {
            need(1, f == u"round" || f == u"truncate" ? 2 : 1);
            if (a[0].isNull()) return QVariant();
            const double x = num(n, a[0], "this function");
            if (f == u"abs") return std::fabs(x);
            // Rounds towards minus infinity, so int(-2.5) is -3 while truncate(-2.5) is -2.
            if (f == u"int") return std::floor(x);
            // Negative counts work to the left of the decimal point: round(1250, -2) scales to
            // 12.5, rounds to 13 and returns 1300.
            const double d = a.size() == 2 ? num(n, a[1], "the number of decimals") : 0;
            if (d < -15 || d > 15) fail(n, QStringLiteral("the number of decimals must be -15 to 15"));
            if (f == u"truncate") { const double p = std::pow(10.0, d); return checkedNumber(n, std::trunc(x * p) / p); }
            // Half away from zero, as report designers expect of a printed figure.
            const double p = std::pow(10.0, d);
            return checkedNumber(n, std::round(x * p) / p);
        }
        if (f == u"color" || f == u"rgb") {
            need(3, 3);
            int c[3];
            for (int i = 0; i < 3; ++i) {
                const double v = num(n, a[i], "a colour part");
                if (v < 0 || v > 255) fail(n, QStringLiteral("a colour part must be 0 to 255"));
                c[i] = int(v);
            }
            // Red goes into the lowest byte, in the 0xBBGGRR layout FormulaColour expects:
            // color(255, 128, 0) is 255 + 128 * 256 = 33023.
            return double(c[0] | (c[1] << 8) | (c[2] << 16));
        }
        if (f == u"space") {
            need(1, 1);
            const double k = num(n, a[0], "space");
            if (k < 0 || k > 10000) fail(n, QStringLiteral("space takes 0 to 10000"));
            return QString(qsizetype(k), u' ');
        }
        // Separates a bare name from a call only to word the message. Names are not checked while
        // parsing, so a misspelt one compiles and fails when its node is first evaluated.
        if (argNodes.isEmpty() && a.isEmpty() && n.kind == FormulaNode::Variable)
            fail(n, QStringLiteral("%1 is neither a declared variable nor a function").arg(f));
        fail(n, QStringLiteral("there is no function %1").arg(f));
    }

private:
    QString m_name;
    // Held by reference; the context must outlive the Evaluator.
    FormulaContext& m_ctx;
};

} // namespace

CompiledFormula::CompiledFormula(const QString& name, const QString& text) : m_name(name)
{
    // The parser is needed only here: the nodes hold their own copies of names and values, so the
    // tree does not depend on it. A syntax error leaves this constructor by way of RaiseReport.
    Parser p(name, text);
    m_root = p.program();
}
CompiledFormula::~CompiledFormula() = default;
// The tree is never changed after parsing, so copies share it.
CompiledFormula::CompiledFormula(const CompiledFormula&) = default;
CompiledFormula& CompiledFormula::operator=(const CompiledFormula&) = default;
CompiledFormula::CompiledFormula(CompiledFormula&&) noexcept = default;
CompiledFormula& CompiledFormula::operator=(CompiledFormula&&) noexcept = default;

// The formula itself does not change, but the context may: declarations and assignments write to
// its globals, so the order in which formulas are evaluated can affect their results.
QVariant CompiledFormula::evaluate(FormulaContext& context) const
{
    // The tree is gone once this object has been moved from; evaluating it then gives Null.
    if (!m_root)
        return QVariant();
    Evaluator e(m_name, context);
    return e.eval(*m_root);
}

// Brings a raw value into the types the evaluator tests for. Anything that is neither one of them
// nor convertible to a number ends as text.
QVariant FormulaValue(const QVariant& raw)
{
    if (raw.isNull() || !raw.isValid())
        return QVariant();
    switch (raw.typeId()) {
    case QMetaType::Double:
    case QMetaType::QString:
    case QMetaType::Bool:
    case QMetaType::QDateTime:
        return raw;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Float:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        // A double holds integers exactly only up to 2^53, so larger 64-bit values are rounded:
        // 9007199254740993 becomes 9007199254740992.
        return raw.toDouble();
    case QMetaType::QDate:
        // A pure date becomes midnight, which FormulaValueText later prints without a time.
        return QDateTime(raw.toDate(), QTime(0, 0));
    case QMetaType::QByteArray:
        return QString::fromUtf8(raw.toByteArray());
    default:
        if (raw.canConvert<double>() && raw.typeId() != QMetaType::QString) {
            bool ok = false;
            const double d = raw.toDouble(&ok);
            if (ok)
                return d;
        }
        return raw.toString();
    }
}

// Text form used by the & operator and by totext for values other than numbers. Null gives an
// empty text even when a format is supplied.
QString FormulaValueText(const QVariant& value, const QString& format)
{
    if (value.isNull() || !value.isValid())
        return QString();
    if (!format.isEmpty())
        return vb::Format(value, format);
    switch (value.typeId()) {
    case QMetaType::Double:
        return vb::CStr(value.toDouble());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDateTime: {
        const QDateTime d = value.toDateTime();
        // The pattern is fixed and does not follow the user's locale: 5 March 2024, 14:07 prints
        // as 3/5/2024 2:07:00 PM. A moment exactly at midnight prints as the date alone.
        return d.time() == QTime(0, 0) ? d.toString(QStringLiteral("M/d/yyyy")) : d.toString(QStringLiteral("M/d/yyyy h:mm:ss AP"));
    }
    default:
        return value.toString();
    }
}

// Turns a formula result into a colour number, with -1 for Null, the value nocolor evaluates to.
int FormulaColour(const QVariant& value, const QString& name)
{
    if (value.isNull())
        return -1;
    if (value.typeId() != QMetaType::Double)
        RaiseReport(ErrFormula, QStringLiteral("Error in formula %1: a colour must be a number, not %2.").arg(name, typeName(value)));
    const double c = value.toDouble();
    // Tested before the cast to int, so fractions, negative numbers and values above 16777215 are
    // reported rather than cut down to some other colour.
    if (c < 0 || c > 0xFFFFFF || c != std::floor(c))
        RaiseReport(ErrFormula, QStringLiteral("Error in formula %1: %2 is not a colour 0xBBGGRR.").arg(name, vb::CStr(c)));
    return int(c);
}

} // namespace platform::report
