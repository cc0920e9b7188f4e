#pragma once

#include "recog/GlyphexEntryPoints.h"

#include <cstdint>
#include <optional>
#include <string>

namespace scribo {

// What the engine learnt of this user's hand: its adaptation stores in the configuration folder,
// kept open while Scribo runs and saved after every change through the engine's own commit (all
// three files or none). Only Scribo opens it: it runs once per user, and the tools teach stores
// of their own.
class TUserStore {
public:
    static constexpr const char* kFineName = "learnt-fine.dat";
    static constexpr const char* kCoarseName = "learnt-coarse.dat";
    static constexpr const char* kInkName = "learnt-ink.dat";
    // The newest samples kept per character: a character corrected again and again must not
    // crowd the others out of the engine's 500.
    static constexpr int kSamplesPerCharacter = 5;

    // entry: the started engine's entry points; folder: the configuration folder (ends with '/').
    TUserStore(const GlyphexEntryPoints& entry, std::string folder);
    ~TUserStore();
    TUserStore(const TUserStore&) = delete;
    TUserStore& operator=(const TUserStore&) = delete;

    // Opens the store. A store the engine refuses is set aside (its files renamed with the date)
    // and an empty one begins; the message to show the user once is returned then.
    std::optional<std::string> Open();
    bool IsOpen() const { return open_; }
    // Saves what changed and closes.
    void Close();

    // A correction: the user chose code for this ink. Taught only when the engine offers code for
    // it in range without putting it first; true when a sample was stored.
    bool Teach(std::uint16_t code, const std::int16_t* ink, std::int32_t range);
    // Takes back the sample Teach stored last (a later choice for the same ink, or a step back).
    void TakeBackLast();
    // Empties the store.
    void Forget();

    int SampleCount() const;
    // The range to recognise in: range, with the user store added once it holds anything.
    std::int32_t RangeWith(std::int32_t range) const;

private:
    bool InitAdaptation();
    void Save();
    void SetAside(const std::string& suffix);
    void KeepNewestOf(std::uint16_t code);
    std::uint16_t CodeOfSample(int index) const;
    std::string Path(const char* name) const { return folder_ + name; }

    const GlyphexEntryPoints& entry_;
    std::string folder_;
    bool open_ = false;
    // The sample index of the last lesson, while it may still be taken back.
    std::optional<int> lastLesson_;
};

} // namespace scribo
