#include "recog/TUserStore.h"

#include "platform/Log.h"
#include "platform/UserFolders.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <filesystem>
#include <vector>

namespace scribo {

namespace {

constexpr const char* kNames[] = {TUserStore::kFineName, TUserStore::kCoarseName, TUserStore::kInkName};
// The engine's save leaves these beside the stores while it commits.
constexpr const char* kPendingSuffix = ".new";
// The engine keeps no more samples than this; a lesson at the limit drops the oldest.
constexpr int kEngineLimit = 500;

std::string DateSuffix() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, ".damaged-%Y%m%d-%H%M%S", &local);
    return text;
}

std::size_t InkLength(const std::int16_t* ink) {
    std::size_t n = 0;
    while (ink[n + 1] != -1 || ink[n] != -1) n += 2;
    return n + 2;
}

} // namespace

TUserStore::TUserStore(const GlyphexEntryPoints& entry, std::string folder)
    : entry_(entry), folder_(std::move(folder)) {}

TUserStore::~TUserStore() { Close(); }

void TUserStore::Close() {
    lastLesson_.reset();
    if (!open_) return;
    open_ = false;
    if (entry_.HSExitAdaptation(Path(kFineName).c_str(), Path(kCoarseName).c_str(), Path(kInkName).c_str()) != 1) {
        platform::LogWarning("recog", "cannot save the learnt characters in " + folder_);
        entry_.HSExitAdaptation(nullptr, nullptr, nullptr);
    }
}

bool TUserStore::InitAdaptation() {
    return entry_.HSInitAdaptation(Path(kFineName).c_str(), Path(kCoarseName).c_str(), Path(kInkName).c_str()) == 1;
}

std::optional<std::string> TUserStore::Open() {
    if (open_ || !entry_.HSInitAdaptation || !entry_.HSExitAdaptation || !entry_.HSCharacterAdaptation ||
        !entry_.HSGetAdaptationCharacterNumber || !entry_.HSDeleteAdaptationCharacter)
        return std::nullopt;
    std::string error;
    if (!platform::EnsureFolder(folder_, &error)) platform::LogWarning("recog", error);
    open_ = InitAdaptation();
    if (open_) return std::nullopt;
    // Recognition must go on: the damaged store is kept for whoever wants to look at it, and
    // learning begins afresh.
    const std::string suffix = DateSuffix();
    SetAside(suffix);
    open_ = InitAdaptation();
    platform::LogWarning("recog", "the learnt characters in " + folder_ + " were damaged and set aside");
    return "所学的字（" + folder_ + kInkName + "）已损坏，已改名存放（加上 \"" + suffix +
           "\"），从头学起。手写识别照常进行。";
}

void TUserStore::SetAside(const std::string& suffix) {
    for (const char* name : kNames) {
        for (const std::string& path : {Path(name), Path(name) + kPendingSuffix}) {
            std::error_code ec;
            if (std::filesystem::exists(path, ec)) std::filesystem::rename(path, path + suffix, ec);
            if (ec) platform::LogWarning("recog", "cannot set " + path + " aside: " + ec.message());
        }
    }
}

bool TUserStore::Save() {
    if (entry_.HSExitAdaptation(Path(kFineName).c_str(), Path(kCoarseName).c_str(), Path(kInkName).c_str()) != 1) {
        // The engine keeps everything open; the next change or the end tries again.
        platform::LogWarning("recog", "cannot save the learnt characters in " + folder_);
        return false;
    }
    open_ = InitAdaptation();
    if (!open_) platform::LogError("recog", "the learnt characters just saved in " + folder_ + " do not load");
    return open_;
}

int TUserStore::SampleCount() const { return open_ ? entry_.HSGetAdaptationCharacterNumber() : 0; }

std::int32_t TUserStore::RangeWith(std::int32_t range) const {
    return SampleCount() > 0 ? range | GLYPHEX_RANGE_USER : range;
}

TUserStore::Sample TUserStore::SampleAt(int index) const {
    const int length = entry_.HSGetAdaptationCharacterBufferLength(index);
    if (length <= 0) return {};
    Sample sample{0, std::vector<std::int16_t>(static_cast<std::size_t>(length))};
    sample.Code = static_cast<std::uint16_t>(entry_.HSGetAdaptationCharacter(index, sample.Ink.data()));
    return sample;
}

std::uint16_t TUserStore::CodeOfSample(int index) const { return SampleAt(index).Code; }

bool TUserStore::StoreLesson(std::uint16_t code, const std::int16_t* ink) {
    const int before = SampleCount();
    entry_.HSCharacterAdaptation(code, ink);
    const int after = SampleCount();
    bool stored = after > before;
    if (!stored && after == kEngineLimit) {
        // At the limit the oldest goes and the new one comes last: it is ours if it is this ink.
        const Sample last = SampleAt(after - 1);
        stored =
            last.Code == code && last.Ink.size() == InkLength(ink) && std::equal(last.Ink.begin(), last.Ink.end(), ink);
    }
    if (stored) KeepNewestOf(code);
    return stored;
}

bool TUserStore::Teach(std::uint16_t code, const std::int16_t* ink, std::int32_t range) {
    lastLesson_.reset();
    if (!open_ || ink == nullptr || code == 0) return false;
    std::array<std::uint16_t, kCandidateWords> candidates{};
    const int count = std::clamp(entry_.HSCharRecognize(ink, candidates.data(), RangeWith(range)), 0, 10);
    const auto offered = std::find(candidates.begin(), candidates.begin() + count, code);
    // Read right already, or never offered for this ink: nothing to learn from it.
    if (offered == candidates.begin() || offered == candidates.begin() + count) return false;
    if (!StoreLesson(code, ink)) return false;
    lastLesson_ = SampleCount() - 1;
    Save();
    return true;
}

TUserStore::Lesson TUserStore::TeachOnPurpose(std::uint16_t code, const std::int16_t* ink, std::int32_t range) {
    // The samples move under this lesson: the last correction is no longer where it was.
    lastLesson_.reset();
    if (!open_ || ink == nullptr || code == 0) return Lesson::NotStored;
    std::array<std::uint16_t, kCandidateWords> candidates{};
    if (entry_.HSCharRecognize(ink, candidates.data(), RangeWith(range)) > 0 && candidates[0] == code)
        return Lesson::ReadRightAlready;
    if (!StoreLesson(code, ink)) return Lesson::NotStored;
    // A failed save keeps the lesson in the engine; the next change or the end saves it.
    Save();
    return Lesson::Stored;
}

std::vector<TUserStore::Sample> TUserStore::SamplesOf(std::uint16_t code) const {
    std::vector<Sample> samples;
    for (int i = 0; i < SampleCount(); ++i) {
        if (CodeOfSample(i) == code) samples.push_back(SampleAt(i));
    }
    return samples;
}

bool TUserStore::Delete(const Sample& sample) {
    for (int i = 0; i < SampleCount(); ++i) {
        if (SampleAt(i) != sample) continue;
        lastLesson_.reset();
        entry_.HSDeleteAdaptationCharacter(i);
        return Save();
    }
    return false;
}

bool TUserStore::DeleteAllOf(std::uint16_t code) {
    bool deleted = false;
    // From the back, so that the indices still to visit stay valid.
    for (int i = SampleCount() - 1; i >= 0; --i) {
        if (CodeOfSample(i) != code) continue;
        entry_.HSDeleteAdaptationCharacter(i);
        deleted = true;
    }
    if (!deleted) return true;
    lastLesson_.reset();
    return Save();
}

void TUserStore::KeepNewestOf(std::uint16_t code) {
    std::vector<int> ofCode;
    for (int i = 0; i < SampleCount(); ++i)
        if (CodeOfSample(i) == code) ofCode.push_back(i);
    // Oldest first; deleting from the back keeps the earlier indices valid.
    const int surplus = static_cast<int>(ofCode.size()) - kSamplesPerCharacter;
    for (int k = surplus - 1; k >= 0; --k) entry_.HSDeleteAdaptationCharacter(ofCode[static_cast<std::size_t>(k)]);
}

void TUserStore::TakeBackLast() {
    if (!lastLesson_ || !open_) return;
    const int index = *lastLesson_;
    lastLesson_.reset();
    if (index >= SampleCount()) return;
    entry_.HSDeleteAdaptationCharacter(index);
    Save();
}

void TUserStore::Forget() {
    lastLesson_.reset();
    if (open_) entry_.HSExitAdaptation(nullptr, nullptr, nullptr); // closed without saving
    open_ = false;
    for (const char* name : kNames) {
        std::error_code ec;
        std::filesystem::remove(Path(name), ec);
        if (ec) platform::LogWarning("recog", "cannot remove " + Path(name) + ": " + ec.message());
        std::filesystem::remove(Path(name) + kPendingSuffix, ec);
    }
    open_ = InitAdaptation();
}

} // namespace scribo
