#pragma once
// The essay list: every essay answer of a test's attempts in a class, in the grid
// of the essay grading window, which then takes the main window's place.
#include <QString>
#include <cstdint>

class QWidget;

namespace platform::ui {
class FlexGrid;
class RichTextBox;
} // namespace platform::ui

// What the list needs of the grading window.
class EssayGradingWindow {
public:
    virtual ~EssayGradingWindow() = default;
    virtual QWidget* form() = 0;
    virtual platform::ui::FlexGrid* MSFlexGrid1() = 0;
    virtual platform::ui::RichTextBox* rtbTemp() = 0;
    // The window shown again when the grading window unloads.
    QWidget* parentForm = nullptr;
    int32_t ClassID = 0;
    int32_t TestID = 0;
};

class clsGradeEssay {
public:
    QWidget* of = nullptr;
    // Fills and shows the window (owned by the caller) in W's place; "There are no
    // essays." and false when there is none. Errors pass to the caller.
    bool loadEssays(int32_t testId, int32_t classId, QWidget* W, EssayGradingWindow& window);
};
