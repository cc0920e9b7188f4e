#include "platform/qtapp/GuardedApplication.h"

#include "platform/Log.h"

#include <QAbstractButton>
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

namespace {
// Queued, so that the box's own event loop never runs inside the handler that raised it. The box
// stays above the always-on-top writing pad, and its button speaks the interface's language.
void ShowQueued(QMessageBox::Icon icon, const char* objectName, const std::string& message) {
    QTimer::singleShot(0, qApp, [icon, objectName, text = QString::fromStdString(message)] {
        QMessageBox box(icon, QApplication::applicationName(), text, QMessageBox::Ok);
        box.setObjectName(objectName);
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
        box.button(QMessageBox::Ok)->setText(QString::fromUtf8("确定"));
        box.exec();
    });
}
} // namespace

void GuardedApplication::ShowError(const std::string& message) {
    ShowQueued(QMessageBox::Critical, "ErrorBox", message);
}

void GuardedApplication::ShowNotice(const std::string& message) {
    ShowQueued(QMessageBox::Information, "NoticeBox", message);
}

} // namespace scribo::platform::qt
