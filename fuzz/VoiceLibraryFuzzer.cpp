// Voice library files: whatever header is accepted must drive playback — the sound buffers are
// sized from its sample rate and characters are stepped by its double-byte flag.
#include "fuzz/FuzzSupport.h"
#include "parlanto/PlaybackEngine.h"
#include "parlanto/SoundFetcher.h"
#include "parlanto/VoiceLibrary.h"
#include "testing/FakeSpeech.h"

#include <filesystem>

using namespace scribo;

namespace {
// The program folder whose voice folder holds the one library under test.
const std::string& ProgramFolder() {
    static const std::string folder = fuzz::ScratchFolder() + "program/";
    return folder;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::filesystem::create_directories(ProgramFolder() + "voice/");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::WriteScratchFile("program/voice/lib.dat", data, size);
    for (const VoiceLibInfo& info : ScanVoiceLibraries(ProgramFolder())) {
        test::FakeSpeech speech;
        speech.keys[0] = {1, 100};
        speech.chars["a"] = {2, 80};
        test::FakeWaveOutput output;
        PlaybackEngine engine(output, info.SampleRate);
        SoundFetcher fetcher(speech, engine, info.DoubleByte);
        // Characters without a sound of their own are spoken piece by piece.
        engine.StartSound(fetcher.FetchChars("\xD6\xD0"
                                             "ab\xCE\xC4",
                                             0),
                          0);
        engine.WaitForCut();
        engine.StartSound(fetcher.FetchKey(0, 0), 0);
        engine.StartSound(-engine.MakeSilence(150), 0);
    }
    return 0;
}
