#pragma once
// The find and replace dialog ("Find and Replace") over the editor's search in the
// current section (MainMenu/EditorFind.h keeps the search itself).
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class VTSVL_VLModel;

class frmFindReplace : public QDialog {
    Q_OBJECT
public:
    explicit frmFindReplace(VTSVL_VLModel& model, QWidget* owner = nullptr);

    void setFind();
    void setFindReplace();

private:
    void findTextChanged(const QString& text);
    void replaceTextChanged(const QString& text);
    void findNextClicked();

    VTSVL_VLModel& m_model;
    QTabWidget* m_tabs = nullptr;
    QLineEdit* m_find = nullptr;
    QLineEdit* m_replace = nullptr;
    QPushButton* m_findNext = nullptr;
    QPushButton* m_replaceOne = nullptr;
    QPushButton* m_replaceAll = nullptr;
    QCheckBox* m_matchCase = nullptr;
    QCheckBox* m_wholeWord = nullptr;
};

// The editor window's tools "find" and "replace": open the dialog on its find or
// replace page over the owner (nothing in a section without questions). The tool
// "findNext" is EditorFind::FindNextText.
void FindText(VTSVL_VLModel& model, QWidget* owner);
void FindReplaceText(VTSVL_VLModel& model, QWidget* owner);
