#include "MainMenu/OtherOptions.h"

namespace OtherOptions {

QString SetPosition(const QString& text, int position, QChar c)
{
    if (position < 1)
        return text;
    QString t = text;
    if (t.size() < position)
        t += QString(28, u'X');
    // Positions past the padding never occur here; they are padded to reach them.
    if (t.size() < position)
        t += QString(position - t.size(), u'X');
    t[position - 1] = c;
    return t;
}

QChar At(const QString& text, int position)
{
    return position >= 1 && position <= text.size() ? text.at(position - 1) : QChar();
}

bool IsYes(const QString& text, int position) { return At(text, position) == u'Y'; }

} // namespace OtherOptions
