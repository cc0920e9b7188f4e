#include "recog/TRecog.h"

#include "engine/DictionaryView.h"
#include "ink/EListError.h"
#include "platform/Log.h"
#include "platform/ProgramFolder.h"
#include "platform/UserFolders.h"
#include "platform/RegularFile.h"
#include "recog/TDeleteBuShou.h"
#include "recog/TSpecialReplace.h"

#include <array>
#include <cstring>

namespace scribo {

namespace {

// The candidate buffer read as text: up to the first zero byte, and never into its last byte,
// which the engine keeps for the terminating zero.
constexpr std::size_t kMaxCandidateBytes = 2 * kCandidateWords - 1;

// The shipped dictionary is about 2 MB and is read whole, so a FIFO would hang the start and
// /dev/zero would fill the memory.
constexpr std::size_t kMaxDictionaryBytes = 64 << 20;

// The engine takes the length of an image it reads in place from the image's own headers, so only
// an image that passes the engine's checks within the bytes actually read is handed over.
bool SafeToLend(std::span<const std::uint8_t> image) {
    if (!glyphex::DictionaryView::Open(image)) return false;
    const auto declared = glyphex::DictionaryView::DeclaredSize(image.data());
    return declared && *declared <= image.size();
}

constexpr const char* kReinstall = "请重新安装 Scribo 以恢复这个文件。";

} // namespace

TRecog::TRecog(std::string folder) {
    if (folder.empty()) folder = platform::ProgramFolder();
    const std::string dictionary = folder + kDictionaryName;
    platform::FileRead read = platform::ReadRegularFile(dictionary, kMaxDictionaryBytes);
    if (!read)
        Error("手写识别无法启动：无法读取识别字典 \"" + dictionary + "\"（" + read.problem + "）。" + kReinstall, 0);
    dictionary_ = std::move(*read.contents);
    loader_.LoadEngine(folder);
    if (!loader_.Loaded())
        Error("手写识别无法启动：找不到识别引擎 \"" + folder + TEngineLoader::kLibraryName + "\"。" + kReinstall, 0);
    // The engine answers with a byte-sized flag; only the low byte counts.
    if (!SafeToLend(Dictionary()) ||
        (loader_.Entry().HSStartCharRecogEngine(dictionary_.data(), kStartFromImage) & 0xFF) == 0) {
        platform::LogError("recog", "the engine did not start with " + dictionary);
        loader_.UnloadEngine();
        Error("手写识别无法启动：识别字典 \"" + dictionary + "\" 已损坏。" + kReinstall, 0);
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
