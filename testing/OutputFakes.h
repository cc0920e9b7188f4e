#pragma once

#include "platform/Bell.h"
#include "platform/ClipboardText.h"
#include "platform/Gbk.h"
#include "platform/InputMethodText.h"
#include "platform/KeySynthesizer.h"
#include "platform/PostedMessage.h"
#include "platform/Utf8.h"
#include "platform/fake/ManualClock.h"

#include <deque>
#include <map>
#include <set>
#include <utility>
#include <string>
#include <vector>

namespace scribo::testing {

// Everything the output logic does to the outside, as one time-stamped log of lines such as
// "50 key 86 down", "0 clipboard 中文", "100 type ab", "400 restore".
class OutputLog {
public:
    explicit OutputLog(platform::fake::ManualClock& clock) : clock_(clock) {}
    void Add(const std::string& line) { lines_.push_back(std::to_string(clock_.NowMs()) + " " + line); }
    std::vector<std::string> Take() { return std::exchange(lines_, {}); }

private:
    platform::fake::ManualClock& clock_;
    std::vector<std::string> lines_;
};

// Keys that log what is typed; with LogBatches, also the lending and giving back of keys (the
// text sender's own tests look at those, the others only at what arrives).
class FakeKeys : public platform::KeySynthesizer {
public:
    explicit FakeKeys(OutputLog& log) : log_(log) {}
    bool SendKeyEvent(int vk, bool down) override {
        log_.Add("key " + std::to_string(vk) + (down ? " down" : " up"));
        return true;
    }
    std::size_t TypingCapacity() const override { return capacity; }
    bool LendKeys(std::u32string_view characters) override {
        if (LogBatches) log_.Add("lend " + Utf8(characters));
        return true;
    }
    bool TargetHasKeymap() override { return hasKeymap; }
    bool TypeCharacters(std::u32string_view characters) override {
        log_.Add("type " + Utf8(characters));
        return true;
    }
    void AskTargetToCatchUp() override {}
    bool TargetCaughtUp() override { return caughtUp; }
    void RestoreKeys() override {
        if (LogBatches) log_.Add("restore");
    }

    std::size_t capacity = 20;
    bool hasKeymap = true;
    bool caughtUp = true;
    bool LogBatches = false;

private:
    static std::string Utf8(std::u32string_view characters) {
        std::string utf8;
        for (char32_t c : characters) platform::AppendUtf8(utf8, c);
        return utf8;
    }

    OutputLog& log_;
};

class FakeClipboard : public platform::ClipboardText {
public:
    explicit FakeClipboard(OutputLog& log) : log_(log) {}
    bool SetText(const std::string& utf8) override {
        log_.Add("clipboard " + utf8);
        text = utf8;
        return true;
    }
    std::uint64_t TextFetches() const override { return fetches; }

    std::string text;
    std::uint64_t fetches = 0;

private:
    OutputLog& log_;
};

// An input-method framework that answers every call with `answer`, at once or, when held, only
// when the test calls AnswerOldest: "im text 中文", "im key 8", "im probe".
class FakeInputMethod : public platform::InputMethodText {
public:
    explicit FakeInputMethod(OutputLog& log) : log_(log) {}
    void Probe(Done done) override { Take("im probe", std::move(done)); }
    void CommitText(const std::string& utf8, Done done) override { Take("im text " + utf8, std::move(done)); }
    void SendKey(int virtualKey, Done done) override { Take("im key " + std::to_string(virtualKey), std::move(done)); }

    // Answers the oldest call still held.
    void AnswerOldest(Answer a) {
        Done done = std::move(held.front());
        held.pop_front();
        done({a, "fcitx5"});
    }

    Answer answer = Answer::Delivered;
    bool hold = false;
    std::deque<Done> held;

private:
    void Take(const std::string& line, Done done) {
        log_.Add(line);
        if (hold)
            held.push_back(std::move(done));
        else
            done({answer, answer == Answer::Unreachable ? "" : "fcitx5"});
    }
    OutputLog& log_;
};

// Panels that exist, and what was posted to them.
class FakePoster : public platform::MessagePoster {
public:
    bool WindowExists(const std::string& caption) override { return windows.contains(caption); }
    bool Post(const std::string& caption, const platform::PostedMessage& message) override {
        if (!windows.contains(caption)) return false;
        posted[caption].push_back(message);
        return true;
    }
    // The bytes of the speak messages to caption, taken.
    std::string SpokenBytes(const std::string& caption, std::uint32_t number = 2028) {
        std::string bytes;
        for (const auto& m : posted[caption])
            if (m.Message == number) bytes += static_cast<char>(m.WParam);
        posted[caption].clear();
        return bytes;
    }

    std::set<std::string> windows;
    std::map<std::string, std::vector<platform::PostedMessage>> posted;
};

class FakeBell : public platform::Bell {
public:
    void Beep(int hz, int ms) override { beeps.push_back({hz, ms}); }
    std::vector<std::pair<int, int>> beeps;
};

inline std::string Gbk(std::string_view utf8) { return platform::Utf8ToGbk(utf8); }

} // namespace scribo::testing
