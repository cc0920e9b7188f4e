// The messages other programs post to the voice program's panel: the bytes a sender writes to its
// socket, cut at any point, go through the panel's message window, the panel's choice of what
// reaches the speech control thread, the pairing of text bytes into characters and the playback
// of what is queued, speed adjustments and all.
#include "fuzz/FuzzSupport.h"
#include "parlanto/CMsgThread.h"
#include "testing/FakeSpeech.h"
#include "platform/UnixSocket.h"
#include "platform/messagechannel/MessageRecord.h"
#include "platform/messagechannel/MessageWindow.h"

#include <cstdlib>
#include <sys/socket.h>
#include <unistd.h>

using namespace scribo;

namespace {

platform::messagechannel::MessageWindow& Panel() {
    static platform::messagechannel::MessageWindow window;
    static const bool listening = [] {
        std::string error;
        if (!window.Listen("Vocalis Corvane", &error)) {
            std::fprintf(stderr, "cannot listen: %s\n", error.c_str());
            std::abort();
        }
        return true;
    }();
    (void)listening;
    return window;
}

void Play(CMsgThread& thread, SoundFetcher& fetcher, PlaybackEngine& engine) {
    while (auto item = thread.Queue().Dequeue()) {
        int length = 0;
        if (item->Type == ITEM_KEY)
            length = fetcher.FetchKey(static_cast<unsigned char>(item->Text[0]), item->Speed);
        else if (item->Type == ITEM_CHARS)
            length = fetcher.FetchChars(item->Text, item->Speed);
        else
            __builtin_trap(); // posted bytes never become anything else
        engine.StartSound(length, item->Speed);
        engine.WaitForCut();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("XDG_RUNTIME_DIR", fuzz::ScratchFolder().c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& panel = Panel();
    const int sender =
        platform::ConnectUnixSocket(platform::messagechannel::SocketPathFor("Vocalis Corvane"), SOCK_STREAM);
    if (sender < 0) __builtin_trap();

    test::FakeSpeech speech;
    speech.keys['a'] = {1, 300};
    speech.keys[0] = {2, 200};
    speech.chars["\xD6\xD0"] = {3, 1600};
    test::FakeWaveOutput output;
    VoiceSettings settings;
    CMsgThread thread(speech, output, settings, {8000, 1});
    PlaybackEngine engine(output, 8000);
    engine.GlobalSpeed = settings.RemindSpeed.load();
    SoundFetcher fetcher(speech, engine, 1);

    // The first byte of each piece says how many of the following bytes the sender writes at once.
    fuzz::Bytes in(data, size);
    while (!in.Empty()) {
        const std::string_view piece = in.Take(in.Byte() % 64 + 1);
        if (::write(sender, piece.data(), piece.size()) != static_cast<ssize_t>(piece.size())) __builtin_trap();
        for (const platform::PostedMessage& message : panel.ReadMessages()) {
            if (auto forwarded = SpeechMessageFor(message)) thread.Handle(*forwarded);
            Play(thread, fetcher, engine);
        }
    }
    ::close(sender);
    (void)panel.ReadMessages();
    if (panel.SenderCount() != 0) __builtin_trap();
    return 0;
}
