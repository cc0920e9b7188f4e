#pragma once

#include "recog/TFixMethod.h"

#include <string>
#include <utility>
#include <vector>

namespace scribo {

// Swaps the first two candidates for pairs the engine is known to rank the wrong way round.
class TSpecialReplace : public TFixMethod {
public:
    TSpecialReplace();
    void Fix(std::string& Candidates) override;

    // (ranked first, should come first), two GBK bytes each.
    const std::vector<std::pair<std::string, std::string>>& Pairs() const { return pairs_; }

private:
    std::vector<std::pair<std::string, std::string>> pairs_;
};

} // namespace scribo
