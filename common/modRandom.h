#pragma once
// Random numbers from the program's one generator (vb::Rng()), seeded from the
// clock once per run. Reseeding it with a number (vb::Rng().Randomize(n))
// reproduces a sequence.
#include <cstdint>

namespace modRandom {

// Seeds from the clock the first time in a run; later calls do nothing.
void VTSRandomize();
// lo to hi inclusive, each equally likely; lo when both are equal (no draw).
int32_t VTSRandomLong(int32_t lo, int32_t hi);
// From lo (inclusive) towards hi; raises application error 537 when lo > hi.
double VTSRandomDouble(double lo, double hi);

// Whether VTSRandomize has seeded the generator in this run.
bool IsSeeded();

} // namespace modRandom
