// Build-time generator of the voice program's data: "mszr.dat" and the voice library files.
//   parlanto_datagen mszr RULES OUT
//   parlanto_datagen voice RULES OUT LANGUAGE VOICETYPE SAMPLERATE ESPEAKVOICE
// A voice library is the "vcsndlib" header followed by text lines that our slib.so reads: the
// espeak-ng voice to speak with and the syllable table that gives the symbol codes their sound.
#include "parlanto/PinyinRules.h"
#include "parlanto/VoiceLibrary.h"

#include <fstream>
#include <iostream>
#include <sstream>

namespace {

int Usage() {
    std::cerr << "usage: parlanto_datagen mszr RULES OUT\n"
                 "       parlanto_datagen voice RULES OUT LANGUAGE VOICETYPE SAMPLERATE ESPEAKVOICE\n";
    return 2;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) std::cerr << "parlanto_datagen: cannot write " << path << "\n";
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) return Usage();
    const std::string mode = argv[1];
    std::ifstream in(argv[2], std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto rules = scribo::ParsePinyinRules(text.str(), &error);
    if (!in || !rules) {
        std::cerr << "parlanto_datagen: " << argv[2] << ": " << (in ? error : "cannot be read") << "\n";
        return 1;
    }
    if (mode == "mszr") return WriteFile(argv[3], scribo::MszrBytes(*rules)) ? 0 : 1;
    if (mode == "voice" && argc == 8) {
        scribo::VoiceLibInfo info;
        info.Language = std::stoi(argv[4]);
        info.DoubleByte = 1;
        info.VoiceType = std::stoi(argv[5]);
        info.SampleRate = std::stoi(argv[6]);
        std::string bytes = scribo::VoiceLibHeaderBytes(info);
        bytes += "voice " + std::string(argv[7]) + "\nsyllables";
        for (const auto& s : rules->Syllables) bytes += " " + s;
        bytes += "\n";
        return WriteFile(argv[3], bytes) ? 0 : 1;
    }
    return Usage();
}
