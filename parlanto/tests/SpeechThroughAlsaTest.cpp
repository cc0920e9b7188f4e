// The whole speech path with the real speech library and the real ALSA code: posted bytes are
// paired, fetched from slib.so over espeak-ng and played through ALSA's default device, which a
// test configuration turns into a WAV file.
#include "parlanto/CMsgThread.h"
#include "parlanto/PinyinRules.h"
#include "parlanto/SpeechLibrary.h"
#include "parlanto/VoiceLibrary.h"
#include "platform/ProgramFolder.h"
#include "platform/alsa/AlsaWaveOutput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace scribo {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Points ALSA's default device at a WAV file over the null device.
fs::path UseWavFileAsDefaultDevice(const std::string& name) {
    const fs::path folder = fs::temp_directory_path() / ("parlanto-alsa-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path wav = folder / (name + ".wav");
    fs::remove(wav);
    std::ofstream(folder / "asound.conf") << "</usr/share/alsa/alsa.conf>\n"
                                          << "pcm.!default { type file slave.pcm \"null\" file \"" << wav.string()
                                          << "\" format \"wav\" }\n";
    ::setenv("ALSA_CONFIG_PATH", (folder / "asound.conf").c_str(), 1);
    return wav;
}

VoiceLibInfo MaleVoice() {
    auto voices = ScanVoiceLibraries(platform::ProgramFolder() + "Vocalis/");
    auto it = std::find_if(voices.begin(), voices.end(), [](const VoiceLibInfo& v) { return v.VoiceType == 0; });
    EXPECT_NE(it, voices.end());
    return it == voices.end() ? VoiceLibInfo{} : *it;
}

// The loudness of a sound in frames of 10 ms: espeak-ng carries its waveform phase from one call
// to the next, so the same text never gives the same bytes twice, but its loudness shape stays.
std::vector<double> Envelope(const std::vector<std::uint8_t>& sound, std::size_t begin, std::size_t end, int rate) {
    const auto frame = static_cast<std::size_t>(rate / 100);
    std::vector<double> out;
    for (std::size_t at = begin; at + frame <= end; at += frame) {
        double sum = 0;
        for (std::size_t i = at; i < at + frame; ++i) sum += std::abs(sound[i] - 128);
        out.push_back(sum / static_cast<double>(frame));
    }
    return out;
}

double Distance(const std::vector<double>& a, const std::vector<double>& b) {
    const std::size_t n = std::max(a.size(), b.size());
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i) sum += std::abs((i < a.size() ? a[i] : 0.0) - (i < b.size() ? b[i] : 0.0));
    return sum;
}

// The stretches of sound in a recording, separated by at least gap bytes of silence.
std::vector<std::pair<std::size_t, std::size_t>> Segments(const std::vector<std::uint8_t>& sound, std::size_t from, std::size_t gap) {
    std::vector<std::pair<std::size_t, std::size_t>> segments;
    for (std::size_t i = from; i < sound.size(); ++i) {
        if (std::abs(sound[i] - 128) <= 2) continue;
        if (segments.empty() || i - segments.back().second > gap) segments.push_back({i, i + 1});
        else segments.back().second = i + 1;
    }
    return segments;
}

} // namespace

TEST(SpeechThroughAlsa, PostedTextIsSpokenInOrderIntoTheDevice) {
    const VoiceLibInfo voice = MaleVoice();
    SpeechLibrary speech;
    std::string error;
    ASSERT_TRUE(speech.Load(voice, &error)) << error;

    // What the voice says for each character on its own.
    std::vector<std::uint8_t> zhong(2 * voice.SampleRate), wen(2 * voice.SampleRate);
    zhong.resize(static_cast<std::size_t>(speech.GetChrData("\xD6\xD0", zhong.data())));
    wen.resize(static_cast<std::size_t>(speech.GetChrData("\xCE\xC4", wen.data())));
    ASSERT_GT(zhong.size(), 1000u);
    ASSERT_GT(wen.size(), 1000u);
    EXPECT_LE(zhong.size(), static_cast<std::size_t>(2 * voice.SampleRate));

    const fs::path wav = UseWavFileAsDefaultDevice("zhongwen");
    platform::AlsaWaveOutput output;
    VoiceSettings settings;
    settings.RemindSpeed = -50; // slow: a pause of half a sound between the two
    CMsgThread thread(speech, output, settings, {voice.SampleRate, voice.DoubleByte});
    thread.Start();
    thread.Post({VM_SETMODE, MODE_PROMPT, 0, {}});
    const auto posted = Clock::now();
    for (int b : {0xD6, 0xD0, 0xCE, 0xC4}) thread.Post({VM_SPEAKBYTE, b, 0, {}});

    // The delay from the post to the first sample of speech in the device's file.
    auto firstSound = Clock::time_point{};
    while (Clock::now() - posted < std::chrono::seconds(10)) {
        auto bytes = ReadBytes(wav);
        if (bytes.size() > 44 && std::any_of(bytes.begin() + 44, bytes.end(), [](std::uint8_t b) { return b != 128; })) {
            firstSound = Clock::now();
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_NE(firstSound, Clock::time_point{}) << "nothing was played";
    std::cout << "delay from post to first sample: "
              << std::chrono::duration_cast<std::chrono::milliseconds>(firstSound - posted).count() << " ms\n";
    // Until the second sound has ended (a gap of silence follows it) or time is up.
    const auto gap = static_cast<std::size_t>(voice.SampleRate / 10);
    std::vector<std::uint8_t> played;
    std::vector<std::pair<std::size_t, std::size_t>> segments;
    while (Clock::now() - posted < std::chrono::seconds(10)) {
        played = ReadBytes(wav);
        segments = Segments(played, 44, gap);
        if (segments.size() >= 2 && played.size() > segments[1].second + gap) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    thread.Quit();
    speech.Unload();
    played = ReadBytes(wav);
    segments = Segments(played, 44, gap);
    ASSERT_EQ(segments.size(), 2u) << "two characters, two sounds";
    const int rate = voice.SampleRate;
    const auto zhongShape = Envelope(zhong, 0, zhong.size(), rate), wenShape = Envelope(wen, 0, wen.size(), rate);
    const auto first = Envelope(played, segments[0].first, segments[0].second, rate);
    const auto second = Envelope(played, segments[1].first, segments[1].second, rate);
    EXPECT_LT(Distance(first, zhongShape), Distance(first, wenShape)) << "the first sound is not 中";
    EXPECT_LT(Distance(second, wenShape), Distance(second, zhongShape)) << "the second sound is not 文";

    if (const char* keep = std::getenv("PARLANTO_KEEP_WAV")) fs::copy_file(wav, keep, fs::copy_options::overwrite_existing);
}

TEST(SpeechLibrary, SpeaksKeysCharactersAndKnownSymbolsOnly) {
    const VoiceLibInfo voice = MaleVoice();
    SpeechLibrary speech;
    ASSERT_TRUE(speech.Load(voice));
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(2 * voice.SampleRate));
    // The syllable "xi" spelled by its two-byte code, as the double-pinyin table gives it.
    std::ifstream rulesFile(std::string(SCRIBO_SOURCE_DIR) + "/parlanto/data/pinyin.txt");
    std::string rulesText((std::istreambuf_iterator<char>(rulesFile)), {});
    const auto rules = ParsePinyinRules(rulesText);
    ASSERT_TRUE(rules);
    const auto xiIndex = std::find(rules->Syllables.begin(), rules->Syllables.end(), "xi") - rules->Syllables.begin();
    const auto code = SyllableCode(static_cast<std::size_t>(xiIndex));
    const std::string xiCoded = {static_cast<char>(code & 0xFF), static_cast<char>(code >> 8), '1'};

    struct Case {
        const char* name;
        int length;
        bool sound;
    };
    const Case cases[] = {
        {"warning sound", speech.GetKBData(0, buffer.data()), true},
        {"letter key", speech.GetKBData('a', buffer.data()), true},
        {"backspace by name", speech.GetKBData(8, buffer.data()), true},
        {"key without a name", speech.GetKBData(200, buffer.data()), false},
        {"full-width comma by name", speech.GetChrData("\xA3\xAC", buffer.data()), true},
        {"byte pair that is no character", speech.GetChrData("\x81\x20", buffer.data()), false},
        {"symbols in letters", speech.GetSymData("zhong1 wen2", buffer.data()), true},
        {"probe of a known symbol", speech.GetSymData("xi1", nullptr), true},
        {"probe of tone 0, which the voice does not know", speech.GetSymData("xi0", nullptr), false},
        {"probe of no syllable", speech.GetSymData("xq1", nullptr), false},
        {"syllable by its code", speech.GetSymData(xiCoded.c_str(), buffer.data()), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.length > 0, c.sound) << c.name;
        EXPECT_LE(c.length, 2 * voice.SampleRate) << c.name;
    }
}

TEST(SpeechLibrary, MissingLibraryIsReportedAndSpeaksNothing) {
    VoiceLibInfo voice = MaleVoice();
    voice.Folder = "/nonexistent/";
    SpeechLibrary speech;
    std::string error;
    EXPECT_FALSE(speech.Load(voice, &error));
    EXPECT_NE(error.find("slib.so"), std::string::npos);
    EXPECT_FALSE(speech.Bound());
    std::uint8_t buffer[16];
    EXPECT_EQ(speech.GetKBData(0, buffer), 0);
}

TEST(SpeechThroughAlsa, NoDeviceIsReportedAsNoWaveOutput) {
    platform::AlsaWaveOutput output("parlanto_no_such_device");
    std::string error;
    EXPECT_FALSE(output.Open(11025, &error));
    EXPECT_NE(error.find("parlanto_no_such_device"), std::string::npos);
}

} // namespace scribo
