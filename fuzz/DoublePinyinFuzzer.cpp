// "mszr.dat", the double-pinyin key table: any table loads, and every pair of keys typed with it
// queues only symbol strings the speech library can be asked for.
#include "fuzz/FuzzSupport.h"
#include "parlanto/CMsgThread.h"
#include "testing/FakeSpeech.h"

#include <cstring>

using namespace scribo;

namespace {

// Knows every symbol string, so each syllable the table gives is queued.
class AnySymbol : public test::FakeSpeech {
public:
    int GetSymData(const char* symbols, std::uint8_t* buffer) override {
        if (std::strlen(symbols) > 3) __builtin_trap();
        return buffer == nullptr ? 1 : 0;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PinyinKeyMap keyMap;
    keyMap.LoadBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    AnySymbol speech;
    test::FakeWaveOutput output;
    VoiceSettings settings;
    settings.RemindMSPY = 1;
    CMsgThread thread(speech, output, settings, {8000, 1}, &keyMap);
    // Every pair of keys the double-pinyin scheme can type, and the keys that break a pair off.
    const std::string seconds = "abcdefghijklmnopqrstuvwxyz;";
    for (char first = 'a'; first <= 'z'; ++first)
        for (char second : seconds) {
            for (int key : {int(first), second == ';' ? 186 : int(second), 8, int(first), 27})
                thread.Handle({VM_PINYINKEY, key, 0, {}});
            while (auto item = thread.Queue().Dequeue())
                if (item->Type != ITEM_SYMBOLS || item->Text.size() > 3) __builtin_trap();
        }
    return 0;
}
