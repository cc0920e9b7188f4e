#pragma once

namespace scribo::platform::alsa {

// The ALSA library prints its own errors on standard error: nine lines at every start on a
// machine without a mixer, which look like a failure to whoever reads the terminal. Once this
// has run, they go to our log at debug level instead; our code says in one line of its own what
// the missing device means for the user. Safe to call any number of times, from any thread.
void RouteAlsaErrorsToLog();

} // namespace scribo::platform::alsa
