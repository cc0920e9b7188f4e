#pragma once

#include "recog/GlyphexEntryPoints.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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

    // A lesson the user gives on purpose: this ink is code, whether the engine offers code for it
    // or not. Kept like a correction (the newest samples per character) and saved at once.
    enum class Lesson {
        Stored,
        ReadRightAlready, // the engine reads the ink as code in range: nothing to learn
        NotStored         // the engine took nothing from it (a code it does not know), or closed
    };
    Lesson TeachOnPurpose(std::uint16_t code, const std::int16_t* ink, std::int32_t range);

    // One stored sample: the character and the ink exactly as it was taught.
    struct Sample {
        std::uint16_t Code = 0;
        std::vector<std::int16_t> Ink;
        friend bool operator==(const Sample&, const Sample&) = default;
    };
    // The samples of one character, oldest first.
    std::vector<Sample> SamplesOf(std::uint16_t code) const;
    // Deletes the stored sample equal to this one and saves; false when none is stored (it went
    // meanwhile) or the save failed. The save is the engine's commit, so a stop at any moment
    // leaves the store as it was before the deletion or after it.
    bool Delete(const Sample& sample);
    // Deletes every sample of code in one save; false when the save failed.
    bool DeleteAllOf(std::uint16_t code);

    int SampleCount() const;
    // The range to recognise in: range, with the user store added once it holds anything.
    std::int32_t RangeWith(std::int32_t range) const;

private:
    bool InitAdaptation();
    bool Save();
    // Has the engine learn code from ink; true when it stored the sample.
    bool StoreLesson(std::uint16_t code, const std::int16_t* ink);
    void SetAside(const std::string& suffix);
    void KeepNewestOf(std::uint16_t code);
    std::uint16_t CodeOfSample(int index) const;
    Sample SampleAt(int index) const;
    std::string Path(const char* name) const { return folder_ + name; }

    const GlyphexEntryPoints& entry_;
    std::string folder_;
    bool open_ = false;
    // The sample index of the last lesson, while it may still be taken back.
    std::optional<int> lastLesson_;
};

} // namespace scribo
