/*
 * Declares three independent pages for a test's printed output that work through the same
 * overrides. loadPage fills a page from the test in the context, and acceptPage stores the result
 * there or returns false when the input will not do. titleControl gives the widget that serves as
 * the page's heading.
 */
#pragma once
// Pages 5 "Print Template", 9 "[TESTTYPE] Study Guide / Test Key Options" and 11
// "After the [TESTTYPE], Print Certificate" of the test properties detail window.
#include "MainMenu/ui/TestDetailPage.h"

#include <QList>
#include <QString>

class QCheckBox;
class QLabel;
class QRadioButton;
class ucRTFEditor;

class TestPrintTemplatePage : public TestDetailPage {
public:
    explicit TestPrintTemplatePage(QWidget* parent = nullptr);
    void loadPage(TestDetailContext& ctx) override;
    bool acceptPage(TestDetailContext& ctx) override;
    QWidget* titleControl() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void optionRule(int option);
    QLabel* lblPrintTemplate;
    QList<QRadioButton*> optPrintTemplate;
    ucRTFEditor* ucPrintTemplate;
    // m_default comes from the admin table and is never written back. m_custom holds the test's
    // own template while the editor shows the default.
    QString m_default, m_custom;
    bool m_showsCustom = false;   // the editor holds the custom template
};

class TestStudyGuidePage : public TestDetailPage {
public:
    explicit TestStudyGuidePage(QWidget* parent = nullptr);
    void loadPage(TestDetailContext& ctx) override;
    bool acceptPage(TestDetailContext& ctx) override;
    QWidget* titleControl() override;

private:
    void setPosition(int position, QChar c);
    QLabel* lblStudyGuide;
    QCheckBox* chkPrintAtEnd;
    QList<QRadioButton*> optGuideType;
    QCheckBox* chkOnlyMissed;
    QCheckBox* chkOnlyFeedback;
    // Working copy of the test's OtherOptions, changed by clicks and stored by acceptPage.
    QString m_options;
};

class TestCertificatePage : public TestDetailPage {
public:
    explicit TestCertificatePage(QWidget* parent = nullptr);
    void loadPage(TestDetailContext& ctx) override;
    bool acceptPage(TestDetailContext& ctx) override;
    QWidget* titleControl() override;

private:
    void clickRule();
    QCheckBox* chkPrintCertificate;
    ucRTFEditor* ucCertificate;
    QCheckBox* chkOnlyIfPassed;
};
