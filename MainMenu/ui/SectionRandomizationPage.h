#pragma once
// The question-selection page of the section detail window: the six methods, each
// with a page of its own in a tab control without headers, the X and Y boxes, the
// include box, the "out of" lines, the subjects grid with its "Select" edit box and
// the total line. It reads and writes the section's bank string (SectionBank).
#include "MainMenu/SectionBank.h"

#include <QFrame>
#include <QList>
#include <QStringList>
#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class VLSection;
namespace platform::ui {
class FlexGrid;
class SSTab;
} // namespace platform::ui

class SectionRandomizationPage : public QFrame {
    Q_OBJECT
public:
    explicit SectionRandomizationPage(QWidget* parent = nullptr);

    // Fills the page from the section and the editor's figures of its questions:
    // their number and the subject groups (names, counts, ids; no-subject group first).
    void load(const VLSection& section, int questions, const QStringList& names, const QList<int16_t>& counts,
              const QList<int32_t>& ids);
    // The page's OK: false (after its message) keeps the window open.
    bool accept(VLSection& section);
    QLabel* titleLabel() const { return lblTitle; }

    int method() const;
    void chooseMethod(int method);
    const SectionBank::Figures& figures() const { return m_figures; }
    int currentTotal() const;

    // Controls.
    QLabel* lblTitle = nullptr;
    std::array<QRadioButton*, 6> optMethod {};
    QCheckBox* chkRandomOrder = nullptr;
    platform::ui::SSTab* tabMethods = nullptr;
    std::array<QLabel*, 6> lblHeading {};
    std::array<QPlainTextEdit*, 6> txtHelp {};
    QLineEdit* txtX = nullptr;
    QLineEdit* txtY = nullptr;
    QCheckBox* chkInclude = nullptr;
    QLabel* lblOutOf1 = nullptr;
    QLabel* lblOutOf2 = nullptr;
    platform::ui::FlexGrid* grdSubjects = nullptr;
    QLineEdit* txtSelect = nullptr;
    QLabel* lblTotal = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void refreshTotal();
    bool include() const;
    void countBoxChanged(QLineEdit* box);
    void leaveX();
    void leaveY();
    // The "Select" edit box.
    void gridClick();
    void placeEditBox(int row);
    void selectChanged();
    void leaveSelect();
    void moveSelect(int step);
    void gridScrolled();
    int selectedSum() const;

    SectionBank::Figures m_figures;
    int m_editRow = 0;
    bool m_loading = false;
};
