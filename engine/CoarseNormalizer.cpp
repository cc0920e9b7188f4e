#include "engine/CoarseNormalizer.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstdint>

namespace glyphex {
namespace {

constexpr std::int64_t kOne = 32767; // fixed-point unit of the density profiles
constexpr int kGrid = 512;

struct Box {
    std::int32_t left, top, right, bottom;
};

Box SampleBox(const Ink& ink) {
    Box box{32767, 32767, 0, 0};
    for (Pair p : ink) {
        if (IsInkEnd(p)) break;
        if (!IsSample(p)) continue;
        box.left = std::min(box.left, p.x);
        box.top = std::min(box.top, p.y);
        box.right = std::max(box.right, p.x);
        box.bottom = std::max(box.bottom, p.y);
    }
    return box;
}

// Square linear mapping of the sample box onto the 512 grid, the shorter side centred.
class LinearMap {
public:
    explicit LinearMap(const Box& box) : ox_(box.left), oy_(box.top) {
        w_ = std::int64_t{box.right} - box.left + 1;
        h_ = std::int64_t{box.bottom} - box.top + 1;
        if (w_ < h_) {
            ox_ = box.left + (w_ - h_) / 2;
            w_ = h_;
        } else if (h_ < w_) {
            oy_ = box.top + (h_ - w_) / 2;
            h_ = w_;
        }
    }
    std::int32_t X(std::int64_t x) const { return Map(x - ox_, w_); }
    std::int32_t Y(std::int64_t y) const { return Map(y - oy_, h_); }

private:
    static std::int32_t Map(std::int64_t d, std::int64_t size) {
        return static_cast<std::int32_t>(((2 * d + 1) * kGrid - size) / (2 * size));
    }
    std::int64_t ox_, oy_, w_, h_;
};

// A slender box is widened to at least half its length, so that a thin stroke does not get the
// whole grid width.
Box Widen(Box b) {
    const std::int32_t bw = b.right - b.left + 1;
    const std::int32_t bh = b.bottom - b.top + 1;
    if (2 * bw < bh) {
        const std::int32_t left = b.left;
        b.left = left + (2 * bw - bh) / 2;
        b.right = left + bh / 2 - 1;
    } else if (2 * bh < bw) {
        const std::int32_t top = b.top;
        b.top = top + (2 * bh - bw) / 2;
        b.bottom = top + bw / 2 - 1;
    }
    b.left = std::clamp(b.left, 0, kGrid - 1);
    b.top = std::clamp(b.top, 0, kGrid - 1);
    b.right = std::clamp(b.right, b.left, kGrid - 1);
    b.bottom = std::clamp(b.bottom, b.top, kGrid - 1);
    return b;
}

// Profiles are 64-bit: a stroke drawn over the same column many times would overflow 32 bits,
// and the results are the same wherever 32 bits would have sufficed.
using Profile = std::array<std::int64_t, kGrid>;

// Span additions are kept as differences and summed once at the end, so a long segment costs no
// more than a short one; the sums are the same.
class ProfileBuilder {
public:
    explicit ProfileBuilder(Profile& profile) : profile_(profile) { diff_.fill(0); }
    void AddSpan(std::int32_t a, std::int32_t b, std::int64_t amount) {
        diff_[std::min(a, b)] += amount;
        diff_[std::max(a, b) + 1] -= amount;
    }
    void Subtract(std::int32_t at, std::int64_t amount) { profile_[at] -= amount; }
    void Finish() {
        std::int64_t running = 0;
        for (int i = 0; i < kGrid; ++i) {
            running += diff_[i];
            profile_[i] += running;
        }
    }

private:
    Profile& profile_;
    std::array<std::int64_t, kGrid + 1> diff_;
};

// Every segment adds one unit to each column and row it crosses (more along its minor axis when
// it is steep or flat), and the vertex two segments share counts once.
void BuildProfiles(const Ink& ink, const Box& box, Profile& px, Profile& py) {
    px.fill(0);
    py.fill(0);
    for (std::int32_t x = box.left; x <= box.right; ++x) px[x] = 2 * kOne;
    for (std::int32_t y = box.top; y <= box.bottom; ++y) py[y] = 2 * kOne;
    ProfileBuilder bx(px), by(py);

    Pair p = ink[0];
    std::int64_t ax = 0, ay = 0;
    for (std::size_t q = 0; !IsInkEnd(ink[q]);) {
        const Pair cur = ink[q];
        if (IsStrokeEnd(cur)) {
            p = ink[q + 1];
            ax = ay = 0;
            ++q;
            continue;
        }
        bx.Subtract(p.x, ax);
        by.Subtract(p.y, ay);
        const std::int64_t nx = std::abs(cur.x - p.x) + 1;
        const std::int64_t ny = std::abs(cur.y - p.y) + 1;
        std::int64_t addX = kOne, addY = kOne;
        if (nx > ny)
            addY = nx * kOne / ny;
        else if (nx < ny)
            addX = ny * kOne / nx;
        bx.AddSpan(p.x, cur.x, addX);
        by.AddSpan(p.y, cur.y, addY);
        ax = ay = kOne;
        p = cur;
        ++q;
    }
    bx.Finish();
    by.Finish();
}

void Cumulate(Profile& profile, std::int32_t first, std::int32_t last) {
    profile[first] /= kOne;
    for (std::int32_t i = first + 1; i <= last; ++i) profile[i] = profile[i - 1] + profile[i] / kOne;
}

std::int32_t MapByProfile(const Profile& profile, std::int32_t first, std::int32_t last, std::int32_t v) {
    const std::int64_t p0 = profile[first];
    const std::int64_t p1 = profile[last];
    const std::int64_t mapped = ((1 - 2 * p0 + 2 * profile[v]) * 64 - p1) / (2 * p1);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(mapped, 0, 63));
}

} // namespace

void CoarseNormalize(Ink& ink) {
    const Box raw = SampleBox(ink);
    const LinearMap linear(raw);
    // With no samples the raw box is inverted and maps onto the whole grid.
    const Box mapped{linear.X(raw.left), linear.Y(raw.top), linear.X(raw.right), linear.Y(raw.bottom)};

    CompactingWriter linearWriter(ink);
    for (Pair p : ink) {
        if (IsInkEnd(p)) break;
        if (IsStrokeEnd(p))
            linearWriter.StrokeEnd();
        else
            linearWriter.Sample(Pair{linear.X(p.x), linear.Y(p.y)});
    }
    linearWriter.Finish();

    const Box box = Widen(mapped);
    Profile px, py;
    BuildProfiles(ink, box, px, py);
    Cumulate(px, box.left, box.right);
    Cumulate(py, box.top, box.bottom);

    CompactingWriter densityWriter(ink);
    for (Pair p : ink) {
        if (IsInkEnd(p)) break;
        if (IsStrokeEnd(p))
            densityWriter.StrokeEnd();
        else
            densityWriter.Sample(
                Pair{MapByProfile(px, box.left, box.right, p.x), MapByProfile(py, box.top, box.bottom, p.y)});
    }
    densityWriter.Finish();
}

} // namespace glyphex
