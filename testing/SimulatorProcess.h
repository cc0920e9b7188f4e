#pragma once

#include "testing/WaitFor.h"

#include <string>
#include <vector>

namespace scribo::testing {

// tabletsim started as a real process with its standard input and output on pipes.
class SimulatorProcess {
public:
    explicit SimulatorProcess(const std::vector<std::string>& args);
    ~SimulatorProcess();
    SimulatorProcess(const SimulatorProcess&) = delete;
    SimulatorProcess& operator=(const SimulatorProcess&) = delete;

    bool Running() const { return pid_ > 0; }
    void Send(const std::string& command);
    // Reads what the simulator has said so far without waiting.
    void Drain();
    // True once a line starting with prefix has been said (and forgets it, so it can come again).
    bool Said(const std::string& prefix);
    const std::vector<std::string>& Lines() const { return lines_; }

private:
    int pid_ = -1;
    int in_ = -1, out_ = -1;
    std::string partial_;
    std::vector<std::string> lines_;
};

} // namespace scribo::testing
