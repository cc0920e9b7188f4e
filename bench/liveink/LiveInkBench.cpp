#include "ink/render/TSign.h"
#include "platform/fake/FakeScreen.h"
#include "platform/qt/ImageCanvas.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace {

using scribo::TSign;
using scribo::TSignStyle;

// One point of a circle of radius 200 pixels walked in 200 steps: segments of about 6 pixels,
// a brisk but ordinary writing speed.
void BM_DrawPoint(benchmark::State& state) {
    scribo::platform::fake::FakeScreen screen({1920, 1080});
    scribo::platform::qt::ImageBitmapFactory bitmaps;
    scribo::platform::qt::ImageCanvas target(screen.ScreenSize());
    TSign sign(screen, bitmaps);
    sign.SetTargetCanvas(&target);
    sign.SetSignStyle(static_cast<TSignStyle>(state.range(0)));
    int step = 0;
    for (auto _ : state) {
        const double angle = (step++ % 200) * 2 * std::numbers::pi / 200;
        sign.DrawPoint(960 + static_cast<int>(200 * std::cos(angle)), 540 + static_cast<int>(200 * std::sin(angle)));
    }
}
BENCHMARK(BM_DrawPoint)
    ->Arg(static_cast<int>(TSignStyle::ssNormal))
    ->Arg(static_cast<int>(TSignStyle::ssMaobi))
    ->Arg(static_cast<int>(TSignStyle::ssGangbi));

} // namespace
