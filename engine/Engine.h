#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/CoarseList.h"
#include "engine/DictionaryView.h"
#include "engine/DirectionMap.h"
#include "engine/ElasticMatcher.h"
#include "engine/FineList.h"
#include "engine/Ink.h"
#include "engine/ScanFeatures.h"
#include "engine/Segments.h"

namespace glyphex {

class UserStores;

// The engine's whole state: the dictionary image and its view, the user stores while adaptation
// is open, and the fixed working areas one recognition uses. Not re-entrant.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Reads the whole file and owns the image.
    bool StartFromFile(const char* path);
    // Uses the caller's image in place; its length is what its headers declare.
    bool StartBorrowed(const std::uint8_t* image);
    // Uses the caller's image in place, checked within the length given: for an image read once
    // and shared by several engines of one process.
    bool StartBorrowed(std::span<const std::uint8_t> image);
    // Owns a copy of the image (tests and tools that hold an image of known size).
    bool StartFromImage(std::span<const std::uint8_t> image);
    void End();
    bool Started() const { return dict_.has_value(); }
    const DictionaryView* Dictionary() const { return dict_ ? &*dict_ : nullptr; }

    // Writes up to ten codes and a 0 word; returns the number of codes, 0 when not started.
    // bestScore, when given, receives how sure the engine is of the first code: the merged coarse and
    // fine score it ranks by, higher for a closer match.
    int Recognize(const std::int16_t* ink, std::uint16_t* candidates, std::int32_t range,
                  std::int64_t* bestScore = nullptr);

    // Adaptation.
    bool InitAdaptation(const char* finePath, const char* coarsePath, const char* inkPath);
    bool ExitAdaptation(const char* finePath, const char* coarsePath, const char* inkPath);
    void Teach(std::uint16_t code, const std::int16_t* ink);
    int SampleCount() const;
    int SampleLength(int index) const;
    std::uint16_t Sample(int index, std::int16_t* buffer) const;
    int DeleteSample(int index);

private:
    bool Adopt(std::vector<std::uint8_t> owned, std::span<const std::uint8_t> image);
    // The coarse stage on an ink copied from the caller: normalisation, features, projection,
    // search. Leaves the projected vector in projected_.
    void RunCoarse(const std::int16_t* ink, std::int32_t range, CoarseList& list);
    void RunFine(const std::int16_t* ink, std::int32_t range, const CoarseList& coarse, FineList& list);

    std::vector<std::uint8_t> owned_;
    std::optional<DictionaryView> dict_;
    std::unique_ptr<UserStores> stores_;

    Ink work_;
    DirectionMap map_;
    Features features_{};
    std::vector<std::int32_t> projected_;
    std::vector<std::int16_t> shifted_;
    CoarseList coarse_;
    SegmentTable segments_;
    PointRecord input_;
    ElasticMatcher matcher_;
    FineList fine_;
};

} // namespace glyphex
