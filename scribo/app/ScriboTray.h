#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <string>

class QMenu;
class QSystemTrayIcon;

namespace scribo::app {

// The tray icon of the hidden main form and its menu ("系统设置", "教我写字", "手写板定位", "版权信息", "退出"), the
// same with a tablet, with the writing pad or with neither yet. Without a system tray
// on the desktop the icon is never seen; that is said once in the log and the program runs on,
// since the candidate window's menu reaches every command.
class ScriboTray : public QObject {
public:
    struct Actions {
        std::function<void()> LeftClick;
        std::function<void()> Settings;
        std::function<void()> Positioning;
        std::function<void()> Teach;
        std::function<void()> About;
        std::function<void()> Exit;
    };

    explicit ScriboTray(Actions actions);
    ~ScriboTray() override;

    // Index 0: tablet attached; 2: no tablet.
    void SetIcon(int index, const std::string& hint);
    // While a dialog of ours is open the menu stays shut, so that no second dialog can open.
    void SetMenuAutoPopup(bool on);

    // The item "手写板" that brings the writing pad back, first in the menu; shown while the pad
    // is the tablet.
    void AddPadItem(std::function<void()> onShowPad);
    void ShowPadItem(bool shown);

    QMenu& Menu() { return *menu_; }

private:
    std::unique_ptr<QMenu> menu_;
    std::unique_ptr<QSystemTrayIcon> icon_;
};

// The pictures of the tray icon, drawn at the size asked for.
QIcon TrayPicture(int index);

} // namespace scribo::app
