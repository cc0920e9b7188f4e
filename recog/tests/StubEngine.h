#pragma once

#include "testing/TestDictionary.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace scribo::testing {

// A program folder of its own with a copy of the stub engine library (a fresh copy, so each test
// starts with the stub's state untouched) and, unless told otherwise, a small dictionary that
// passes the engine's checks. The test holds the library open too and steers it through the
// stub's control functions.
class StubEngineFolder {
public:
    // Damaged: a dictionary cut short, whose headers promise more than the file holds.
    enum class Dictionary { Present, Missing, Damaged };

    explicit StubEngineFolder(Dictionary dictionary = Dictionary::Present, bool withLibrary = true) {
        std::string pattern = (std::filesystem::temp_directory_path() / "scribo-engine-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
        if (dictionary != Dictionary::Missing) {
            std::vector<std::uint8_t> image = glyphex::test::SimpleDictionary();
            if (dictionary == Dictionary::Damaged) image.resize(image.size() - 100);
            std::ofstream(path_ / "PC_HSDic.dat", std::ios::binary)
                .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
        }
        if (!withLibrary) return;
        const auto library = path_ / "libglyphex.so";
        std::filesystem::copy_file(SCRIBO_STUB_GLYPHEX, library);
        handle_ = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle_ == nullptr) throw std::runtime_error(dlerror());
    }
    ~StubEngineFolder() {
        if (handle_) dlclose(handle_);
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    StubEngineFolder(const StubEngineFolder&) = delete;
    StubEngineFolder& operator=(const StubEngineFolder&) = delete;

    std::string Folder() const { return path_.string() + "/"; }

    // The engine's next answer: candidate codes (first GBK byte low) as the buffer receives them.
    void QueueAnswer(std::initializer_list<std::uint16_t> words) {
        std::vector<std::uint16_t> w(words);
        Call<void (*)(const std::uint16_t*, int)>("StubGlyphex_QueueAnswer")(w.data(), static_cast<int>(w.size()));
    }
    // Candidates given as GBK text, followed by a zero word.
    void QueueAnswer(const std::string& gbk) {
        std::vector<std::uint16_t> w((gbk.size() + 1) / 2 + 1, 0);
        std::memcpy(w.data(), gbk.data(), gbk.size());
        Call<void (*)(const std::uint16_t*, int)>("StubGlyphex_QueueAnswer")(w.data(), static_cast<int>(w.size()));
    }
    void SetStartResult(int result) { Call<void (*)(int)>("StubGlyphex_SetStartResult")(result); }
    int Starts() { return Call<int (*)()>("StubGlyphex_Starts")(); }
    int Ends() { return Call<int (*)()>("StubGlyphex_Ends")(); }
    std::string Dictionary() { return Call<const char* (*)()>("StubGlyphex_Dictionary")(); }
    int Mode() { return Call<int (*)()>("StubGlyphex_Mode")(); }
    // The dictionary image the engine was started with (mode 1).
    const void* Image() { return Call<const void* (*)()>("StubGlyphex_Image")(); }
    int Recognitions() { return Call<int (*)()>("StubGlyphex_Recognitions")(); }
    int LastRange() { return Call<int (*)()>("StubGlyphex_LastRange")(); }
    std::vector<std::int16_t> LastInk() {
        const std::int16_t* ink = nullptr;
        const int n = Call<int (*)(const std::int16_t**)>("StubGlyphex_LastInk")(&ink);
        return {ink, ink + n};
    }

private:
    template <typename Fn> Fn Call(const char* name) {
        auto fn = reinterpret_cast<Fn>(dlsym(handle_, name));
        if (!fn) throw std::runtime_error(std::string("stub engine lacks ") + name);
        return fn;
    }

    std::filesystem::path path_;
    void* handle_ = nullptr;
};

} // namespace scribo::testing
