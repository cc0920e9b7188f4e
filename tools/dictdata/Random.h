#pragma once

#include <cstdint>
#include <random>

namespace scribo::dictdata {

// Deterministic random numbers: the engine std::mt19937_64 produces the same sequence on every
// standard library, the standard distributions do not, so the mapping to ranges is our own.
class Random {
public:
    explicit Random(std::uint64_t seed) : engine_(seed) {}

    // Uniform in [lo, hi).
    double Uniform(double lo, double hi) {
        const double unit = static_cast<double>(engine_() >> 11) * 0x1.0p-53;
        return lo + (hi - lo) * unit;
    }
    bool Chance(double probability) { return Uniform(0.0, 1.0) < probability; }
    // Uniform in 0..n-1 (n > 0).
    std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Uniform(0.0, static_cast<double>(n))) % n; }
    double Sign() { return Chance(0.5) ? 1.0 : -1.0; }

private:
    std::mt19937_64 engine_;
};

} // namespace scribo::dictdata
