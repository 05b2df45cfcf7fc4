#include "MainMenu/ui/TestOptionPages.h"

#include "MainMenu/ui/TestDetailPage.h"
#include "MainMenu/ui/TestPrerequisitePages.h"
#include "MainMenu/ui/TestPrintPages.h"
#include "MainMenu/ui/TestRetakePage.h"

namespace TestOptionPages {

void registerPages()
{
    using TestDetailPages::registerPage;
    registerPage(3, [](int16_t, QWidget* parent) -> TestDetailPage* { return new TestPrerequisitePage(parent); });
    registerPage(5, [](int16_t, QWidget* parent) -> TestDetailPage* { return new TestPrintTemplatePage(parent); });
    registerPage(6, [](int16_t, QWidget* parent) -> TestDetailPage* { return new TestRetakePage(parent); });
    registerPage(7, [](int16_t, QWidget* parent) -> TestDetailPage* { return new TestSurveyPage(parent); });
    registerPage(9, [](int16_t, QWidget* parent) -> TestDetailPage* { return new TestStudyGuidePage(parent); });
    registerPage(11, [](int16_t, QWidget* parent) -> TestDetailPage* { return new TestCertificatePage(parent); });
}

} // namespace TestOptionPages
