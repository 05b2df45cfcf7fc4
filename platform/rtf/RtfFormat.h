#pragma once
// Format properties that RTF carries and Qt has no slot for, shared by the
// reader, the writer and the rich-text model.
#include <QTextFormat>

namespace rtf {

enum Property {
    // Character formats
    ProtectedProperty = QTextFormat::UserProperty + 0x4710, // bool: typing cannot change it
    CharOffsetProperty,   // int: baseline offset in twips (positive raises)
    HiddenProperty,       // bool: hidden text (\v), kept so that it is written back
    // Image formats: the picture as it stood in the file, written back unchanged
    PictDataProperty,     // QByteArray: the blip bytes
    PictKindProperty,     // QString: "pngblip", "jpegblip", "wmetafile8", "emfblip", ...
    PictWidthProperty,    // int: \picw
    PictHeightProperty,   // int: \pich
    PictWGoalProperty,    // int: \picwgoal, twips
    PictHGoalProperty,    // int: \pichgoal, twips
    // List formats
    ListStartProperty,    // int: the first number (\pnstart)
};

// Document units are pixels at 96 dpi: 15 twips each.
constexpr double TwipsPerUnit = 15.0;
inline double twipsToUnits(double twips) { return twips / TwipsPerUnit; }
inline int unitsToTwips(double units) { return int(units * TwipsPerUnit + (units >= 0 ? 0.5 : -0.5)); }

// The character separating paragraphs, cells and frames in QTextDocument's raw text.
inline bool isBreakChar(QChar c)
{
    const char16_t u = c.unicode();
    return u == 0x2029 || u == 0x2028 || u == 0xfdd0 || u == 0xfdd1;
}

} // namespace rtf
