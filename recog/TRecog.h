#pragma once

#include "engine/Glyphex.h"
#include "recog/TEngineLoader.h"
#include "recog/TFixMethod.h"
#include "recog/TUserStore.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace scribo {

// One recognition context over the engine library: starts the engine with its dictionary, asks it
// for the candidates of one character at a time and corrects them with a chain of fix methods.
// The dictionary is read once, here, and the engine reads it in place; other readers in the
// process (the guided cut's engine) share the same image instead of reading their own.
class TRecog {
public:
    static constexpr const char* kDictionaryName = "PC_HSDic.dat";
    // Chinese and digits: a Chinese user writes the odd number, and with the digits in range it
    // comes out as one (not as 乙 or 了) while Chinese reads as well as without them
    // (docs/accuracy.md, "The default range").
    static constexpr std::uint16_t kDefaultRange =
        GLYPHEX_RANGE_DIGITS | GLYPHEX_RANGE_SIMPLIFIED | GLYPHEX_RANGE_TRADITIONAL;

    // Loads the library and the dictionary from folder (the program folder by default). Throws
    // EListError when either is missing or the engine does not start, with a message for the user
    // that names the file and what to do.
    explicit TRecog(std::string folder = {});
    TRecog(const TRecog&) = delete;
    TRecog& operator=(const TRecog&) = delete;
    virtual ~TRecog();

    // The candidates of one character, best first, as GBK bytes; Points is the engine point array.
    std::string Recognize(const std::int16_t* Points);
    void ApplyFixes(std::string& Candidates) const;
    void AddFixMethod(std::unique_ptr<TFixMethod> Method);

    // Raises EListError with Message naming Value.
    [[noreturn]] virtual void Error(std::string_view Message, int Value) const;

    // The recognition range passed to the engine: GLYPHEX_RANGE_ bits (engine/Glyphex.h). The
    // user store joins it by itself once it holds anything.
    std::uint16_t Range = kDefaultRange;

    // What the engine learnt of the user's hand; closed until its owner opens it.
    TUserStore& UserStore() { return *userStore_; }

    // The dictionary image the engine reads; it passed the engine's checks, and stays valid and
    // unchanged as long as this object lives.
    std::span<const std::uint8_t> Dictionary() const {
        return {reinterpret_cast<const std::uint8_t*>(dictionary_.data()), dictionary_.size()};
    }

private:
    // Declared first, so that it goes last.
    std::string dictionary_;
    TEngineLoader loader_;
    std::unique_ptr<TUserStore> userStore_;
    std::vector<std::unique_ptr<TFixMethod>> fixMethods_;
};

} // namespace scribo
