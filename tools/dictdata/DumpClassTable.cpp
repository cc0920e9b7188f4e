// Prints the class table, one class a line: index, GBK code (first byte low), character, group,
// stroke source. With --summary, prints the counts per group instead.
#include "platform/Exception.h"
#include "tools/dictdata/ClassTable.h"
#include "tools/dictdata/StrokeLibrary.h"
#include "tools/dictdata/Utf8.h"

#include <cstdio>
#include <string_view>

using namespace scribo::dictdata;

namespace {

const char* SourceName(StrokeLibrary::Source source) {
    switch (source) {
    case StrokeLibrary::Source::HandMade: return "hand-made";
    case StrokeLibrary::Source::Hershey: return "hershey";
    case StrokeLibrary::Source::HanziWriter: return "hanzi-writer";
    // None leaves the switch and shares the answer for values outside the enum.
    case StrokeLibrary::Source::None: break;
    }
    return "none";
}

void PrintSummary(const std::vector<CharClass>& table) {
    std::printf("group\tfirst\tlast\tclasses\twith strokes\tname\n");
    for (int g = 0; g <= 6; ++g) {
        // The table holds its groups one after another, so first and last enclose exactly the
        // group's classes. A group without classes prints -1 for both.
        int first = -1, last = -1, count = 0, stroked = 0;
        for (int i = 0; i < static_cast<int>(table.size()); ++i) {
            if (static_cast<int>(table[i].group) != g) continue;
            if (first < 0) first = i;
            last = i;
            ++count;
            stroked += table[i].hasStrokes ? 1 : 0;
        }
        std::printf("%d\t%d\t%d\t%d\t%d\t%s\n", g, first, last, count, stroked, GroupName(static_cast<ClassGroup>(g)));
    }
    // Shows the character the table holds at the seed index, not the one kSeedClasses asks for, so
    // a misplaced seed would be visible.
    std::printf("seeds:");
    for (const auto& [index, c] : kSeedClasses)
        std::printf(" %d=%s", index, EncodeUtf8(table[static_cast<std::size_t>(index)].unicode).c_str());
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv) {
    try {
        const auto paths = DataPaths::Default();
        const auto strokes = StrokeLibrary::Load(paths);
        // Throws before any row is printed, so a failed build prints no half table; the message
        // goes to standard error and the exit code is 1.
        const auto table = BuildClassTable(paths, strokes);
        if (argc > 1 && std::string_view(argv[1]) == "--summary") {
            PrintSummary(table);
            return 0;
        }
        // The code prints as a number, so its second byte comes first: 啊, bytes B0 A1, shows as
        // A1B0.
        for (std::size_t i = 0; i < table.size(); ++i)
            std::printf("%zu\t%04X\t%s\t%d\t%s\n", i, table[i].code, EncodeUtf8(table[i].unicode).c_str(),
                        static_cast<int>(table[i].group), SourceName(strokes.SourceOf(table[i].unicode)));
        return 0;
    } catch (const scribo::Exception& e) {
        std::fprintf(stderr, "scribo_classtable: %s\n", e.what());
        return 1;
    }
}
