#pragma once
// Small text rules shared by the editor model's files: type names compared without
// case, whole numbers of grid cells, line feeds of the messages.
#include "platform/VB.h"

#include <QString>
#include <cstdint>

namespace editorrows {

inline bool isType(const QString& t, const char* name) { return t.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }

// A cell that must hold a whole number (keys, counts); raises 13 when it holds no number.
inline int32_t wholeNumber(const QString& cell)
{
    bool ok = false;
    const qlonglong n = cell.trimmed().toLongLong(&ok);
    if (ok)
        return int32_t(n);
    return vb::CLng(vb::CDbl(cell));
}

// A number typed into a box, or nothing.
inline bool numberIn(const QString& text, double* value)
{
    if (!vb::IsNumeric(text))
        return false;
    *value = vb::CDbl(text);
    return true;
}

inline const QString& lf()
{
    static const QString s = QStringLiteral("\n");
    return s;
}

} // namespace editorrows
