/*
 * Recognises voice library files by their header and lists those found one folder below the
 * program folder. ScanVoiceLibraries fills in Folder and FileName, and ReadVoiceLibHeader uses
 * them to open the file and adds the four header fields. VoiceLibHeaderBytes writes the same
 * layout, so its field order and the read offsets must change together.
 */
#include "parlanto/VoiceLibrary.h"

#include "parlanto/slib/VoiceBody.h"
#include "platform/RegularFile.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

namespace scribo {

namespace {

// Starts at the highest byte, so the result does not depend on the machine's byte order: 40 1F 00
// 00 gives 0x1F40, which is 8000.
std::int32_t ReadLe32(const char* p) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(p[i]);
    return static_cast<std::int32_t>(v);
}

void AppendLe32(std::string& out, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

bool Refuse(std::string* reason, std::string why) {
    if (reason) *reason = std::move(why);
    return false;
}

} // namespace

bool ReadVoiceLibHeader(VoiceLibInfo& info, std::string* reason) {
    const std::string path = info.Path();
    const platform::FileRead file = platform::ReadRegularFile(path, kMaxVoiceLibraryBytes);
    if (!file) return Refuse(reason, path + ": " + file.problem);
    const char* bytes = file.contents->data();
    const std::size_t got = file.contents->size();
    // Tested before the header size, so a foreign file of 8 to 23 bytes is reported as no voice
    // library, while one under 8 bytes counts as truncated.
    if (got >= 8 && std::memcmp(bytes, kVoiceLibSignature, 8) != 0)
        return Refuse(reason, path + ": not a voice library (no \"vcsndlib\" signature)");
    if (got < kVoiceLibHeaderSize) return Refuse(reason, path + ": voice library header is truncated");
    const std::int32_t doubleByte = ReadLe32(bytes + 12);
    const std::int32_t sampleRate = ReadLe32(bytes + 20);
    if (doubleByte != 0 && doubleByte != 1)
        return Refuse(reason, path + ": double-byte flag " + std::to_string(doubleByte) + " is neither 0 nor 1");
    if (sampleRate < kMinVoiceSampleRate || sampleRate > kMaxVoiceSampleRate)
        return Refuse(reason, path + ": sample rate " + std::to_string(sampleRate) + " cannot be played");
    // Stored after the last check, which keeps info unchanged on every refusal.
    info.Language = ReadLe32(bytes + 8);
    info.DoubleByte = doubleByte;
    info.VoiceType = ReadLe32(bytes + 16);
    info.SampleRate = sampleRate;
    return true;
}

std::vector<VoiceLibInfo> ScanVoiceLibraries(const std::string& programFolder) {
    namespace fs = std::filesystem;
    std::vector<VoiceLibInfo> found;
    std::error_code ec;
    // With ec given, a folder that cannot be opened gives an empty loop instead of an exception.
    for (const auto& folder : fs::directory_iterator(programFolder, ec)) {
        if (!folder.is_directory(ec)) continue;
        for (const auto& entry : fs::directory_iterator(folder.path(), ec)) {
            if (entry.is_directory(ec)) continue;
            VoiceLibInfo info;
            info.Folder = folder.path().string() + "/";
            info.FileName = entry.path().filename().string();
            // No reason is requested: other files, such as the speech library itself, are expected
            // here and passed over.
            if (ReadVoiceLibHeader(info)) found.push_back(info);
        }
    }
    // Directory iteration has no specified order, so the sort is what makes the result repeatable.
    std::sort(found.begin(), found.end(), [](const VoiceLibInfo& a, const VoiceLibInfo& b) {
        return std::tie(a.Folder, a.FileName) < std::tie(b.Folder, b.FileName);
    });
    return found;
}

std::string VoiceLibHeaderBytes(const VoiceLibInfo& info) {
    // The count leaves out the array's terminating zero; 8 bytes and four 4-byte fields make the
    // 24 of kVoiceLibHeaderSize.
    std::string bytes(kVoiceLibSignature, 8);
    AppendLe32(bytes, info.Language);
    AppendLe32(bytes, info.DoubleByte);
    AppendLe32(bytes, info.VoiceType);
    AppendLe32(bytes, info.SampleRate);
    return bytes;
}

} // namespace scribo
