// libFuzzer target: the dictionary image on its own. Whatever DictionaryView::Open accepts must
// be readable in place everywhere the recognition stages go: every class's code and fine
// templates, with the template points decoded.
//
// An input starting with 'P' is a list of (offset low, offset high, byte) patches to a valid
// small dictionary, which keeps the fuzzer near images that pass most checks; any other input is
// the image itself.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/DictionaryLayout.h"
#include "engine/DictionaryView.h"
#include "engine/FineTemplate.h"
#include "testing/TestDictionary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> image;
    if (size > 0 && data[0] == 'P') {
        static const std::vector<std::uint8_t> valid = glyphex::test::SimpleDictionary();
        image = valid;
        for (std::size_t i = 1; i + 2 < size; i += 3) {
            const std::size_t offset =
                (data[i] | (data[i + 1] << 8) | (static_cast<std::size_t>(data[i]) << 16)) % image.size();
            image[offset] = data[i + 2];
        }
    } else {
        image.assign(data, data + size);
    }
    const auto dict = glyphex::DictionaryView::Open(image);
    if (!dict) return 0;
    glyphex::FinePoint points[256];
    for (int c = 0; c < glyphex::kClassCount; ++c) {
        const auto cls = static_cast<std::uint16_t>(c);
        (void)dict->CodeOf(cls);
        glyphex::ForEachFineTemplateOfClass(dict->FineTemplates(), dict->FineIndex(cls),
                                            [&](const glyphex::FineTemplateRef& t) { t.Decode(points); });
    }
    // A code lookup walks the code table; a few are enough.
    for (std::uint16_t cls : {0, 1, 5000, glyphex::kClassCount - 1}) (void)dict->ClassOf(dict->CodeOf(cls));
    for (int g = 0; g < glyphex::kGroupCount; ++g) (void)dict->Group(g);
    return 0;
}
