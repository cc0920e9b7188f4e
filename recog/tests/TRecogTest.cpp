/*
 * Checks the way from the engine's C library up to candidate text: the loader resolves the entry
 * points, and TRecog reads the dictionary, starts the engine on it, hands over ink and a range,
 * and turns the returned codes into GBK bytes that the fix methods then correct. The engine's run
 * is tied to the life of the TRecog object, which starts it on construction and ends it on
 * destruction. Each test sets up a stub folder first, queues the answer it wants, and then reads
 * back what the stub recorded.
 */
#include "ink/EListError.h"
#include "recog/TEngineLoader.h"
#include "recog/TRecog.h"
#include "recog/tests/GbkText.h"
#include "recog/tests/StubEngine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace scribo;
using scribo::testing::G;
using scribo::testing::StubEngineFolder;

namespace {

TEST(EngineLoader, ResolvesAllTenEntryPointsAndForgetsThemOnUnload) {
    StubEngineFolder stub;
    TEngineLoader loader;
    loader.LoadEngine(stub.Folder());
    ASSERT_TRUE(loader.Loaded());
    const GlyphexEntryPoints& e = loader.Entry();
    // The entry points have different signatures, so they are cast to one pointer type to be
    // checked in a single loop.
    const void* slots[] = {reinterpret_cast<const void*>(e.HSStartCharRecogEngine),
                           reinterpret_cast<const void*>(e.HSEndCharRecogEngine),
                           reinterpret_cast<const void*>(e.HSCharRecognize),
                           reinterpret_cast<const void*>(e.HSInitAdaptation),
                           reinterpret_cast<const void*>(e.HSExitAdaptation),
                           reinterpret_cast<const void*>(e.HSCharacterAdaptation),
                           reinterpret_cast<const void*>(e.HSGetAdaptationCharacterNumber),
                           reinterpret_cast<const void*>(e.HSGetAdaptationCharacterBufferLength),
                           reinterpret_cast<const void*>(e.HSGetAdaptationCharacter),
                           reinterpret_cast<const void*>(e.HSDeleteAdaptationCharacter)};
    for (const void* slot : slots) EXPECT_NE(slot, nullptr);
    EXPECT_EQ(e.HSGetAdaptationCharacterNumber(), -1); // the stub's, not some other library's

    loader.UnloadEngine();
    EXPECT_FALSE(loader.Loaded());
    // After the unload an old pointer would lead into code that is no longer mapped, so the table
    // has to hold null again.
    EXPECT_EQ(loader.Entry().HSCharRecognize, nullptr);
}

TEST(Recog, StartsTheEngineWithTheDictionaryOfItsFolderAndEndsIt) {
    StubEngineFolder stub;
    {
        // The inner block destroys the recogniser while the stub is still there to count the end
        // call.
        TRecog recog(stub.Folder());
        EXPECT_EQ(stub.Starts(), 1);
        // The engine reads the image this object read, in place.
        EXPECT_EQ(stub.Mode(), 1);
        EXPECT_EQ(stub.Image(), recog.Dictionary().data());
        EXPECT_EQ(recog.Dictionary().size(), glyphex::test::SimpleDictionary().size());
        EXPECT_EQ(recog.Range, 0xE1); // Chinese of both forms and digits
        EXPECT_EQ(stub.Ends(), 0);
    }
    EXPECT_EQ(stub.Ends(), 1);
}

TEST(Recog, FailsToStartWithoutLibraryOrDictionary) {
    // The message names the file that is missing or damaged and tells the user what to do.
    auto expectInitError = [](const std::string& folder, const std::string& file) {
        // A failed start has to surface as an exception from the constructor; reaching the line
        // after it is recorded as a failure.
        try {
            TRecog recog(folder);
            ADD_FAILURE() << "the engine started";
        } catch (const EListError& e) {
            EXPECT_NE(std::string(e.what()).find(folder + file), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("重新安装"), std::string::npos) << e.what();
        }
    };
    StubEngineFolder noLibrary(StubEngineFolder::Dictionary::Present, false);
    expectInitError(noLibrary.Folder(), "libglyphex.so");

    StubEngineFolder noDictionary(StubEngineFolder::Dictionary::Missing);
    expectInitError(noDictionary.Folder(), "PC_HSDic.dat");
    EXPECT_EQ(noDictionary.Starts(), 0) << "the engine is never handed a file that cannot be read";

    // The engine would read a lent image as far as its headers say: one cut short never reaches it.
    StubEngineFolder damaged(StubEngineFolder::Dictionary::Damaged);
    expectInitError(damaged.Folder(), "PC_HSDic.dat");
    EXPECT_EQ(damaged.Starts(), 0);

    // The engine's answer is a byte-sized flag: bits above the low byte mean nothing.
    StubEngineFolder highBitsOnly;
    // 0x100 is nonzero as an int, but its low byte is 0, so it has to be taken as a refusal.
    highBitsOnly.SetStartResult(0x100);
    expectInitError(highBitsOnly.Folder(), "PC_HSDic.dat");
}

class Recognize : public ::testing::Test {
protected:
    StubEngineFolder stub;
    TRecog recog{stub.Folder()};
    // Points are x, y pairs; -1, 0 closes a stroke and -1, -1 closes the ink. This is two strokes,
    // (10,20) to (30,40) and (50,60) to (70,80).
    const std::vector<std::int16_t> ink{10, 20, 30, 40, -1, 0, 50, 60, 70, 80, -1, 0, -1, -1};
};

TEST_F(Recognize, HandsTheEngineThePointsAndTheRangeAsGiven) {
    stub.QueueAnswer(G("人入八"));
    // With all sixteen bits set, a range that was masked or replaced by the default 0xE1 on the
    // way would show.
    recog.Range = 0xFFFF;
    EXPECT_EQ(recog.Recognize(ink.data()), G("人入八"));
    EXPECT_EQ(stub.LastInk(), ink);
    EXPECT_EQ(stub.LastRange(), 0xFFFF);
}

TEST_F(Recognize, ReadsTheCandidatesUpToTheFirstZeroByteAndAtMost23Bytes) {
    const std::uint16_t one = '1'; // a single-byte candidate: its high byte ends the text
    // In memory the codes read C8 CB 31 00 C8 EB 00 00, so the text ends after three bytes and the
    // last candidate is lost.
    stub.QueueAnswer({platform::GbkCode(0xC8, 0xCB), one, platform::GbkCode(0xC8, 0xEB), 0});
    EXPECT_EQ(recog.Recognize(ink.data()), G("人") + "1");

    const std::uint16_t ren = platform::GbkCode(0xC8, 0xCB);
    // Twelve two-byte codes make 24 bytes; the limit of 23 keeps eleven whole characters and the
    // lead byte of the twelfth.
    stub.QueueAnswer({ren, ren, ren, ren, ren, ren, ren, ren, ren, ren, ren, ren});
    EXPECT_EQ(recog.Recognize(ink.data()).size(), 23u);

    stub.QueueAnswer({0});
    EXPECT_EQ(recog.Recognize(ink.data()), "");
}

TEST_F(Recognize, DisabledFixMethodsAreSkipped) {
    struct Mark : TFixMethod {
        void Fix(std::string& candidates) override { candidates += "!"; }
    };
    auto skipped = std::make_unique<Mark>();
    // The flag is set before the move, because AddFixMethod takes over the object and leaves this
    // pointer null.
    skipped->Enabled = false;
    recog.AddFixMethod(std::make_unique<Mark>());
    recog.AddFixMethod(std::move(skipped));
    std::string candidates = G("人");
    recog.ApplyFixes(candidates);
    // Each method that runs adds one mark, so a single mark shows that the enabled one ran and the
    // other did not.
    EXPECT_EQ(candidates, G("人") + "!");
}

TEST_F(Recognize, CorrectsTheCandidatesInOrderRadicalsFirst) {
    stub.QueueAnswer(G("耒亻来")); // without the radical 来 becomes second, and is swapped
    // Dropping 亻 gives 耒来, which the swap turns into 来耒. In the opposite order the swap would find
    // 亻 second, leave the list alone, and the result would be 耒来.
    EXPECT_EQ(recog.Recognize(ink.data()), G("来耒"));
}

} // namespace
