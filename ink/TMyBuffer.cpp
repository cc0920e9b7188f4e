#include "ink/TMyBuffer.h"

#include "ink/EListError.h"

#include <algorithm>

namespace scribo {
namespace {

// A Size beyond the element's six words would read past its Data.
int WordsOf(const TBufferElement& element) { return std::clamp(element.Size, 0, TBufferElement::kMaxWords); }

} // namespace

TMyBuffer::~TMyBuffer() { Clear(); }

void TMyBuffer::Get(int Index, TBufferElement& Element) const {
    CheckIndex(Index);
    std::copy_n(At(Index), width_, Element.Data.begin());
}

void TMyBuffer::Grow() {
    const int doubled = capacity_ > kMaxElements / 2 ? kMaxElements : capacity_ * 2;
    SetCapacity(std::max(kGrowStep, doubled));
}

void TMyBuffer::Put(int Index, const TBufferElement& Element) {
    CheckIndex(Index);
    Widen(WordsOf(Element));
    std::copy_n(Element.Data.begin(), width_, At(Index));
}

void TMyBuffer::Error(std::string_view Message, int Value) const { throw EListError(Message, Value); }

void TMyBuffer::CheckIndex(int Index) const {
    if (Index < 0 || Index >= count_) {
        Error(kListIndexError, Index);
    }
}

int TMyBuffer::Add(const TBufferElement& Element) {
    Widen(WordsOf(Element));
    if (count_ == capacity_) {
        Grow();
    }
    std::copy_n(Element.Data.begin(), width_, At(count_));
    return count_++;
}

void TMyBuffer::Delete(int Index) {
    CheckIndex(Index);
    std::copy(At(Index + 1), At(count_), At(Index));
    --count_;
}

void TMyBuffer::SetCapacity(int N) {
    if (N < count_ || N > kMaxElements) {
        Error(kListCapacityError, N);
    }
    if (N == capacity_) {
        return;
    }
    const std::size_t words = static_cast<std::size_t>(N) * width_;
    std::unique_ptr<std::int16_t[]> block;
    if (words > 0) {
        block = std::make_unique<std::int16_t[]>(words);
        std::copy_n(data_.get(), static_cast<std::size_t>(count_) * width_, block.get());
    }
    data_ = std::move(block);
    capacity_ = N;
}

void TMyBuffer::SetCount(int N) {
    if (N < 0 || N > kMaxElements) {
        Error(kListCountError, N);
    }
    if (N > capacity_) {
        SetCapacity(N);
    }
    if (N > count_) {
        std::fill(At(count_), At(N), std::int16_t{0});
    }
    count_ = N;
}

void TMyBuffer::Clear() {
    SetCount(0);
    SetCapacity(0);
}

// Each kind of buffer stores one kind of element, so its width is settled by the first one. Should
// a wider element arrive later anyway, the block is laid out again at the new width: writing the
// wider element into the old layout would run past the block.
void TMyBuffer::Widen(int newWidth) {
    if (newWidth <= width_) {
        return;
    }
    if (capacity_ > 0) {
        auto block = std::make_unique<std::int16_t[]>(static_cast<std::size_t>(capacity_) * newWidth);
        for (int i = 0; i < count_; ++i) {
            std::copy_n(At(i), width_, block.get() + static_cast<std::size_t>(i) * newWidth);
        }
        data_ = std::move(block);
    }
    width_ = newWidth;
}

} // namespace scribo
