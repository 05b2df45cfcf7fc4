#pragma once
// The splitter bar's drag: while the button is held a ghost bar follows the mouse
// inside the container, kept away from its edges by the margins; on release the
// splitter control moves there and the window lays itself out again.
//
// The original drew the ghost on the whole screen with an inverting pen and
// confined the cursor to the window. Here the ghost is an overlay drawn in the
// container and the container grabs the mouse for the drag; the positions are
// the container's, taken from the mouse events the window passes on. Inverting
// twice restored the screen; here the overlay is hidden and nothing of the ghost
// is left once the drag ends.
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>

namespace platform::ui {

class cSplitDDC : public QObject {
    Q_OBJECT
public:
    enum EOrientation { espVertical = 1, espHorizontal = 2 };
    enum eBorderType { espbLeft = 1, espbTop = 2, espbRight = 3, espbBottom = 4 };

    explicit cSplitDDC(QObject* parent = nullptr);
    ~cSplitDDC() override;

    QWidget* SplitObject() const { return m_split; }
    // Gives the control a single-line border and the sizing arrow of its orientation.
    void setSplitObject(QWidget* control);
    int Orientation() const { return m_orientation; }
    // With a control set, also resets the margins: 64 toward the two edges the bar
    // moves to, 0 at the others.
    void setOrientation(int orientation);
    // Margins in pixels, measured inward from the container's edges.
    int Border(int type) const;
    void setBorder(int type, int pixels);

    // The window calls these from the splitter's mouse down (position inside the
    // splitter, twips) and from its own mouse move and mouse up (position in the
    // window, twips).
    void SplitterMouseDown(QWidget* container, float x, float y);
    void SplitterFormMouseMove(float x, float y);
    // True when a drag ended and the control moved; the window then lays itself out.
    bool SplitterFormMouseUp(float x, float y);

    bool isDragging() const { return m_dragging; }
    QRect ghostRect() const { return m_lastGhost; }   // empty when none is shown
    QWidget* ghost() const { return m_ghost; }

private:
    void applyCursor();
    void drawGhost(const QPoint& pos);
    QRect limits() const;

    QPointer<QWidget> m_split;
    QPointer<QWidget> m_container;
    QPointer<QWidget> m_ghost;
    int m_orientation = espVertical;
    int m_left = 64, m_top = 0, m_right = 64, m_bottom = 0;
    bool m_dragging = false;
    QRect m_lastGhost;
};

} // namespace platform::ui
