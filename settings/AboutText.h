#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace scribo {

// The edition and version shown in the about box and on the splash.
std::string EditionVersionText();

// The about box's lines are kept in the program scrambled, so that they do not stand in the
// binary as plain text: each line reversed and every byte combined by exclusive-or with one key
// byte. Restoring walks the bytes from the last to the first with the same key.
inline constexpr unsigned char kAboutKey = 0x5A;
std::string RestoreLine(std::string_view scrambled, unsigned char key = kAboutKey);
// The restored lines of the about box, in UTF-8.
std::vector<std::string> AboutLines();

// Scrambling at compile time keeps the wording readable here and only the scrambled bytes in
// the program.
template <std::size_t N> struct ScrambledLine {
    std::array<char, N - 1> bytes{};
    constexpr explicit ScrambledLine(const char (&plain)[N], unsigned char key = kAboutKey) {
        for (std::size_t i = 0; i + 1 < N; ++i) {
            bytes[i] = static_cast<char>(static_cast<unsigned char>(plain[N - 2 - i]) ^ key);
        }
    }
    std::string_view View() const { return {bytes.data(), bytes.size()}; }
};

} // namespace scribo
