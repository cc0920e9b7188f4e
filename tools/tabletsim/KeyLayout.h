#pragma once

#include <optional>
#include <string>
#include <vector>

namespace scribo::tabletsim {

// Where one printed layout puts its positioning dots and its keys, in writing-area units, read
// from the handwriting section of the data definition file. Lets the simulator press a dot or tap
// a key by name, as a user with that printed sheet would.
class KeyLayout {
public:
    struct Spot {
        int X = 0, Y = 0;
    };

    // layout: "M", "N", "Q", or "blank" for the tablets that keep their own area. Nothing, with a
    // reason, when the file or the layout's section cannot be read.
    static std::optional<KeyLayout> Read(const std::string& path, const std::string& layout, std::string& error);

    // The centre of the key whose name (UTF-8, as printed) is given.
    std::optional<Spot> Key(const std::string& name) const;
    // "lower-left" or "upper-right": the positioning dots.
    std::optional<Spot> Dot(const std::string& which) const;
    std::vector<std::string> KeyNames() const;

private:
    struct NamedKey {
        std::string Name; // UTF-8
        Spot Centre;
    };
    std::vector<NamedKey> keys_;
    std::optional<Spot> lowerLeft_, upperRight_;
};

} // namespace scribo::tabletsim
