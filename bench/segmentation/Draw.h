#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace scribo::bench {

// Seeded draws for the benchmarks' written lines: the same seed writes the same lines on every
// machine, since the arithmetic is spelled out rather than left to the standard distributions.
class Draw {
public:
    explicit Draw(std::uint64_t seed) : engine_(seed) {}
    double Uniform(double lo, double hi) { return lo + (hi - lo) * static_cast<double>(engine_() >> 11) * 0x1.0p-53; }
    bool Chance(double p) { return Uniform(0, 1) < p; }
    std::size_t Below(std::size_t n) { return static_cast<std::size_t>(engine_() % n); }
    template <typename T> const T& Pick(const std::vector<T>& v) { return v[Below(v.size())]; }

private:
    std::mt19937_64 engine_;
};

} // namespace scribo::bench
