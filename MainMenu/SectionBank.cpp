#include "MainMenu/SectionBank.h"

#include "platform/VB.h"

#include <cmath>
#include <optional>

namespace SectionBank {

namespace {

// A whole number from 0 up, written with digits only (blanks around allowed).
std::optional<int> count(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 9)
        return std::nullopt;
    for (QChar c : t)
        if (!c.isDigit() || c.unicode() > 127)
            return std::nullopt;
    return t.toInt();
}

// Where the number after the flag starts: the prefix "2,false," is eight characters
// long, "2,true," seven.
int afterFlag(bool include) { return include ? 8 : 9; }

} // namespace

QString flagText(bool include) { return include ? QStringLiteral("true") : QStringLiteral("False"); }

Choice read(const QString& bank)
{
    Choice c;
    const QString text = bank.isEmpty() ? QStringLiteral("FALSE") : bank;
    if (text.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0)
        return c;
    const QChar first = text.at(0);
    if (first < u'1' || first > u'5')
        return c;
    c.method = first.digitValue();
    c.include = !text.contains(QLatin1String("FALSE"), Qt::CaseInsensitive);
    bool readable = true;
    auto take = [&](const QString& part) {
        const std::optional<int> n = count(part);
        if (!n)
            readable = false;
        return n.value_or(0);
    };
    switch (c.method) {
    case 1: c.x = take(vb::Mid(text, 3)); break;
    case 2:
    case 3: c.x = take(vb::Mid(text, afterFlag(c.include))); break;
    case 4: {
        const int from = afterFlag(c.include);
        const int comma = vb::InStr(text, QStringLiteral(","), from);
        if (comma == 0) {
            readable = false;
            break;
        }
        c.x = take(vb::Mid(text, from, comma - from));
        c.y = take(vb::Mid(text, comma + 1));
        break;
    }
    case 5: {
        // Pairs of subject id and count, each ended by a comma.
        QStringList parts = vb::Mid(text, vb::InStr(text, QStringLiteral(",")) + 1).split(u',');
        if (vb::InStr(text, QStringLiteral(",")) == 0 || parts.takeLast() != QString() || parts.size() % 2 != 0) {
            readable = false;
            break;
        }
        for (int i = 0; i + 1 < parts.size() && readable; i += 2) {
            const int id = take(parts[i]);
            const int n = take(parts[i + 1]);
            c.picks.append({id, n});
        }
        break;
    }
    default: break;
    }
    if (!readable) {
        c.include = false;
        c.x = c.y = 0;
        c.picks.clear();
    }
    return c;
}

QString write(const Choice& c)
{
    const QString x = QString::number(c.x);
    switch (c.method) {
    case 1: return QStringLiteral("1,") + x;
    case 2:
    case 3: return QString::number(c.method) + u',' + flagText(c.include) + u',' + x;
    case 4: return QStringLiteral("4,") + flagText(c.include) + u',' + x + u',' + QString::number(c.y);
    case 5: {
        QString s = QStringLiteral("5,");
        for (const auto& [id, n] : c.picks)
            s += QString::number(id) + u',' + QString::number(n) + u',';
        return s;
    }
    default: return QStringLiteral("false");
    }
}

Figures figures(int questions, const QList<int16_t>& counts, const QList<int32_t>& ids)
{
    Figures f;
    f.Q = questions;
    f.G = int(counts.size());
    f.minAll = f.minSubj = questions + 1;
    int all = 0, subj = 0;
    for (int i = 0; i < counts.size(); ++i) {
        const int n = counts[i];
        all += n;
        f.minAll = qMin(f.minAll, n);
        if (i < ids.size() && ids[i] == 0) {
            f.hasNone = true;
        } else {
            subj += n;
            f.minSubj = qMin(f.minSubj, n);
        }
    }
    f.R = f.hasNone ? f.G - 1 : f.G;
    f.avgAll = f.G >= 1 ? int(vb::Round(double(all) / f.G)) : 0;
    f.avgSubj = f.R >= 1 ? int(vb::Round(double(subj) / f.R)) : 0;
    return f;
}

IncludeLock includeLock(const Figures& f)
{
    if (f.G != 1)
        return IncludeLock::Free;
    return f.hasNone ? IncludeLock::Checked : IncludeLock::Cleared;
}

QString line1(int method, bool include, const Figures& f)
{
    switch (method) {
    case 1: return QStringLiteral(" questions out of ") + QString::number(f.Q) + QStringLiteral(" questions");
    case 2:
    case 4: return QStringLiteral(" subjects out of ") + QString::number(f.N(include)) + QStringLiteral(" subjects");
    case 3:
        return QStringLiteral(" questions from each of ") + QString::number(f.N(include)) + QStringLiteral(" subjects");
    default: return QString();
    }
}

QString line2(int method, bool include, const Figures& f)
{
    if (method != 4)
        return QString();
    return QStringLiteral(" questions out of ") + QString::number(f.M(include)) + QStringLiteral(" questions");
}

int xOnRefresh(int method, bool include, int x, const Figures& f)
{
    if (method == 2)
        return qMin(x, f.N(include));
    if (method == 3)
        return qMin(x, f.M(include));
    return x;
}

int xOnLeaving(int method, bool include, int x, const Figures& f)
{
    switch (method) {
    case 1: return qMin(x, f.Q);
    case 2: return qMin(x, f.N(include));
    case 3: return qMin(x, f.M(include));
    case 4: return qMin(x, !include && f.hasNone ? f.G - 1 : f.G);
    default: return x;
    }
}

int yOnLeaving(bool include, int y, const Figures& f) { return qMin(y, f.M(include)); }

int total(int method, bool include, int x, int y, int selected, const Figures& f)
{
    switch (method) {
    case 0: return f.Q;
    case 1: return x;
    case 2: return x * (include ? f.avgAll : f.avgSubj);
    case 3: return x * f.N(include);
    case 4: return x * y;
    case 5: return selected;
    default: return 0;
    }
}

QString totalLine(int method, int total)
{
    QString s = QStringLiteral("Total Questions to be given: ");
    if (method == 2)
        s += QStringLiteral(" at least ");
    return s + QString::number(total);
}

int typedCount(const QString& text, bool* isNumber)
{
    const std::optional<int> n = count(text);
    if (isNumber)
        *isNumber = n.has_value();
    return n.value_or(0);
}

} // namespace SectionBank
