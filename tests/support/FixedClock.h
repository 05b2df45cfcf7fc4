#pragma once
// A clock that stays at one moment, for tests that install it with vb::setClock.
#include "platform/VB.h"

#include <QDateTime>

namespace vts::test {

class FixedClock : public vb::Clock {
public:
    explicit FixedClock(QDateTime t) : m_t(std::move(t)) {}
    QDateTime now() const override { return m_t; }

private:
    QDateTime m_t;
};

} // namespace vts::test
