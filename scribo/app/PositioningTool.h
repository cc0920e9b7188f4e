#pragma once

#include <string>

namespace scribo::app {

// Runs the positioning tool of the program folder with the program folder as its argument and
// returns when it has ended, handling events all the while so that the candidate windows and
// timers stay alive. A tool that cannot be started counts as a finished run (logged).
void RunPositioningToolAndWait(const std::string& programFolder);

} // namespace scribo::app
