#include "recog/TRecog.h"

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

// The shipped dictionary is about 2 MB; the engine reads it whole, so a FIFO would hang the start
// and /dev/zero would fill the memory. Checked here, where the programs' POSIX helpers are at hand.
constexpr std::size_t kMaxDictionaryBytes = 64 << 20;

constexpr const char* kReinstall = "请重新安装 Scribo 以恢复这个文件。";

} // namespace

TRecog::TRecog(std::string folder) {
    if (folder.empty()) folder = platform::ProgramFolder();
    const std::string dictionary = folder + kDictionaryName;
    if (const auto problem = platform::RegularFileProblem(dictionary, kMaxDictionaryBytes))
        Error("手写识别无法启动：无法读取识别字典 \"" + dictionary + "\"（" + *problem + "）。" + kReinstall, 0);
    loader_.LoadEngine(folder);
    if (!loader_.Loaded())
        Error("手写识别无法启动：找不到识别引擎 \"" + folder + TEngineLoader::kLibraryName + "\"。" + kReinstall, 0);
    // The engine answers with a byte-sized flag; only the low byte counts.
    if ((loader_.Entry().HSStartCharRecogEngine(dictionary.c_str(), kStartFromFile) & 0xFF) == 0) {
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
