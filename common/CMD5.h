#pragma once
// MD5 of a text, one byte per UTF-16 unit (its low 8 bits), as 32 lowercase hex digits.
#include <QString>

class CMD5 {
public:
    QString md5(const QString& text) const;
};
