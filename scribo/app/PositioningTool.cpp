/*
 * Starts a child process and polls for its end, running a nested event loop, so other handlers can
 * run before the caller goes on.
 */
#include "scribo/app/PositioningTool.h"

#include "platform/Log.h"
#include "platform/ProcessStart.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

namespace scribo::app {

void RunPositioningToolAndWait(const std::string& programFolder) {
    std::string error;
    // programFolder must end with a slash, since the tool's name is appended to it directly.
    const auto pid = platform::StartChild(programFolder + "Padwright", {programFolder}, &error);
    if (!pid) {
        platform::LogWarning("app", error);
        return;
    }
    int exitCode = 0;
    while (!platform::ChildHasEnded(*pid, &exitCode)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // processEvents returns at once when nothing is pending; the sleep keeps the wait from
        // spinning.
        QThread::msleep(10);
    }
    platform::LogInfo("app", "the positioning tool ended with code " + std::to_string(exitCode));
}

} // namespace scribo::app
