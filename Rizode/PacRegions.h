#pragma once
// The answer regions of a point-and-click question and the hit test of a click,
// in screen pixels of the picture as the media window shows it.
#include <QString>
#include <QStringList>
#include <array>

namespace rtf { class RichTextModel; }

namespace rizode {

struct PacRegion {
    QChar letter;          // "C" ellipse, "R" rectangle; anything else hits nothing
    int left = 0, top = 0, right = 0, bottom = 0;   // pixels; right and bottom lie outside

    bool contains(int x, int y) const;
};

class PacRegions {
public:
    // The screen's twips per pixel on each axis.
    PacRegions(double twipsPerPixelX, double twipsPerPixelY) : m_tppX(twipsPerPixelX), m_tppY(twipsPerPixelY) {}

    // Slot i (1-based) from answer text i, 1..n (n at most 10). A text that breaks
    // the format (a coordinate not followed by a comma or not a number, more than
    // ten corners) raises 5 or 13; a letter other than "C" or "R" gives a region
    // that nothing hits, so no earlier region stays in its slot.
    void build(const QStringList& answerTexts, int n, rtf::RichTextModel& rtbTmp);
    // Whether the point (twips) lies inside one of regions 1..noa.
    bool inside(int noa, int x, int y) const;
    // The hit of a recorded click "x,y" (twips) against the regions built: 1 or 0;
    // no click gives 0.
    int pacArea(const QString& click) const;

    int count() const { return m_count; }
    const PacRegion& region(int i) const { return m_slots.at(i - 1); }

    static PacRegion parseRegion(const QString& plainText, double tppX, double tppY);

private:
    double m_tppX, m_tppY;
    std::array<PacRegion, 10> m_slots{};
    int m_count = 0;
};

} // namespace rizode
