// "Aux_Key.ini": a file either loads or is refused with the key file's own error, and a loaded one
// acts on every auxiliary-key state without throwing anything but the key file's own conversion
// error. Web and mail open only the addresses they stand for, whatever the file says.
#include "fuzz/FuzzSupport.h"
#include "virtualkeys/DataDefinitionErrors.h"
#include "penfunc/TAuxKeys.h"
#include "testing/FakeDesktop.h"

#include <memory>
#include <string_view>

using namespace scribo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::WriteScratchFile(TAuxKeys::kFileName, data, size);
    testing::FakeMixer mixer;
    testing::FakeDesktop desktop;
    std::unique_ptr<TAuxKeys> keys;
    try {
        keys = std::make_unique<TAuxKeys>(mixer, desktop, fuzz::ScratchFolder() + TAuxKeys::kFileName);
    } catch (const EFileOpenError&) {
        return 0;
    }
    std::vector<int> raised;
    keys->OnCommand = [&](int code) { raised.push_back(code); };
    // Every press and release of sixteen keys, then states no tablet sends.
    for (int state = 256; state < 256 + 32; ++state) {
        try {
            keys->PutPoint(0, 0, state);
        } catch (const EConvertError&) {}
    }
    for (int state : {0, 255, 511, 512, 767, -1}) {
        try {
            keys->PutPoint(0, 0, state);
        } catch (const EConvertError&) {}
    }
    for (const std::string& done : desktop.Done) {
        const std::string_view action(done);
        if (action.starts_with("open ") && !action.starts_with("open http://") && action != "open mailto:")
            __builtin_trap();
    }
    return 0;
}
