#pragma once
// Pages 3 "Prerequisite" and 7 "Launch Survey" of the test properties detail window:
// each picks another test from the tests of the classes the user can see.
#include "MainMenu/ui/TestDetailPage.h"

#include <QList>
#include <QString>

class QLabel;
class QRadioButton;
namespace platform::ui {
class ImageList;
class ListItem;
class ListView;
}

// The list both pages share: rows of tests, the chosen one marked with "tick".
class TestChoicePage : public TestDetailPage {
public:
    QWidget* titleControl() override;

protected:
    TestChoicePage(QWidget* parent, const QString& frameName, const QString& title, const QString& listName,
                   const QString& firstHeader);
    // Fills the list with surveys or with the other tests.
    void fillList(const VLTest& test, bool surveys);
    // Marks (and selects) every row of the chosen ids.
    void markChosen();
    void clearMarks();
    void itemClicked(platform::ui::ListItem* item);

    QLabel* lblTitle;
    platform::ui::ListView* m_list;
    platform::ui::ImageList* m_images;
    QString m_chosenTestId, m_chosenClassId;
};

class TestPrerequisitePage : public TestChoicePage {
public:
    explicit TestPrerequisitePage(QWidget* parent = nullptr);
    void loadPage(TestDetailContext& ctx) override;
    bool acceptPage(TestDetailContext& ctx) override;

private:
    void setChosenTestId(const QString& id);
    void optionRule(int option);
    QList<QRadioButton*> optPrerequisite;
};

class TestSurveyPage : public TestChoicePage {
public:
    explicit TestSurveyPage(QWidget* parent = nullptr);
    void loadPage(TestDetailContext& ctx) override;
    bool acceptPage(TestDetailContext& ctx) override;

private:
    void setChosenType(int type);
    void optionRule(int option);
    QList<QRadioButton*> optSurvey;
    int m_chosenType = 0;
};
