/*
 * Draws whole numbers from one engine shared by the whole program, reseeded with a given seed or
 * from a replaceable clock.
 */
#include "platform/text/random.h"

#include <QTime>

#include <random>

namespace {

std::mt19937 &generator()
{
    static std::mt19937 engine;
    return engine;
}

std::function<unsigned()> &clockSource()
{
    static std::function<unsigned()> source;
    return source;
}

} // namespace

void setRandomClock(std::function<unsigned()> source)
{
    clockSource() = std::move(source);
}

void RandSeed(unsigned seed)
{
    generator().seed(seed);
}

void Randomize()
{
    const unsigned now
        = clockSource() ? clockSource()() : static_cast<unsigned>(QTime::currentTime().msecsSinceStartOfDay());
    RandSeed(now);
}

int Random(int n)
{
    // Checked first because the distribution needs a range that isn't reversed; Random(1) draws
    // from 0 to 0.
    if (n < 1)
        return 0;
    return std::uniform_int_distribution<int>(0, n - 1)(generator());
}
