#pragma once

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace scribo {

// Places a window in the middle of the screen it is on (the primary screen before it is shown).
inline void CentreOnScreen(QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

} // namespace scribo
