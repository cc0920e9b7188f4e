#include "core/app/Assembly.h"

#include "platform/HidDeviceControllerFactory.h"
#include "settings/forms/Tsplashform.h"

#include <QApplication>
#include <QScreen>

namespace scribo::app {

Options ParseOptions(const QStringList& arguments) {
    Options options;
    for (const QString& argument : arguments.mid(1)) {
        if (argument == "--no-splash") options.splash = false;
        else if (argument == "--pad") options.pad = true;
    }
    return options;
}

std::unique_ptr<QWidget> ShowSplash() {
    auto splash = std::make_unique<Tsplashform>();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        splash->FitScreenHeight(screen->geometry().height());
        splash->move(screen->geometry().center() - splash->rect().center());
    }
    splash->show();
    // Painted now: no events are handled until the splash goes.
    QApplication::processEvents();
    splash->repaint();
    QApplication::processEvents();
    return splash;
}

} // namespace scribo::app
