#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace scribo {

// What identifies a voice library file: its 16-byte header after the "vcsndlib" signature and
// where it lies. Folder ends with '/'; the speech library slib.so lies in the same folder.
struct VoiceLibInfo {
    std::int32_t Language = 0;   // Windows locale identifier of the voice's language
    std::int32_t DoubleByte = 0; // 1: a byte of 128 or more starts a two-byte character
    std::int32_t VoiceType = 0;  // 0 male, anything else female
    std::int32_t SampleRate = 0; // 8-bit unsigned mono samples per second
    std::string Folder;
    std::string FileName;

    std::string Path() const { return Folder + FileName; }
};

inline constexpr char kVoiceLibSignature[] = "vcsndlib"; // 8 bytes, no terminator in the file
inline constexpr std::size_t kVoiceLibHeaderSize = 24;

inline constexpr std::int32_t kMinVoiceSampleRate = 4000;
inline constexpr std::int32_t kMaxVoiceSampleRate = 48000;

// Reads the header of Folder + FileName into info. False (info unchanged) when the file cannot
// be read, is shorter than the header, does not begin with the signature in exactly this case, or
// has a header playback cannot use (a double-byte flag other than 0 or 1, a sample rate outside
// kMinVoiceSampleRate..kMaxVoiceSampleRate); reason says which, for the log.
bool ReadVoiceLibHeader(VoiceLibInfo& info, std::string* reason = nullptr);

// Every voice library in the immediate sub-folders of programFolder, sorted by folder and file
// name so the first one is the same on every machine. Files in programFolder itself and in deeper
// folders are not looked at.
std::vector<VoiceLibInfo> ScanVoiceLibraries(const std::string& programFolder);

// The 24 bytes that begin a voice library file with these header fields.
std::string VoiceLibHeaderBytes(const VoiceLibInfo& info);

} // namespace scribo
