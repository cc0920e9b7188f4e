#pragma once

#include "ink/TBufferElement.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace scribo {

// A growable array of fixed-width records of 16-bit words, kept in one contiguous block. It grows
// geometrically (at least 32 elements, then doubling), so that even a group of a hundred thousand
// points is copied only a few times, and keeps its capacity when emptied with SetCount(0): a buffer
// that is reused for every group of writing stops allocating once it is large enough.
class TMyBuffer {
public:
    static constexpr int kGrowStep = 32;
    static constexpr int kMaxElements = 0x7FFFFFF;

    TMyBuffer() = default;
    TMyBuffer(const TMyBuffer&) = delete;
    TMyBuffer& operator=(const TMyBuffer&) = delete;

    // Copies Width words of element Index into Element.Data; Element.Size is left as it was.
    virtual void Get(int Index, TBufferElement& Element) const;
    virtual void Grow();
    // Widens the buffer to Element.Size if that is larger, then stores Width words at Index.
    virtual void Put(int Index, const TBufferElement& Element);
    // Raises EListError with Message ("... (%d)") naming Value.
    [[noreturn]] virtual void Error(std::string_view Message, int Value) const;

    virtual ~TMyBuffer();

    // Appends Element and returns its index.
    int Add(const TBufferElement& Element);
    void Delete(int Index);
    void SetCapacity(int N);
    // Growing fills the new elements with zero words; shrinking keeps the capacity.
    void SetCount(int N);
    void Clear();

    int Count() const { return count_; }
    int Capacity() const { return capacity_; }
    int Width() const { return width_; }
    // The word block: element i is words i * Width() .. i * Width() + Width() - 1.
    const std::int16_t* Words() const { return data_.get(); }

protected:
    void CheckIndex(int Index) const;

private:
    void Widen(int newWidth);
    std::int16_t* At(int index) const { return data_.get() + static_cast<std::size_t>(index) * width_; }

    std::unique_ptr<std::int16_t[]> data_;
    int count_ = 0;
    int capacity_ = 0;
    int width_ = 0;
};

} // namespace scribo
