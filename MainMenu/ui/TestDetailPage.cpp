#include "MainMenu/ui/TestDetailPage.h"

#include <QHash>

namespace TestDetailPages {
namespace {
QHash<int16_t, Maker>& makers()
{
    static QHash<int16_t, Maker> m;
    return m;
}
} // namespace

void registerPage(int16_t page, Maker maker) { makers().insert(page, std::move(maker)); }

bool has(int16_t page) { return bool(makers().value(page)); }

TestDetailPage* make(int16_t page, QWidget* parent)
{
    const Maker m = makers().value(page);
    return m ? m(page, parent) : nullptr;
}
} // namespace TestDetailPages
