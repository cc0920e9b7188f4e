#pragma once

#include <QApplication>

#include <string>

namespace scribo::platform::qt {

// The application object of our programs: no exception ever leaves an event handler. Whatever a
// handler throws is logged and its message shown in a message box, and the program goes on, as
// the user would expect of a desktop program that met a bad file or a refused device.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv, std::string logCategory);

    bool notify(QObject* receiver, QEvent* event) override;

    // Shows message in a message box once the current event has been handled.
    static void ShowError(const std::string& message);
    // The same for a notice the user should act on that is no error.
    static void ShowNotice(const std::string& message);

private:
    std::string logCategory_;
};

} // namespace scribo::platform::qt
