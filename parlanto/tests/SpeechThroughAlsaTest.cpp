// The whole speech path with the real speech library and the real ALSA code: posted bytes are
// paired, fetched from slib.so over espeak-ng and played through ALSA's default device, which a
// test configuration turns into a WAV file.
#include "parlanto/CMsgThread.h"
#include "parlanto/PinyinRules.h"
#include "parlanto/SpeechLibrary.h"
#include "parlanto/VoiceLibrary.h"
#include "output/TVocalis.h"
#include "testing/OutputFakes.h"
#include "testing/WaitFor.h"
#include "platform/ProcessStart.h"
#include "platform/SoundDevices.h"
#include "platform/fake/ManualClock.h"
#include "platform/messagechannel/SocketMessagePoster.h"
#include "platform/ProgramFolder.h"
#include "platform/alsa/AlsaWaveOutput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <cmath>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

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
    // The process id keeps test programs running side by side out of each other's recordings.
    const fs::path folder = fs::temp_directory_path() / ("parlanto-alsa-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path wav = folder / (name + ".wav");
    // A recording left from before would count as sound at once in WaitForFirstSound.
    fs::remove(wav);
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before ALSA reads it. The system's configuration is included first and only the default
    // device is replaced.
    std::ofstream(folder / "asound.conf")
        << "</usr/share/alsa/alsa.conf>\n"
        << "pcm.!default { type file slave.pcm \"null\" file \"" << wav.string() << "\" format \"wav\" }\n";
    ::setenv("ALSA_CONFIG_PATH", (folder / "asound.conf").c_str(), 1);
    return wav;
}

VoiceLibInfo MaleVoice() {
    auto voices = ScanVoiceLibraries(platform::ProgramFolder() + "Vocalis/");
    auto it = std::find_if(voices.begin(), voices.end(), [](const VoiceLibInfo& v) { return v.VoiceType == 0; });
    EXPECT_NE(it, voices.end());
    // The expectation above does not end the test, so a missing voice yields an empty description
    // here instead of a dereferenced end iterator.
    return it == voices.end() ? VoiceLibInfo{} : *it;
}

// The loudness of a sound in frames of 10 ms: espeak-ng carries its waveform phase from one call
// to the next, so the same text never gives the same bytes twice, but its loudness shape stays.
std::vector<double> Envelope(const std::vector<std::uint8_t>& sound, std::size_t begin, std::size_t end, int rate) {
    // Sounds are 8-bit with one byte per sample, so at 11025 Hz a frame is 110 bytes. An
    // incomplete frame at the end is left out: 250 bytes give two values.
    const auto frame = static_cast<std::size_t>(rate / 100);
    std::vector<double> out;
    for (std::size_t at = begin; at + frame <= end; at += frame) {
        double sum = 0;
        // Silence is 128, so the distance from it is the loudness of a sample, whichever way it
        // swings.
        for (std::size_t i = at; i < at + frame; ++i) sum += std::abs(sound[i] - 128);
        out.push_back(sum / static_cast<double>(frame));
    }
    return out;
}

// Adds up the differences frame by frame. The shorter shape is continued with zeros, so a
// difference in length counts too: {3, 1} against {2} gives 1 + 1 = 2. The sum is not scaled by
// length; it serves to tell which of two shapes lies nearer to a third.
double Distance(const std::vector<double>& a, const std::vector<double>& b) {
    const std::size_t n = std::max(a.size(), b.size());
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i) sum += std::abs((i < a.size() ? a[i] : 0.0) - (i < b.size() ? b[i] : 0.0));
    return sum;
}

// The stretches of sound in a recording, separated by at least gap bytes of silence.
std::vector<std::pair<std::size_t, std::size_t>> Segments(const std::vector<std::uint8_t>& sound, std::size_t from,
                                                          std::size_t gap) {
    std::vector<std::pair<std::size_t, std::size_t>> segments;
    for (std::size_t i = from; i < sound.size(); ++i) {
        // A swing of up to 2 around 128 still counts as silence, so faint noise neither starts a
        // segment nor bridges a gap.
        if (std::abs(sound[i] - 128) <= 2) continue;
        // The end of a segment is one past its last loud byte. With a gap of 100 and a loud byte
        // at 50 the end is 51: a loud byte at 151 still joins the segment, one at 152 starts a new
        // one.
        if (segments.empty() || i - segments.back().second > gap)
            segments.push_back({i, i + 1});
        else
            segments.back().second = i + 1;
    }
    return segments;
}

// What the voice says for 中 and for 文, each on its own.
struct ZhongWen {
    std::vector<std::uint8_t> zhong, wen;
};

ZhongWen SpeakEachAlone(SpeechLibrary& speech, int rate) {
    // Two seconds of room for each sound; the vectors are then cut to the length the library
    // returns. The bytes passed below are the GBK codes of 中 and 文.
    ZhongWen sounds{std::vector<std::uint8_t>(2 * rate), std::vector<std::uint8_t>(2 * rate)};
    sounds.zhong.resize(static_cast<std::size_t>(speech.GetChrData("\xD6\xD0", sounds.zhong.data())));
    sounds.wen.resize(static_cast<std::size_t>(speech.GetChrData("\xCE\xC4", sounds.wen.data())));
    return sounds;
}

// The moment the first sample of speech reaches the device's file; nothing within ten seconds.
std::optional<Clock::time_point> WaitForFirstSound(const fs::path& wav, Clock::time_point since) {
    while (Clock::now() - since < std::chrono::seconds(10)) {
        auto bytes = ReadBytes(wav);
        // A plain WAV header takes 44 bytes, and its bytes must not pass for sound. The size is
        // tested first so that the search never starts beyond the end of the data.
        if (bytes.size() > 44 && std::any_of(bytes.begin() + 44, bytes.end(), [](std::uint8_t b) { return b != 128; }))
            return Clock::now();
        // A short sleep, because the time returned is reported as the delay of the first sample.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return std::nullopt;
}

// Waits until a second sound has ended (a gap of silence follows it) or time is up.
void WaitForTwoSounds(const fs::path& wav, int rate, Clock::time_point since) {
    const auto gap = static_cast<std::size_t>(rate / 10);
    while (Clock::now() - since < std::chrono::seconds(10)) {
        const auto played = ReadBytes(wav);
        const auto segments = Segments(played, 44, gap);
        // Sound at the very end of the file may still be growing. Only when the recording runs on
        // for more than a tenth of a second behind the second sound is that sound complete.
        // Running out of time is not reported here; the check of the recording finds the sounds
        // missing.
        if (segments.size() >= 2 && played.size() > segments[1].second + gap) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// The device's file holds two sounds, 中 and then 文.
void ExpectZhongThenWen(const fs::path& wav, const ZhongWen& alone, int rate) {
    const auto played = ReadBytes(wav);
    const auto segments = Segments(played, 44, static_cast<std::size_t>(rate / 10));
    // Stops before the segments are indexed. One sound means the pause was lost or a character was
    // not spoken; three mean a sound broke apart at a silence longer than the gap.
    ASSERT_EQ(segments.size(), 2u) << "two characters, two sounds";
    const auto zhongShape = Envelope(alone.zhong, 0, alone.zhong.size(), rate);
    const auto wenShape = Envelope(alone.wen, 0, alone.wen.size(), rate);
    const auto first = Envelope(played, segments[0].first, segments[0].second, rate);
    const auto second = Envelope(played, segments[1].first, segments[1].second, rate);
    // No fixed limit would suit a voice whose bytes differ from call to call, so each sound only
    // has to lie nearer to its own character than to the other one.
    EXPECT_LT(Distance(first, zhongShape), Distance(first, wenShape)) << "the first sound is not 中";
    EXPECT_LT(Distance(second, wenShape), Distance(second, zhongShape)) << "the second sound is not 文";
}

} // namespace

TEST(SpeechThroughAlsa, PostedTextIsSpokenInOrderIntoTheDevice) {
    const VoiceLibInfo voice = MaleVoice();
    SpeechLibrary speech;
    std::string error;
    ASSERT_TRUE(speech.Load(voice, &error)) << error;
    // The reference sounds are fetched before the speech thread starts, so the library is not
    // called from two threads at once.
    const ZhongWen alone = SpeakEachAlone(speech, voice.SampleRate);
    // An empty or tiny reference would make the comparison of shapes meaningless.
    ASSERT_GT(alone.zhong.size(), 1000u);
    ASSERT_GT(alone.wen.size(), 1000u);
    EXPECT_LE(alone.zhong.size(), static_cast<std::size_t>(2 * voice.SampleRate));

    const fs::path wav = UseWavFileAsDefaultDevice("zhongwen");
    platform::AlsaWaveOutput output;
    VoiceSettings settings;
    settings.RemindSpeed = -50; // slow: a pause of half a sound between the two
    CMsgThread thread(speech, output, settings, {voice.SampleRate, voice.DoubleByte});
    thread.Start();
    // The mode goes first, so that the bytes behind it arrive with prompting already on.
    thread.Post({VM_SETMODE, MODE_PROMPT, 0, {}});
    const auto posted = Clock::now();
    // Half a character per message: the thread has to join 0xD6 with 0xD0 and 0xCE with 0xC4 by
    // itself.
    for (int b : {0xD6, 0xD0, 0xCE, 0xC4}) thread.Post({VM_SPEAKBYTE, b, 0, {}});

    const auto firstSound = WaitForFirstSound(wav, posted);
    ASSERT_TRUE(firstSound) << "nothing was played";
    std::cout << "delay from post to first sample: "
              << std::chrono::duration_cast<std::chrono::milliseconds>(*firstSound - posted).count() << " ms\n";
    WaitForTwoSounds(wav, voice.SampleRate, posted);
    // The thread was given the library to speak with, so it has to quit before the library is
    // unloaded.
    thread.Quit();
    speech.Unload();
    ExpectZhongThenWen(wav, alone, voice.SampleRate);

    if (const char* keep = std::getenv("PARLANTO_KEEP_WAV"))
        fs::copy_file(wav, keep, fs::copy_options::overwrite_existing);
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
    // Low byte, high byte, then the tone as a digit: the coded form of "xi1".
    const std::string xiCoded = {static_cast<char>(code & 0xFF), static_cast<char>(code >> 8), '1'};

    struct Case {
        const char* name;
        int length;
        bool sound;
    };
    // The calls run in the order of the list and share one buffer, each writing over the sound
    // before it, so only the lengths can be compared afterwards. Passing nullptr asks whether a
    // symbol is known without fetching its sound.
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
        // The longest result still has to fit the two seconds of the buffer.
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
    // After a failed load a call must still be possible and report a length of zero.
    EXPECT_EQ(speech.GetKBData(0, buffer), 0);
}

TEST(SpeechThroughAlsa, NoDeviceIsReportedAsNoWaveOutput) {
    platform::AlsaWaveOutput output("parlanto_no_such_device");
    std::string error;
    EXPECT_FALSE(output.Open(11025, &error));
    // The reason has to name the device, or a user could not tell which one failed.
    EXPECT_NE(error.find("parlanto_no_such_device"), std::string::npos);
}

// The voice program as Scribo meets it: a running Parlanto, and the voice client with the real
// message channel posting to it.
class ParlantoProcess : public ::testing::Test {
protected:
    // Gives the child processes a world of their own. They inherit the environment set here, so
    // everything must stand before the first StartParlanto: the settings, the folder for the
    // socket and the ALSA configuration.
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("parlanto-process-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "config");
        fs::create_directories(folder_ / "run");
        // The runtime folder belongs to its owner alone, as the desktop convention for
        // XDG_RUNTIME_DIR demands.
        fs::permissions(folder_ / "run", fs::perms::owner_all, fs::perm_options::replace);
        ::setenv("SCRIBO_CONFIG_HOME", (folder_ / "config/").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (folder_ / "run").c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("SCRIBO_DEBUG", "1", 1);
        ::unsetenv("DISPLAY"); // no keyboard prompts from the desktop the tests run on
        // The male voice, slow enough for a pause between two characters.
        std::ofstream(folder_ / "config/Parlanto.ini") << "[Remind]\nSpeed=-50\n[Sound]\nPath=voice1-male/\n"
                                                          "Name=male1-11.dat\n[Window]\nExitSave=0\n";
        wav_ = UseWavFileAsDefaultDevice("parlanto");
    }

    void TearDown() override {
        for (int pid : children_) {
            // A child that has ended is passed over, so that no signal goes to its old process id.
            // The others are killed and waited for before the folder they write to is removed.
            if (platform::ChildHasEnded(pid)) continue;
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        fs::remove_all(folder_);
    }

    // Starts Parlanto with its standard error going to a file of its own.
    int StartParlanto() {
        // The strings are built before the fork, which leaves the child only plain system calls up
        // to the start of the program.
        const std::string program = TVocalis::VoiceProgramPath();
        // The log is numbered by the children started so far: the first writes parlanto-0.log,
        // which Log(0) reads.
        const std::string log = (folder_ / ("parlanto-" + std::to_string(children_.size()) + ".log")).string();
        const pid_t pid = ::fork();
        if (pid == 0) {
            // If the program cannot be started, the child leaves with 127 and without running the
            // exit handlers it inherited from the test.
            const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(fd, 2);
            ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        children_.push_back(pid);
        return pid;
    }

    // Takes the place in the order of starting, not the process id. It may be called while the
    // child runs and then gives what has been written so far.
    std::string Log(std::size_t child) const {
        std::ifstream in(folder_ / ("parlanto-" + std::to_string(child) + ".log"));
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // The child's exit code once it has ended, nothing when it runs on for timeout.
    static std::optional<int> WaitForEnd(int pid, std::chrono::milliseconds timeout) {
        const auto start = Clock::now();
        int code = 0;
        while (Clock::now() - start < timeout) {
            // An empty result means "still running", so comparing it with 0 fails for a child that
            // hangs as well as for one that ends with an error.
            if (platform::ChildHasEnded(pid, &code)) return code;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return std::nullopt;
    }

    // Text can be posted only once the panel's window is there to be found, so the tests wait here
    // after starting the program.
    bool WaitForPanel() {
        return testing::WaitFor([this] { return poster_.WindowExists(TVocalis::kPanelCaption); }, {},
                                std::chrono::seconds(20), std::chrono::milliseconds(20));
    }

    // The voice client as Scribo has it, starting Parlanto itself, so that it asks Parlanto to
    // end when it goes.
    std::unique_ptr<TVocalis> StartClient() {
        // The client works with the fixture's poster, clock and bell and starts the program
        // through the fixture, so it must be gone before the fixture is.
        auto client = std::make_unique<TVocalis>(TVocalis::Outside{
            poster_, clock_, bell_, platform::WaveOutputAvailable, [this] { return StartParlanto() > 0; }});
        EXPECT_TRUE(client->Enabled());
        EXPECT_TRUE(client->Started());
        return client;
    }

    // Lets the poster's timer write what the socket did not take at once.
    void FlushPoster() {
        // The clock stands still unless it is advanced, so the poster's timer would not fire by
        // itself. The real sleep gives the other process time to empty the socket. After 1000
        // rounds the loop gives up and the check below fails, instead of hanging.
        for (int i = 0; i < 1000 && poster_.QueuedBytes() > 0; ++i) {
            clock_.Advance(10);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(poster_.QueuedBytes(), 0u);
    }

    fs::path folder_;
    fs::path wav_;
    // In the order of starting, so that an index here is also the number of the log.
    std::vector<int> children_;
    // Declared before the poster, which is constructed with it.
    platform::fake::ManualClock clock_;
    platform::messagechannel::SocketMessagePoster poster_{clock_};
    testing::FakeBell bell_;
};

TEST_F(ParlantoProcess, TextFromTheClientIsSpokenInOrderAndWmDestroyEndsTheProgram) {
    const VoiceLibInfo voice = MaleVoice();
    SpeechLibrary speech;
    ASSERT_TRUE(speech.Load(voice));
    // The references come from this process's own copy of the library; what is compared with them
    // later was spoken by the other process.
    const ZhongWen alone = SpeakEachAlone(speech, voice.SampleRate);
    speech.Unload();

    auto client = StartClient();
    ASSERT_TRUE(WaitForPanel()) << Log(0);
    const auto posted = Clock::now();
    client->Speak(testing::Gbk("中文"));
    FlushPoster();
    const auto firstSound = WaitForFirstSound(wav_, posted);
    ASSERT_TRUE(firstSound) << "nothing was played\n" << Log(0);
    std::cout << "delay from the client's post to the first sample: "
              << std::chrono::duration_cast<std::chrono::milliseconds>(*firstSound - posted).count() << " ms\n";
    WaitForTwoSounds(wav_, voice.SampleRate, posted);

    client.reset(); // WM_DESTROY, since the client started the program
    EXPECT_EQ(WaitForEnd(children_[0], std::chrono::seconds(10)), 0) << Log(0);
    EXPECT_FALSE(poster_.WindowExists(TVocalis::kPanelCaption)) << "the socket outlived the program";
    // The recording is judged after the program has ended, when nothing more is written to it.
    ExpectZhongThenWen(wav_, alone, voice.SampleRate);
    if (const char* keep = std::getenv("PARLANTO_KEEP_WAV"))
        fs::copy_file(wav_, keep, fs::copy_options::overwrite_existing);
}

TEST_F(ParlantoProcess, TextOfTheLongestLengthPostedInOneBurstArrivesWhole) {
    std::string text;
    // 255 characters of two bytes each in GBK make the 510 bytes expected in the log.
    for (int i = 0; i < 255; ++i) text += (i % 2 == 0) ? "中" : "文";
    auto client = StartClient();
    ASSERT_TRUE(WaitForPanel()) << Log(0);
    client->Speak(testing::Gbk(text));
    FlushPoster();
    // The request to end follows right behind the text, so the program must take in the whole
    // burst before it obeys.
    client.reset();
    EXPECT_EQ(WaitForEnd(children_[0], std::chrono::seconds(10)), 0) << Log(0);
    // The line break in the searched text keeps a longer number such as 5100 from matching.
    EXPECT_NE(Log(0).find("text bytes received: 510\n"), std::string::npos) << Log(0);
}

TEST_F(ParlantoProcess, SecondCopyEndsAtOnceAndSigtermEndsTheFirstCleanly) {
    const int first = StartParlanto();
    // The first copy has to be up before the second starts, or it would be open which of them
    // gives way.
    ASSERT_TRUE(WaitForPanel()) << Log(0);
    const int second = StartParlanto();
    EXPECT_EQ(WaitForEnd(second, std::chrono::seconds(20)), 0) << Log(1);
    EXPECT_FALSE(platform::ChildHasEnded(first)) << "the first copy must run on";

    ::kill(first, SIGTERM);
    EXPECT_EQ(WaitForEnd(first, std::chrono::seconds(10)), 0) << Log(0);
    EXPECT_FALSE(poster_.WindowExists(TVocalis::kPanelCaption));
    // The folder itself must still exist, since is_empty throws for a missing path; only its
    // contents have to be gone.
    EXPECT_TRUE(fs::is_empty(folder_ / "run" / "scribo")) << "socket or lock left behind";
}

} // namespace scribo
