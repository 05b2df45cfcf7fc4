#pragma once
// Small helpers the question window's source files share: the type names, the
// handlers' error report, and positions and sizes in twips.
#include "common/modErrors.h"
#include "platform/VB.h"
#include "platform/VLError.h"
#include "platform/ui/Controls.h"

#include <QString>
#include <QWidget>
#include <algorithm>
#include <utility>

namespace rizode::questionsWindow {

using platform::ui::PixelsToTwips;
using platform::ui::TwipsToPixels;

inline bool is(const QString& type, const char* name) { return type == QLatin1String(name); }

template <class F> void guarded(F&& f) { modErrors::ReportErrors(std::forward<F>(f)); }

// Positions and sizes in twips.
inline int L(const QWidget* w) { return PixelsToTwips(w->x()); }
inline int T(const QWidget* w) { return PixelsToTwips(w->y()); }
inline int W(const QWidget* w) { return PixelsToTwips(w->width()); }
inline int H(const QWidget* w) { return PixelsToTwips(w->height()); }
inline void setL(QWidget* w, double v) { w->move(TwipsToPixels(v), w->y()); }
inline void setT(QWidget* w, double v) { w->move(w->x(), TwipsToPixels(v)); }
inline void setW(QWidget* w, double v) { w->resize(std::max(0, TwipsToPixels(v)), w->height()); }
inline void setH(QWidget* w, double v) { w->resize(w->width(), std::max(0, TwipsToPixels(v))); }
inline int roundEven(double v) { return int(vb::Round(v)); }

} // namespace rizode::questionsWindow
