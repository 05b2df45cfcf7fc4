#pragma once
#include <QByteArray>
#include <QString>

namespace basConvert {

// One byte per character in code page 1252; the empty text raises error 9.
QByteArray StringToBytes(const QString& text);

} // namespace basConvert
