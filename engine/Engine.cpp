/*
 * Recognises handwritten ink against one dictionary and adapts to the user's samples. The start
 * functions end in Adopt, which opens the view; Recognize then runs the coarse stage, passes its
 * list to the fine stage and lets Rank merge the two. Teach and DeleteSample reuse the same steps
 * to change the user stores, which exist only while a dictionary is open. Stages hand on results
 * through shared members such as work_, projected_ and segments_, so each run overwrites what the
 * last one left.
 */
#include "engine/Engine.h"

#include "engine/ByteIo.h"

#include <cstdio>

#include "engine/CoarseNormalizer.h"
#include "engine/CoarseSearch.h"
#include "engine/FineNormalizer.h"
#include "engine/FineSearch.h"
#include "engine/Projection.h"
#include "engine/Ranking.h"
#include "engine/TemplatePacking.h"
#include "engine/UserStores.h"

namespace glyphex {
namespace {

// All seven template groups and the user stores.
constexpr std::int32_t kTeachingRange = GLYPHEX_RANGE_ALL_GROUPS | GLYPHEX_RANGE_USER;
constexpr int kTeachingFineLimit = 10;

bool InCoarseList(const CoarseList& list, std::uint16_t cls) {
    for (int i = 0; i < list.Size(); ++i) {
        if (list[i].cls == cls) return true;
    }
    return false;
}

// Moves -128..127 to 0..255, so -3 becomes 125. Teach and DeleteSample both use it, so the bytes
// given for removal have the same form as those added.
std::vector<std::uint8_t> TemplateBytes(const std::vector<std::int32_t>& projected) {
    std::vector<std::uint8_t> bytes(projected.size());
    for (std::size_t j = 0; j < projected.size(); ++j) bytes[j] = static_cast<std::uint8_t>(projected[j] + 128);
    return bytes;
}

} // namespace

// Constructor and destructor are defined here because the unique_ptr member needs the complete
// UserStores type to delete it.
Engine::Engine() = default;
Engine::~Engine() = default;

bool Engine::StartFromFile(const char* path) {
    if (path == nullptr) return false;
    auto bytes = ReadWholeFile(path);
    if (!bytes) return false;
    // The span is taken before the move, as the vector is empty afterwards.
    const std::span<const std::uint8_t> image(*bytes);
    return Adopt(std::move(*bytes), image);
}

// The image remains the caller's and must stay valid until End or the next successful start.
bool Engine::StartBorrowed(const std::uint8_t* image) {
    if (image == nullptr) return false;
    const auto size = DictionaryView::DeclaredSize(image);
    if (!size) return false;
    return Adopt({}, std::span(image, *size));
}

bool Engine::StartBorrowed(std::span<const std::uint8_t> image) { return Adopt({}, image); }

bool Engine::StartFromImage(std::span<const std::uint8_t> image) {
    std::vector<std::uint8_t> copy(image.begin(), image.end());
    const std::span<const std::uint8_t> view(copy);
    return Adopt(std::move(copy), view);
}

// A failed start leaves a running engine as it was; a successful one replaces it entirely,
// releasing the earlier image and any open user stores (unsaved).
bool Engine::Adopt(std::vector<std::uint8_t> owned, std::span<const std::uint8_t> image) {
    auto view = DictionaryView::Open(image);
    if (!view) return false;
    End();
    owned_ = std::move(owned); // moving a vector keeps its buffer, so the view stays valid
    dict_ = view;
    return true;
}

void Engine::End() {
    stores_.reset();
    dict_.reset();
    owned_ = {};
}

void Engine::RunCoarse(const std::int16_t* ink, std::int32_t range, CoarseList& list) {
    // Normalising rewrites the ink, so each stage starts from a fresh copy of the caller's.
    // Callers must already have checked dict_ and ink.
    CopyInk(ink, work_);
    CoarseNormalize(work_);
    map_.Build(work_);
    ComputeScanFeatures(map_, features_);
    Project(features_, dict_->Projection(), projected_);
    ShiftProjected(projected_, shifted_);
    const CoarseEntries user = stores_ ? stores_->Coarse() : CoarseEntries{};
    CoarseSearch(shifted_, *dict_, range, user, list);
}

void Engine::RunFine(const std::int16_t* ink, std::int32_t range, const CoarseList& coarse, FineList& list) {
    CopyInk(ink, work_);
    FineNormalize(work_);
    // segments_ stays filled after the search, and Teach builds its fine template from it.
    ExtractSegments(work_, segments_);
    ToPointRecord(segments_, input_);
    const FineEntries user = stores_ ? stores_->Fine() : FineEntries{};
    FineSearch(input_, *dict_, coarse, range, user, matcher_, list);
}

int Engine::Recognize(const std::int16_t* ink, std::uint16_t* candidates, std::int32_t range, std::int64_t* bestScore) {
    // Cleared first so that an early return still leaves a defined score.
    if (bestScore) *bestScore = 0;
    if (!dict_ || ink == nullptr || candidates == nullptr) return 0;
    RunCoarse(ink, range, coarse_);
    RunFine(ink, range, coarse_, fine_);
    const int count = Rank(coarse_, fine_, *dict_, candidates, bestScore);
    // The terminator means candidates needs room for one word more than the codes.
    candidates[count] = 0;
    return count;
}

bool Engine::InitAdaptation(const char* finePath, const char* coarsePath, const char* inkPath) {
    if (!dict_ || finePath == nullptr || coarsePath == nullptr || inkPath == nullptr) return false;
    // Loading into a local keeps any open stores when it fails; success replaces them without
    // saving.
    auto stores = UserStores::Load(*dict_, finePath, coarsePath, inkPath);
    if (!stores) return false;
    stores_ = std::move(stores);
    return true;
}

// Passing a null path closes the stores without saving and still returns true, as does a call when
// none are open.
bool Engine::ExitAdaptation(const char* finePath, const char* coarsePath, const char* inkPath) {
    if (!dict_) return false;
    if (stores_ && finePath != nullptr && coarsePath != nullptr && inkPath != nullptr &&
        !stores_->Save(finePath, coarsePath, inkPath)) {
        // Adaptation stays open with everything taught, so that a later exit can still save it.
        return false;
    }
    stores_.reset();
    return true;
}

// A sample adds templates only where the engine gets it wrong: coarse templates when its class
// is not even proposed, segment templates when it is proposed but not ranked first.
void Engine::Teach(std::uint16_t code, const std::int16_t* ink) {
    if (!dict_ || !stores_ || ink == nullptr) return;
    const std::uint16_t cls = dict_->ClassOf(code);
    if (cls == kNoClass) return;
    RunCoarse(ink, kTeachingRange, coarse_);
    if (!InCoarseList(coarse_, cls)) {
        stores_->AddCoarse(cls, TemplateBytes(projected_));
        // The search is repeated so that the new template can bring the class into the list the
        // fine stage works from.
        RunCoarse(ink, kTeachingRange, coarse_);
    }
    FineList fine(kTeachingFineLimit);
    RunFine(ink, kTeachingRange, coarse_, fine);
    // First place is judged by fine distance alone, since Rank is not run here.
    if (fine.Size() > 0 && fine[0].cls == cls) return;
    if (segments_.count == 0) return;
    std::vector<std::uint8_t> entry;
    AppendFineTemplate(FineTemplateFromSegments(cls, segments_), entry);
    stores_->AddFine(cls, entry, ink);
}

int Engine::SampleCount() const { return stores_ ? stores_->SampleCount() : -1; }

// Counts int16 values, not points, which is the room Sample needs in its buffer.
int Engine::SampleLength(int index) const {
    if (!stores_ || index < 0 || index >= stores_->SampleCount()) return -1;
    return static_cast<int>(stores_->SampleAt(index).ink.size());
}

// Returns 0 without a dictionary; a bad index, a null buffer or closed stores give the code of
// class 0 and write nothing.
std::uint16_t Engine::Sample(int index, std::int16_t* buffer) const {
    if (!dict_) return 0;
    if (!stores_ || buffer == nullptr || index < 0 || index >= stores_->SampleCount()) return dict_->CodeOf(0);
    const UserStores::Sample& s = stores_->SampleAt(index);
    std::copy(s.ink.begin(), s.ink.end(), buffer);
    return dict_->CodeOf(s.cls);
}

int Engine::DeleteSample(int index) {
    const int length = SampleLength(index);
    // Gives -1 for closed stores or a bad index, and 0 for an empty ink, which is left in place.
    if (length <= 0) return length;
    // A copy is needed because the ink and class are still used after the sample is removed.
    const UserStores::Sample sample = stores_->SampleAt(index);
    stores_->RemoveSample(index);
    // The coarse template is identified by its bytes, so they are computed again from the stored
    // ink with the steps of RunCoarse, without a search.
    CopyInk(sample.ink.data(), work_);
    CoarseNormalize(work_);
    map_.Build(work_);
    ComputeScanFeatures(map_, features_);
    Project(features_, dict_->Projection(), projected_);
    stores_->RemoveCoarse(sample.cls, TemplateBytes(projected_));
    return 1;
}

} // namespace glyphex
