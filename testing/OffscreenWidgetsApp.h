#pragma once

// The offscreen application for tests of widgets, which need a QApplication.
#define SCRIBO_OFFSCREEN_WIDGETS
#include "testing/OffscreenApp.h"

#include <QApplication>

namespace scribo::platform::qt::testing {

inline ::testing::Environment* const kOffscreenWidgetsApp =
    ::testing::AddGlobalTestEnvironment(new OffscreenEnvironment<QApplication>);

} // namespace scribo::platform::qt::testing
