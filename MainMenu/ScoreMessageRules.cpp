#include "MainMenu/ScoreMessageRules.h"

#include "platform/VB.h"
#include "platform/rtf/RtfReader.h"

namespace ScoreMessageRules {

namespace {
const QChar kBar(0x00A6);   // the options' broken bar

QString yesNo(bool b) { return b ? QStringLiteral("Y") : QStringLiteral("N"); }

// A bound value as the message holds it: 0 when the box was empty.
double valueOf(const QString& text) { return text.trimmed().isEmpty() ? 0.0 : vb::Val(text); }

bool matches(const VLMessage& m, int kind, int ownerKind)
{
    return m.MessageOwnerType == ownerKind && m.MessageWhen == AfterMoment && m.MessageType == kind;
}
} // namespace

QStringList lowerQualifiers() { return {QString(), QStringLiteral("="), QStringLiteral(">"), QString(AtLeastCode())}; }
QStringList upperQualifiers() { return {QString(), QStringLiteral("<"), QString(AtMostCode())}; }

QString shownQualifier(const QString& stored)
{
    if (stored == QString(AtLeastCode()))
        return QString(QChar(0x2265));
    if (stored == QString(AtMostCode()))
        return QString(QChar(0x2264));
    return stored;
}

QString storedQualifier(const QString& shown)
{
    if (shown == QString(QChar(0x2265)))
        return QString(AtLeastCode());
    if (shown == QString(QChar(0x2264)))
        return QString(AtMostCode());
    return shown;
}

QStringList headers()
{
    QStringList h(ColumnCount, QString());
    h[ColResult] = QStringLiteral("When result is");
    h[ColScore] = QStringLiteral("When score is");
    h[ColAttempt] = QStringLiteral("When attempt # is");
    h[ColMessage] = QStringLiteral("Message");
    return h;
}

QList<int> columnWidths()
{
    QList<int> w(ColumnCount, 0);
    w[ColResult] = 1500;
    w[ColScore] = 1500;
    w[ColAttempt] = 1500;
    w[ColMessage] = 2500;
    return w;
}

QString resultOf(int kind, const QString& options)
{
    if (kind == DisplayKind) {
        if (options == QStringLiteral("2"))
            return QStringLiteral("Fail");
        if (options == QStringLiteral("1"))
            return QStringLiteral("Pass");
        return QStringLiteral("Either");
    }
    const QStringList parts = options.split(kBar);
    const QString onPass = parts.size() > 7 ? parts[7] : QStringLiteral("Y");
    const QString onFail = parts.size() > 8 ? parts[8] : QStringLiteral("Y");
    if (onPass != QStringLiteral("Y"))
        return QStringLiteral("Fail");
    return onFail == QStringLiteral("Y") ? QStringLiteral("Either") : QStringLiteral("Pass");
}

QString optionsText(int kind, const QString& result, const QString& emailOptions)
{
    const bool pass = result == QStringLiteral("Pass");
    const bool fail = result == QStringLiteral("Fail");
    if (kind == DisplayKind)
        return pass ? QStringLiteral("1") : fail ? QStringLiteral("2") : QStringLiteral("0");
    return emailOptions + kBar + yesNo(!fail) + kBar + yesNo(!pass);
}

QString boundsSummary(const QString& lowType, const QString& lowVal, const QString& highType, const QString& highVal)
{
    QString s;
    if (!lowType.isEmpty())
        s = shownQualifier(lowType) + u' ' + lowVal;
    if (!highType.isEmpty()) {
        if (!s.isEmpty())
            s += QStringLiteral("  &  ");
        s += shownQualifier(highType) + u' ' + highVal;
    }
    return s;
}

QString messageSummary(const QString& plainText) { return plainText.left(20) + QStringLiteral("..."); }

Row makeRow(int kind, const QString& options, const QStringList& bounds, const QString& plainText, const QString& messageText)
{
    Row r;
    r[ColResult] = resultOf(kind, options);
    r[ColScore] = boundsSummary(bounds.value(0), bounds.value(1), bounds.value(2), bounds.value(3));
    r[ColAttempt] = boundsSummary(bounds.value(4), bounds.value(5), bounds.value(6), bounds.value(7));
    r[ColMessage] = messageSummary(plainText);
    for (int i = 0; i < 8; ++i)
        r[ColLowScoreType + i] = bounds.value(i);
    r[ColText] = messageText;
    r[ColOptions] = options;
    return r;
}

Row rowOfMessage(const VLMessage& m, int kind, int position)
{
    const QStringList bounds{m.LessThanScoreType,    vb::CStr(m.LessThanScoreVal),    m.GreaterThanScoreType,
                             vb::CStr(m.GreaterThanScoreVal), m.LessThanAttemptType,  vb::CStr(m.LessThanAttemptVal),
                             m.GreaterThanAttemptType, vb::CStr(m.GreaterThanAttemptVal)};
    Row r = makeRow(kind, m.options, bounds, rtf::plainTextOf(m.MessageText), m.MessageText);
    r[ColPosition] = QString::number(position);
    return r;
}

bool isShown(const VLMessage& m, int kind)
{
    return m.MessageWhen == AfterMoment && m.MessageType == kind && !m.MessageText.isEmpty();
}

void fillMessage(VLMessage& m, const Row& row, int kind, int ownerKind)
{
    m.LessThanScoreType = row[ColLowScoreType];
    m.LessThanScoreVal = valueOf(row[ColLowScoreVal]);
    m.GreaterThanScoreType = row[ColHighScoreType];
    m.GreaterThanScoreVal = valueOf(row[ColHighScoreVal]);
    m.LessThanAttemptType = row[ColLowAttemptType];
    m.LessThanAttemptVal = valueOf(row[ColLowAttemptVal]);
    m.GreaterThanAttemptType = row[ColHighAttemptType];
    m.GreaterThanAttemptVal = valueOf(row[ColHighAttemptVal]);
    m.MessageText = row[ColText];
    m.options = row[ColOptions];
    m.IsActive = true;
    m.MessageWhen = AfterMoment;
    m.MessageType = kind;
    m.MessageOwnerType = ownerKind;
}

QList<Row> rowsOfList(const VLMessageList& list, int kind)
{
    QList<Row> rows;
    for (int i = 1; i <= list.UBound(); ++i) {
        const VLMessagePtr m = list.at(i);
        if (m && isShown(*m, kind))
            rows.append(rowOfMessage(*m, kind, i));
    }
    return rows;
}

void writeBack(const QList<Row>& rows, const VLMessageList& list, int kind, int ownerKind,
               const std::function<void(const VLMessagePtr&)>& append)
{
    auto emptyFrom = [&](int from, int to) {
        for (int j = from; j <= to; ++j) {
            const VLMessagePtr m = list.at(j);
            if (m && matches(*m, kind, ownerKind))
                m->MessageText.clear();
        }
    };
    int i = 1;
    for (const Row& row : rows) {
        bool ok = false;
        const int k = row[ColPosition].toInt(&ok);
        if (ok && k >= 1 && k <= list.UBound()) {
            emptyFrom(i, k - 1);
            if (const VLMessagePtr m = list.at(k))
                fillMessage(*m, row, kind, ownerKind);
            i = k + 1;
        } else {
            auto m = std::make_shared<VLMessage>();
            fillMessage(*m, row, kind, ownerKind);
            append(m);
        }
    }
    emptyFrom(i, list.UBound());
}

CheckResult checkBounds(const Bounds& b, bool withAttempts)
{
    auto empty = [](const QString& s) { return s.trimmed().isEmpty(); };
    struct Pair {
        const QString& type;
        const QString& val;
        Field typeField, valField;
        const char* qualifierMsg;
        const char* valueMsg;
        int check;
    };
    QList<Pair> pairs{
        {b.lowScoreType, b.lowScoreVal, LowScoreType, LowScoreVal, "Please specify the lower bound qualifier for the score.",
         "Please specify the lower bound value for the score.", 1},
        {b.highScoreType, b.highScoreVal, HighScoreType, HighScoreVal, "Please specify the upper bound qualifier for the score.",
         "Please specify the upper bound value for the score.", 3},
    };
    if (withAttempts) {
        pairs.append({b.lowAttemptType, b.lowAttemptVal, LowAttemptType, LowAttemptVal,
                      "Please specify the lower bound qualifier for the attempt number.",
                      "Please specify the lower bound value for the attempt number.", 4});
        pairs.append({b.highAttemptType, b.highAttemptVal, HighAttemptType, HighAttemptVal,
                      "Please specify the upper bound qualifier for the attempt number.",
                      "Please specify the upper bound value for the attempt number.", 5});
    }
    for (const Pair& p : pairs) {
        if (p.type.isEmpty() && !empty(p.val) && p.val.trimmed() != QStringLiteral("0"))
            return {p.check, p.typeField, QString::fromUtf8(p.qualifierMsg)};
        if (!p.type.isEmpty() && empty(p.val))
            return {p.check == 1 ? 2 : p.check, p.valField, QString::fromUtf8(p.valueMsg)};
    }
    if (!b.lowScoreType.isEmpty() && !b.highScoreType.isEmpty() && vb::Val(b.lowScoreVal) > vb::Val(b.highScoreVal))
        return {6, LowScoreVal, QStringLiteral("The lower bound value for the score must not be greater than the upper bound value.")};
    if (withAttempts && !b.lowAttemptType.isEmpty() && !b.highAttemptType.isEmpty()
        && vb::Val(b.lowAttemptVal) > vb::Val(b.highAttemptVal))
        return {7, LowAttemptVal,
                QStringLiteral("The lower bound value for the attempt number must not be greater than the upper bound value.")};
    return {};
}

QString valueOnLeave(const QString& text)
{
    if (!text.isEmpty() && !vb::IsNumeric(text))
        return QStringLiteral("0");
    return text;
}

} // namespace ScoreMessageRules
