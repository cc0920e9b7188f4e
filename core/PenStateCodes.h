#pragma once

namespace scribo {

// Pen state codes of single tablet-key changes, as the pad controller raises them with a point.
// Codes of keys changing together are these OR-ed; auxiliary key k is 256 + 2k (pressed) and
// 257 + 2k (released).
inline constexpr int kPlainSample = 0;
inline constexpr int kSelectKeyPressed = 2;
inline constexpr int kSelectKeyReleased = 4;
inline constexpr int kDeleteKeyPressed = 8;
inline constexpr int kDeleteKeyReleased = 16;
inline constexpr int kSwitchKeyPressed = 32;
inline constexpr int kSwitchKeyReleased = 64;

} // namespace scribo
