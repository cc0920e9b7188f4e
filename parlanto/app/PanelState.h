#pragma once

#include <atomic>

namespace scribo {

// The state of the panel's three cells. Written by the panel on the user-interface thread and
// read by the other threads without locks.
struct PanelState {
    std::atomic<int> PromptOn{1};
    std::atomic<int> ReadOn{0};
    std::atomic<int> PauseOn{0};
};

} // namespace scribo
