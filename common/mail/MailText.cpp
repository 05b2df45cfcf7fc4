#include "common/mail/MailText.h"

#include "platform/VB.h"

#include <cmath>

namespace MailText {

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";
const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

QString right8Hex(qint64 v)
{
    const QString s = QStringLiteral("00000000") + QString::number(v, 16).toUpper();
    return s.right(8);
}

QString two(int v)
{
    return QString::number(v).rightJustified(2, u'0');
}

} // namespace

QByteArray Base64Lines(const QByteArray& bytes)
{
    const QByteArray all = bytes.toBase64();
    QByteArray out;
    out.reserve(all.size() + all.size() / 76 * 2 + 2);
    for (qsizetype i = 0; i < all.size(); i += 76) {
        out += all.mid(i, 76);
        out += "\r\n";
    }
    return out;
}

QString Base64Text(const QString& text)
{
    return QString::fromLatin1(Base64Lines(vb::ToCp1252(text)));
}

QString DecodeBase64String(const QString& str2Decode)
{
    QByteArray out;
    for (qsizetype g = 0; g < str2Decode.size(); g += 4) {
        uint32_t bits = 0;
        int valid = 0;
        for (int k = 0; k < 4 && g + k < str2Decode.size(); ++k) {
            const QChar c = str2Decode[g + k];
            const char* at = c.unicode() < 128 && c.unicode() > 0 ? std::strchr(kAlphabet, char(c.unicode())) : nullptr;
            if (!at)
                return QString();
            const int v = int(at - kAlphabet);
            if (v == 64)
                break;   // "=" ends the group
            bits |= uint32_t(v) << (18 - 6 * valid);
            ++valid;
        }
        for (int b = 0; b < valid - 1; ++b)
            out.append(char((bits >> (16 - 8 * b)) & 0xFF));
    }
    return vb::FromCp1252(out);
}

QByteArray UuencodeLine(const QByteArray& bytes)
{
    auto ch = [](int v) { return v == 0 ? '`' : char(32 + v); };
    QByteArray out;
    out.append(ch(int(bytes.size())));
    for (qsizetype i = 0; i < bytes.size(); i += 3) {
        const qsizetype n = qMin<qsizetype>(3, bytes.size() - i);
        const uint8_t b0 = uint8_t(bytes[i]);
        const uint8_t b1 = n > 1 ? uint8_t(bytes[i + 1]) : 0;
        const uint8_t b2 = n > 2 ? uint8_t(bytes[i + 2]) : 0;
        out.append(ch(b0 >> 2));
        out.append(ch(((b0 & 3) << 4) | (b1 >> 4)));
        if (n == 1) {
            out.append("==");
            continue;
        }
        out.append(ch(((b1 & 15) << 2) | (b2 >> 6)));
        if (n == 2) {
            out.append('=');
            continue;
        }
        out.append(ch(b2 & 63));
    }
    return out;
}

bool Has8Bit(const QString& text)
{
    for (const char b : vb::ToCp1252(text)) {
        if (uint8_t(b) > 126)
            return true;
    }
    return false;
}

QString OneLine(const QString& text)
{
    QString s = text;
    s.replace(u'\r', u' ').replace(u'\n', u' ').remove(QChar(0));
    return s;
}

QString HeaderText(const QString& text, bool quoted)
{
    if (!Has8Bit(text)) {
        if (!quoted)
            return text;
        QString q = text;
        q.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
        return u'"' + q + u'"';
    }
    QStringList words;
    for (qsizetype i = 0; i < text.size(); i += 42)
        words << QStringLiteral("=?ISO-8859-1?B?") + QString::fromLatin1(vb::ToCp1252(text.mid(i, 42)).toBase64())
                     + QStringLiteral("?=");
    return words.join(QStringLiteral("\r\n\t"));
}

QString NormaliseBody(const QString& text)
{
    if (text.isEmpty())
        return text;
    QString br = text.contains(QStringLiteral("\r\n")) ? QStringLiteral("\r\n")
               : text.contains(u'\r')                  ? QStringLiteral("\r")
                                                       : QString();
    const QStringList lines = br.isEmpty() ? QStringList{text} : text.split(br);
    const QString join = br.isEmpty() ? QStringLiteral("\r\n") : br;
    QStringList out;
    for (QString line : lines) {
        QStringList pieces;
        while (line.size() > 998) {
            const qsizetype blank = line.lastIndexOf(u' ', 997);
            const qsizetype cut = blank >= 0 ? blank + 1 : 998;
            pieces << line.left(cut);
            line = line.mid(cut);
        }
        pieces << line;
        out << pieces.join(join);
    }
    return out.join(br);
}

QString ZoneOffsetText(const QTimeZone& zone, const QDateTime& at)
{
    const int bias = -zone.offsetFromUtc(at) / 60;   // minutes west of UTC, daylight included
    const int hours = std::abs(bias) / 60;
    const int minutes = std::abs(bias) % 60;
    return (bias > 0 ? u'-' : u'+') + two(hours) + two(minutes);
}

QString DateText(const QDateTime& local, const QString& offset)
{
    const QDate d = local.date();
    const QTime t = local.time();
    return QStringLiteral("%1, %2 %3 %4 %5:%6:%7 %8")
        .arg(QLatin1String(kDays[d.dayOfWeek() % 7]))
        .arg(d.day())
        .arg(QLatin1String(kMonths[d.month() - 1]))
        .arg(d.year(), 4, 10, QChar(u'0'))
        .arg(two(t.hour()), two(t.minute()), two(t.second()), offset);
}

QString RandomIdPart()
{
    static const char chars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    vb::Rng().Randomize();
    QString s;
    for (int i = 0; i < 20; ++i)
        s += QLatin1Char(chars[qBound(0, int(vb::Rng().Rnd() * 61), 60)]);
    return s;
}

QString MessageId(const QDateTime& utc, const QString& randomPart, const QString& host)
{
    return u'<' + utc.toString(QStringLiteral("yyyyMMddHHmmss")) + QString::number(utc.time().msec()).rightJustified(3, u'0')
         + u'.' + randomPart + u'@' + host + u'>';
}

QString Boundary(const QDateTime& local)
{
    const qint64 days = QDate(1899, 12, 30).daysTo(local.date());
    const qint64 frac = qint64(std::llround(local.time().msecsSinceStartOfDay() / 86400000.0 * 100000000.0));
    return QStringLiteral("----_=_NextPart_000_") + right8Hex(days) + u'.' + right8Hex(frac);
}

bool EmbedReferences(QString& body, const QString& fileName)
{
    if (fileName.isEmpty())
        return false;
    bool any = false;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = body.indexOf(fileName, from, Qt::CaseInsensitive);
        if (at < 0)
            break;
        const qsizetype tagStart = body.lastIndexOf(u'<', at);
        const qsizetype tagEnd = tagStart < 0 ? -1 : body.indexOf(u'>', tagStart);
        if (tagStart < 0 || tagEnd < at) {
            from = at + fileName.size();
            continue;
        }
        const qsizetype eq = body.lastIndexOf(u'=', at);
        if (eq < tagStart) {
            from = at + fileName.size();
            continue;
        }
        qsizetype cut = eq;
        const qsizetype quote = body.indexOf(u'"', eq);
        if (quote >= 0 && quote < at)
            cut = quote;
        const QString ref = QStringLiteral("cid:") + fileName;
        body = body.left(cut + 1) + ref + body.mid(at + fileName.size());
        from = cut + 1 + ref.size();
        any = true;
    }
    return any;
}

QByteArray DataFilter::filter(const QByteArray& in)
{
    QByteArray out;
    out.reserve(in.size() + in.size() / 64 + 4);
    for (const char c : in) {
        if (c == '\n' && m_afterCR) {
            m_afterCR = false;
            continue;
        }
        m_afterCR = false;
        if (c == '\r' || c == '\n') {
            out += "\r\n";
            m_afterCR = c == '\r';
            m_atLineStart = true;
            continue;
        }
        if (m_atLineStart && c == '.')
            out += '.';
        out += c;
        m_atLineStart = false;
    }
    return out;
}

} // namespace MailText
