// Developer tool: speaks a UTF-8 sentence through the same path the voice program uses for the
// text Scribo posts (one GBK byte per message into the speech control thread, speech library,
// ALSA output), without the panel.
//   parlanto_say VOICEFOLDER VOICEFILE SENTENCE
#include "parlanto/CMsgThread.h"
#include "parlanto/SpeechLibrary.h"
#include "parlanto/VoiceLibrary.h"
#include "platform/Gbk.h"
#include "platform/alsa/AlsaWaveOutput.h"

#include <chrono>
#include <iostream>
#include <thread>

int main(int argc, char** argv) {
    using namespace scribo;
    if (argc != 4) {
        std::cerr << "usage: parlanto_say VOICEFOLDER/ VOICEFILE SENTENCE\n";
        return 2;
    }
    VoiceLibInfo voice;
    voice.Folder = argv[1];
    voice.FileName = argv[2];
    std::string error;
    if (!ReadVoiceLibHeader(voice, &error)) {
        std::cerr << error << "\n";
        return 1;
    }
    SpeechLibrary speech;
    if (!speech.Load(voice, &error)) {
        std::cerr << error << "\n";
        return 1;
    }
    platform::AlsaWaveOutput output;
    VoiceSettings settings;
    CMsgThread thread(speech, output, settings, {voice.SampleRate, voice.DoubleByte});
    thread.Start();
    thread.Post({VM_SETMODE, MODE_PROMPT, 0, {}});
    const std::string text = platform::Utf8ToGbk(argv[3]);
    for (unsigned char byte : text) thread.Post({VM_SPEAKBYTE, byte, 0, {}});
    // Each character takes well under a second at the default speed.
    std::this_thread::sleep_for(std::chrono::milliseconds(600 * static_cast<int>(platform::CharCount(text)) + 1000));
    thread.Quit();
    speech.Unload();
    return 0;
}
