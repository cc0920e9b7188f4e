#include "recog/TRecog.h"

#include "ink/EListError.h"
#include "platform/Log.h"
#include "platform/ProgramFolder.h"
#include "platform/UserFolders.h"
#include "recog/TDeleteBuShou.h"
#include "recog/TSpecialReplace.h"

#include <array>
#include <cstring>

namespace scribo {

namespace {

// The candidate buffer read as text: up to the first zero byte, and never into its last byte,
// which the engine keeps for the terminating zero.
constexpr std::size_t kMaxCandidateBytes = 2 * kCandidateWords - 1;

} // namespace

TRecog::TRecog(std::string folder) {
    if (folder.empty()) folder = platform::ProgramFolder();
    loader_.LoadEngine(folder);
    const std::string dictionary = folder + kDictionaryName;
    // The engine answers with a byte-sized flag; only the low byte counts.
    if (!loader_.Loaded() || (loader_.Entry().HSStartCharRecogEngine(dictionary.c_str(), kStartFromFile) & 0xFF) == 0) {
        platform::LogError("recog", "the engine did not start with " + dictionary);
        loader_.UnloadEngine();
        Error("TRecog Init GLYPHEX Error", 0);
    }
    userStore_ = std::make_unique<TUserStore>(loader_.Entry(), platform::ConfigFolder());
    AddFixMethod(std::make_unique<TDeleteBuShou>());
    AddFixMethod(std::make_unique<TSpecialReplace>());
}

TRecog::~TRecog() {
    userStore_.reset(); // saved and closed while the engine still runs
    loader_.Entry().HSEndCharRecogEngine();
    loader_.UnloadEngine();
}

std::string TRecog::Recognize(const std::int16_t* Points) {
    std::array<std::uint16_t, kCandidateWords> buffer{};
    loader_.Entry().HSCharRecognize(Points, buffer.data(), userStore_->RangeWith(Range));
    const auto* bytes = reinterpret_cast<const char*>(buffer.data());
    std::string candidates(bytes, strnlen(bytes, kMaxCandidateBytes));
    ApplyFixes(candidates);
    return candidates;
}

void TRecog::ApplyFixes(std::string& Candidates) const {
    for (const auto& method : fixMethods_) {
        if (method->Enabled) method->Fix(Candidates);
    }
}

void TRecog::AddFixMethod(std::unique_ptr<TFixMethod> Method) { fixMethods_.push_back(std::move(Method)); }

void TRecog::Error(std::string_view Message, int Value) const { throw EListError(Message, Value); }

} // namespace scribo
