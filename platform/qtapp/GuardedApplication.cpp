#include "platform/qtapp/GuardedApplication.h"

#include "platform/Log.h"

#include <QMessageBox>
#include <QTimer>

#include <exception>

namespace scribo::platform::qt {

GuardedApplication::GuardedApplication(int& argc, char** argv, std::string logCategory)
    : QApplication(argc, argv), logCategory_(std::move(logCategory)) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        LogError(logCategory_, error.what());
        ShowError(error.what());
    } catch (...) {
        LogError(logCategory_, "unknown error in an event handler");
    }
    return false;
}

void GuardedApplication::ShowError(const std::string& message) {
    // Queued, so that the box's own event loop never runs inside the handler that failed.
    QTimer::singleShot(0, qApp, [text = QString::fromStdString(message)] {
        QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), text, QMessageBox::Ok);
        box.setObjectName("ErrorBox");
        box.exec();
    });
}

} // namespace scribo::platform::qt
