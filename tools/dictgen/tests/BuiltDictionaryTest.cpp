// The dictionary the build made, read back the way the product reads it.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/ByteIo.h"
#include "engine/DictionaryView.h"
#include "engine/FineTemplate.h"
#include "engine/Glyphex.h"
#include "tools/dictdata/ClassTable.h"
#include "tools/dictdata/StrokeLibrary.h"

namespace {

using namespace scribo::dictdata;

// File names are appended directly, so SCRIBO_HOME must end in a slash: "/opt/app/" gives
// "/opt/app/PC_HSDic.dat". When it is unset, the dictionary is looked for in the current folder,
// while the bare library name makes dlopen search the loader's usual places.
std::string ProgramFolder() {
    const char* home = std::getenv("SCRIBO_HOME");
    return home ? home : "";
}

// A file that can't be opened gives an empty vector, not an error; the test finds out when it
// opens the view.
std::vector<std::uint8_t> ReadDictionary() {
    std::ifstream in(ProgramFolder() + "PC_HSDic.dat", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Reads pairs of a word and a number until one doesn't fit or the file ends. Values pass through
// double and lose their fraction, so only whole numbers can be compared exactly. A missing file
// gives an empty map, which the test checks for before it calls at().
std::map<std::string, long> ReadReport() {
    std::map<std::string, long> report;
    std::ifstream in(SCRIBO_DICTIONARY_REPORT);
    std::string key;
    double value = 0;
    while (in >> key >> value) report[key] = static_cast<long>(value);
    return report;
}

// The stroke library and the class table are loaded once for the suite and shared by its tests,
// which only read them. The table is built from the library, so the library comes first.
class BuiltDictionary : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        strokes_ = new StrokeLibrary(StrokeLibrary::Load(DataPaths::Default()));
        table_ = new std::vector<CharClass>(BuildClassTable(DataPaths::Default(), *strokes_));
    }
    static void TearDownTestSuite() {
        delete table_;
        delete strokes_;
    }
    static StrokeLibrary* strokes_;
    static std::vector<CharClass>* table_;
};
StrokeLibrary* BuiltDictionary::strokes_ = nullptr;
std::vector<CharClass>* BuiltDictionary::table_ = nullptr;

TEST_F(BuiltDictionary, EngineReaderAcceptsEveryTemplateTheCompilerReported) {
    const std::vector<std::uint8_t> image = ReadDictionary();
    const auto dict = glyphex::DictionaryView::Open(image);
    ASSERT_TRUE(dict) << "PC_HSDic.dat missing or refused in " << ProgramFolder();
    const auto report = ReadReport();
    ASSERT_FALSE(report.empty());
    // Ties the file to the report: different sizes mean that the two don't come from the same run.
    EXPECT_EQ(static_cast<long>(image.size()), report.at("bytes"));
    EXPECT_LT(image.size(), 16u << 20);
    EXPECT_EQ(dict->Projection().vectorLength, report.at("vector_length"));

    // Every class with strokes has exactly one coarse template, in its own group.
    std::map<int, int> coarseOf;
    const int length = dict->Projection().vectorLength;
    for (int g = 0; g < glyphex::kGroupCount; ++g) {
        const glyphex::CoarseGroup group = dict->Group(g);
        EXPECT_EQ(group.count, report.at("coarse_group_" + std::to_string(g)));
        for (int t = 0; t < group.count; ++t) {
            // A coarse record takes length + 3 bytes and begins with its class number in two of
            // them. With a length of 100, record 2 starts at byte 206.
            const std::uint16_t cls = glyphex::LoadU16(group.first + t * (length + 3));
            // Stops the test before a bad class number is used as an index into the table.
            ASSERT_LT(cls, table_->size());
            EXPECT_EQ(static_cast<int>((*table_)[cls].group), g) << "class " << cls;
            ++coarseOf[cls];
        }
    }
    // ...and at least one fine template; walking the index finds every fine template written.
    long fine = 0;
    for (int k = 0; k < glyphex::kClassCount; ++k) {
        const auto cls = static_cast<std::uint16_t>(k);
        const bool stroked = (*table_)[cls].hasStrokes;
        // A class listed twice, in one group or in two, gives 2 here and fails, as does a class
        // without strokes that has a template.
        EXPECT_EQ(coarseOf.count(k) ? coarseOf[k] : 0, stroked ? 1 : 0) << "class " << k;
        EXPECT_EQ(dict->HasFineTemplates(cls), stroked) << "class " << k;
        EXPECT_EQ(dict->CodeOf(cls), (*table_)[cls].code);
        if (!dict->HasFineTemplates(cls)) continue;
        glyphex::FineTemplateRef t;
        // The fine templates of a class stand one after another from its index on. Their size
        // depends on their point count, so each has to be read to find the next. The walk ends at
        // the end of the data, at a template that can't be read or at the first one of another
        // class.
        std::size_t at = static_cast<std::size_t>(dict->FineIndex(cls));
        while (at < dict->FineTemplates().size() && glyphex::ReadFineTemplate(dict->FineTemplates(), at, t) &&
               t.cls == cls) {
            ++fine;
            at += glyphex::FineTemplateBytes(t.pointCount);
        }
    }
    // A template that no class's run reaches leaves this sum below the reported count, and a run
    // entered twice pushes it above.
    EXPECT_EQ(fine, report.at("fine_templates"));
}

// libglyphex.so from the program folder, as the input program binds it.
class Engine {
public:
    // Any failure leaves started_ false, which the test checks before it asks for a result. The
    // chain of conditions calls the start function only once all three symbols have been found.
    Engine() {
        handle_ = dlopen((ProgramFolder() + "libglyphex.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle_) return;
        start_ = reinterpret_cast<HSStartCharRecogEngineFn>(dlsym(handle_, "HSStartCharRecogEngine"));
        end_ = reinterpret_cast<HSEndCharRecogEngineFn>(dlsym(handle_, "HSEndCharRecogEngine"));
        recognize_ = reinterpret_cast<HSCharRecognizeFn>(dlsym(handle_, "HSCharRecognize"));
        started_ = start_ && end_ && recognize_ && start_((ProgramFolder() + "PC_HSDic.dat").c_str(), 2) == 1;
    }
    // The engine is ended before the library is closed, because end_ points into the library's
    // code.
    ~Engine() {
        if (started_) end_();
        if (handle_) dlclose(handle_);
    }
    bool Started() const { return started_; }
    // Flattens the strokes into pairs of x and y, with (-1, 0) after each stroke and (-1, -1)
    // after the last. One stroke from (10, 20) to (30, 20) becomes 10, 20, 30, 20, -1, 0, -1, -1.
    // Returns the first candidate's code, or 0 when there is none.
    std::uint16_t Best(const Strokes& strokes) {
        std::vector<std::int16_t> ink;
        for (const auto& s : strokes) {
            for (const auto& p : s)
                ink.insert(ink.end(), {static_cast<std::int16_t>(p.X), static_cast<std::int16_t>(p.Y)});
            ink.insert(ink.end(), {-1, 0});
        }
        ink.insert(ink.end(), {-1, -1});
        std::uint16_t candidates[16] = {};
        return recognize_(ink.data(), candidates, GLYPHEX_RANGE_ALL_GROUPS) > 0 ? candidates[0] : 0;
    }

private:
    void* handle_ = nullptr;
    HSStartCharRecogEngineFn start_ = nullptr;
    HSEndCharRecogEngineFn end_ = nullptr;
    HSCharRecognizeFn recognize_ = nullptr;
    bool started_ = false;
};

TEST_F(BuiltDictionary, CharactersWrittenFromTheirOwnCentreLinesComeOutFirst) {
    Engine engine;
    ASSERT_TRUE(engine.Started());
    // One of each kind: a lone stroke (a seed), few and many strokes, a traditional form, a digit,
    // a letter and a mark.
    for (char32_t c : {U'一', U'人', U'中', U'我', U'國', U'永', U'５', U'Ａ', U'ｍ', U'，', U'？'}) {
        const auto clean = strokes_->StrokesOf(c);
        ASSERT_TRUE(clean) << static_cast<int>(c);
        std::uint16_t expected = 0;
        for (const auto& k : *table_)
            if (k.unicode == c) expected = k.code;
        EXPECT_EQ(engine.Best(*clean), expected) << "U+" << std::hex << static_cast<int>(c);
    }
}

} // namespace
