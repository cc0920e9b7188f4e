#pragma once

#include "recog/TFixMethod.h"

#include <string>
#include <vector>

namespace scribo {

// Removes radicals from the candidates: the engine knows them as shapes, but nobody writes a
// radical on its own to type it.
class TDeleteBuShou : public TFixMethod {
public:
    TDeleteBuShou();
    // Walks the string two bytes at a time from the start.
    void Fix(std::string& Candidates) override;

    // The 42 radicals, each two GBK bytes.
    const std::vector<std::string>& Radicals() const { return radicals_; }

private:
    std::vector<std::string> radicals_;
};

} // namespace scribo
