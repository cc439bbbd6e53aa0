#pragma once
// The program's pseudo-random generator: one generator for the whole program, used on the GUI
// thread only. Randomize reseeds it from the clock, the time of day to the millisecond, so
// two reseedings within the same millisecond give the same sequence. Tests replace the clock.

#include <functional>

/// Reseeds the generator from the clock.
void Randomize();
/// Reseeds the generator with seed.
void RandSeed(unsigned seed);
/// A uniformly drawn integer from 0 to n - 1; 0 when n is below 1.
int Random(int n);

/// The clock Randomize reads: milliseconds since midnight, local time. nullptr restores it.
void setRandomClock(std::function<unsigned()> clock);
