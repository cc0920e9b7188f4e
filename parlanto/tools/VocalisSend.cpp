// Developer tool: sends a UTF-8 sentence to the voice program exactly as Scribo does (TVocalis
// over the message channel, starting Parlanto when its panel is not there), watches the WAV file
// that ALSA's default device has been turned into, and prints the time from the post to the first
// sample of speech. Ends when a second of silence follows the speech; a Parlanto it started is
// then asked to end.
//   vocalis_send WAVFILE SENTENCE
#include "output/TVocalis.h"
#include "platform/Gbk.h"
#include "platform/SoundDevices.h"
#include "platform/messagechannel/SocketMessagePoster.h"
#include "platform/qt/QtEventLoop.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <thread>
#include <vector>

namespace {

using namespace scribo;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kWavHeader = 44;

class NoBell : public platform::Bell {
public:
    void Beep(int, int) override { std::cerr << "the voice program could not be started\n"; }
};

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

bool IsSound(std::uint8_t sample) { return sample != 128; }

// The sample rate from the WAV header, 8000 when the header is not there yet.
std::size_t SampleRate(const std::vector<std::uint8_t>& wav) {
    if (wav.size() < kWavHeader) return 8000;
    return wav[24] | wav[25] << 8 | wav[26] << 16 | static_cast<std::size_t>(wav[27]) << 24;
}

template <typename Done>
bool RunUntil(platform::EventLoop& loop, Clock::duration timeout, std::chrono::milliseconds step, Done done) {
    const auto start = Clock::now();
    while (Clock::now() - start < timeout) {
        loop.ProcessEvents();
        if (done()) return true;
        std::this_thread::sleep_for(step);
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: vocalis_send WAVFILE SENTENCE\n"
                     "  WAVFILE is where ALSA's default device writes (see docs/parlanto.md)\n";
        return 2;
    }
    QCoreApplication app(argc, argv);
    const std::string wav = argv[1];
    const std::string text = platform::Utf8ToGbk(argv[2]);

    platform::qt::QtEventLoop loop;
    platform::messagechannel::SocketMessagePoster poster(loop);
    NoBell bell;
    TVocalis vocalis({poster, loop, bell, platform::WaveOutputAvailable, {}});
    if (!vocalis.Enabled()) {
        std::cerr << "no sound output device\n";
        return 1;
    }
    if (!RunUntil(loop, std::chrono::seconds(20), std::chrono::milliseconds(20),
                  [&] { return poster.WindowExists(TVocalis::kPanelCaption); })) {
        std::cerr << "the voice program's panel did not appear\n";
        return 1;
    }

    const std::size_t before = std::max(ReadBytes(wav).size(), kWavHeader);
    const auto posted = Clock::now();
    vocalis.Speak(text);
    std::size_t first = 0;
    if (!RunUntil(loop, std::chrono::seconds(10), std::chrono::milliseconds(1), [&] {
            const auto bytes = ReadBytes(wav);
            for (std::size_t i = before; i < bytes.size(); ++i)
                if (IsSound(bytes[i])) return (first = i), true;
            return false;
        })) {
        std::cerr << "nothing was played into " << wav << "\n";
        return 1;
    }
    const auto delay = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - posted);
    std::cout << "delay from the post to the first sample: " << delay.count() << " ms\n";

    RunUntil(loop, std::chrono::minutes(2), std::chrono::milliseconds(50), [&] {
        const auto bytes = ReadBytes(wav);
        std::size_t last = first;
        for (std::size_t i = first; i < bytes.size(); ++i)
            if (IsSound(bytes[i])) last = i;
        return bytes.size() - last > SampleRate(bytes);
    });
    return 0; // the client asks a Parlanto it started to end
}
