#pragma once

#include <atomic>
#include <string>

namespace scribo {

// The voice program's settings. Integers are atomic because the output workers read them on
// every step while the panel and the settings sheet change them.
struct VoiceSettings {
    static constexpr const char* kFileName = "Parlanto.ini";

    std::atomic<int> WindowType{0};
    std::atomic<int> AutoPos{0};
    std::atomic<int> ExitSave{1};
    std::atomic<int> Welcome{1};
    std::atomic<int> Banner{1};
    std::atomic<int> RemindSpeed{40};
    std::atomic<int> RemindKB{1};
    std::atomic<int> RemindMSPY{0};
    std::atomic<int> RemindAfter{1};
    std::atomic<int> RemindTPAfter{0};
    std::atomic<int> RemindFilter{1};
    std::atomic<int> RemindWarning{1};
    std::atomic<int> ReadSpeed{40};
    std::atomic<int> ReadSource{0};
    std::atomic<int> ReadFastSym{0};
    std::atomic<int> ReadFilter{1};
    std::atomic<int> ReadWarning{1};
    std::atomic<int> SoundDirectX{0};
    // Read and written on the user-interface thread only.
    std::string SoundPath;
    std::string SoundName = "male1-11.dat";
    // The file on disk could not be read as settings: it stays as it is, and is not written at the
    // exit, until the user saves settings of their own.
    bool KeepFile = false;

    // Reads the settings file; keys that are missing or not numbers keep their defaults. A file
    // that cannot be read or is damaged (not a regular file of settings size, UTF-16, a section
    // missing, a number that is none, a voice outside the voice folders) comes back as a message
    // for the user naming it, and sets KeepFile; a missing file is no damage.
    std::string Load(const std::string& path);
    // Writes every setting through a temporary file and a rename. False with a reason on failure.
    bool Save(const std::string& path, std::string* error = nullptr) const;
    // The settings file in the user's configuration folder.
    static std::string DefaultPath();

private:
    std::string Damaged(const std::string& path, const std::string& damage);
};

} // namespace scribo
