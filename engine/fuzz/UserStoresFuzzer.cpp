// libFuzzer target: the user stores' files as the engine loads them, then a save and a load back.
//
// The first input byte picks what the rest is:
//   even: the six files (fine, coarse, ink, and their ".new" files), each a 2-byte length and
//         its bytes; bit 1 of the first byte leaves out the ".new" files;
//   odd:  (offset, byte) patches to the files of a valid set of two samples, whose ".new" files
//         are a newer set of three, so that recovery has a choice to make.
// An accepted set must be consistent (as many inks as fine entries) and, with one more sample
// taught, must save and load back to exactly itself.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/FeaturePipeline.h"
#include "engine/TemplatePacking.h"
#include "engine/UserStores.h"
#include "testing/TestDictionary.h"

namespace {

using glyphex::UserStores;
using Bytes = std::vector<std::uint8_t>;

const glyphex::DictionaryView& Dictionary() {
    static const Bytes image = glyphex::test::SimpleDictionary();
    static const glyphex::DictionaryView view = *glyphex::DictionaryView::Open(image);
    return view;
}

struct Folder {
    std::string fine, coarse, ink;
    explicit Folder(const std::string& path)
        : fine(path + "/user.fine"), coarse(path + "/user.coarse"), ink(path + "/user.ink") {}
    std::string At(int i) const {
        const std::string* names[3] = {&fine, &coarse, &ink};
        return *names[i % 3] + (i >= 3 ? ".new" : "");
    }
};

const std::string& Scratch() {
    static const std::string path = [] {
        // In memory where there is such a folder: every save flushes to the disk, which would
        // leave the fuzzer a few runs a second.
        std::string pattern = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        pattern += "/glyphex_user_stores_fuzz.XXXXXX";
        char* name = pattern.data();
        if (!mkdtemp(name)) std::abort();
        static const std::string made = name;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(made, ec);
        });
        std::filesystem::create_directories(std::string(name) + "/a");
        std::filesystem::create_directories(std::string(name) + "/b");
        return std::string(name);
    }();
    return path;
}

void Teach(UserStores& stores, int n) {
    const glyphex::Ink ink = glyphex::test::SimpleCharacters()[static_cast<std::size_t>(n) % 7].ink;
    const auto cls = static_cast<std::uint16_t>(700 + n);
    Bytes entry;
    glyphex::AppendFineTemplate(glyphex::FineTemplateFromSegments(cls, glyphex::FineSegments(ink)), entry);
    stores.AddFine(cls, entry, glyphex::ToInkArray(ink).data());
    static const glyphex::test::ContentProjection projection(glyphex::test::BaseContent());
    stores.AddCoarse(cls, glyphex::CoarseVector(glyphex::CoarseFeatures(ink), projection.info));
}

std::unique_ptr<UserStores> Load(const Folder& f) {
    return UserStores::Load(Dictionary(), f.fine.c_str(), f.coarse.c_str(), f.ink.c_str());
}

Bytes Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void Write(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void Clear(const Folder& f) {
    for (int i = 0; i < 6; ++i) std::filesystem::remove(f.At(i));
}

// The six files of a valid set of two samples and, in the ".new" files, a newer one of three.
const std::vector<Bytes>& ValidFiles() {
    static const std::vector<Bytes> files = [] {
        const Folder f(Scratch() + "/a");
        Clear(f);
        auto stores = Load(f);
        Teach(*stores, 0);
        Teach(*stores, 1);
        stores->Save(f.fine.c_str(), f.coarse.c_str(), f.ink.c_str());
        std::vector<Bytes> out;
        for (int i = 0; i < 3; ++i) out.push_back(Read(f.At(i)));
        Teach(*stores, 2);
        stores->Save(f.fine.c_str(), f.coarse.c_str(), f.ink.c_str(),
                     [](UserStores::SaveStep s) { return s == UserStores::SaveStep::WroteInk; });
        for (int i = 3; i < 6; ++i) out.push_back(Read(f.At(i)));
        return out;
    }();
    return files;
}

bool SameStores(const UserStores& a, const UserStores& b) {
    if (a.SampleCount() != b.SampleCount() || a.Fine().count != b.Fine().count ||
        a.Coarse().count != b.Coarse().count || a.Fine().area.size() != b.Fine().area.size())
        return false;
    if (std::memcmp(a.Fine().area.data(), b.Fine().area.data(), a.Fine().area.size()) != 0) return false;
    const std::size_t coarseBytes = static_cast<std::size_t>(a.Coarse().count) *
                                    static_cast<std::size_t>(Dictionary().Projection().vectorLength + 3);
    if (coarseBytes && std::memcmp(a.Coarse().first, b.Coarse().first, coarseBytes) != 0) return false;
    for (int i = 0; i < a.SampleCount(); ++i) {
        if (a.SampleAt(i).cls != b.SampleAt(i).cls || a.SampleAt(i).ink != b.SampleAt(i).ink) return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t mode = data[0];
    ++data;
    --size;
    std::vector<Bytes> files;
    if (mode % 2 == 0) {
        std::size_t i = 0;
        for (int f = 0; f < 6; ++f) {
            if (i + 2 > size) break;
            const std::size_t length = std::min<std::size_t>(data[i] | (data[i + 1] << 8), size - i - 2);
            files.emplace_back(data + i + 2, data + i + 2 + length);
            i += 2 + length;
        }
        if (mode & 2) files.resize(std::min<std::size_t>(files.size(), 3));
    } else {
        files = ValidFiles();
        for (std::size_t i = 0; i + 4 <= size; i += 4) {
            Bytes& file = files[data[i] % 6];
            const std::size_t offset = (data[i + 1] | (data[i + 2] << 8)) % (file.size() + 1);
            if (offset == file.size()) {
                file.resize(offset / 2); // cut short, as a torn write leaves it
            } else {
                file[offset] = data[i + 3];
            }
        }
    }

    const Folder in(Scratch() + "/a");
    Clear(in);
    for (std::size_t i = 0; i < files.size(); ++i) Write(in.At(static_cast<int>(i)), files[i]);
    auto stores = Load(in);
    if (!stores) return 0;
    if (stores->SampleCount() != stores->Fine().count) __builtin_trap();

    Teach(*stores, 3);
    const Folder out(Scratch() + "/b");
    Clear(out);
    if (!stores->Save(out.fine.c_str(), out.coarse.c_str(), out.ink.c_str())) __builtin_trap();
    auto back = Load(out);
    if (!back || !SameStores(*stores, *back)) __builtin_trap();
    return 0;
}
