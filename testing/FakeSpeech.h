#pragma once

#include "parlanto/SpeechFunctions.h"
#include "platform/WaveOutput.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace scribo::test {

// A speech library whose sounds are runs of one marker byte, so the played order can be read
// back: each known text or key has its marker and a length.
class FakeSpeech : public SpeechFunctions {
public:
    struct Sound {
        std::uint8_t marker;
        int length;
    };
    std::map<std::string, Sound> chars; // character strings and symbol strings
    std::map<int, Sound> keys;          // key codes (0: the warning sound)

    int GetKBData(int code, std::uint8_t* buffer) override {
        auto it = keys.find(code);
        return it == keys.end() ? 0 : Write(it->second, buffer);
    }
    int GetChrData(const char* text, std::uint8_t* buffer) override {
        auto it = chars.find(text);
        return it == chars.end() ? 0 : Write(it->second, buffer);
    }
    int GetSymData(const char* symbols, std::uint8_t* buffer) override {
        auto it = chars.find(symbols);
        if (it == chars.end()) return 0;
        return buffer == nullptr ? 1 : Write(it->second, buffer);
    }
    int KB2Sym(int, char*) override { return 0; }
    int Chr2Sym(const char*, char*) override { return 0; }

private:
    static int Write(const Sound& s, std::uint8_t* buffer) {
        std::memset(buffer, s.marker, static_cast<std::size_t>(s.length));
        return s.length;
    }
};

// Sound output with its own clock: a sound plays from its Play call until the next one, and
// waiting for a head moves the clock to the head's end (one byte = one tick).
class FakeWaveOutput : public platform::WaveOutput {
public:
    struct Played {
        long start;
        std::size_t head;
        std::vector<std::uint8_t> data;
        std::uint8_t Marker() const { return data.empty() ? 0 : data[0]; }
    };

    bool opens = true;

    bool Open(int, std::string* error) override {
        if (!opens && error) *error = "no device";
        return opens;
    }
    void Close() override {}
    void Play(const std::uint8_t* data, std::size_t head, std::size_t length) override {
        std::lock_guard lock(mutex_);
        played_.push_back({clock_, head, std::vector<std::uint8_t>(data, data + length)});
    }
    void WaitHeadDone() override {
        std::lock_guard lock(mutex_);
        if (!played_.empty()) clock_ = std::max(clock_, played_.back().start + static_cast<long>(played_.back().head));
    }
    std::vector<Played> PlayedSounds() {
        std::lock_guard lock(mutex_);
        return played_;
    }

private:
    std::mutex mutex_;
    long clock_ = 0;
    std::vector<Played> played_;
};

} // namespace scribo::test
