/*
 * Draws the tray picture in code and ties menu items and clicks on the icon to the caller's
 * callbacks. The constructor moves each callback into the lambda of its connection, so a chosen
 * item runs its callback directly. Later calls change the picture, the hint, the menu's enabled
 * state and the pad item, which AddPadItem has to create before ShowPadItem can affect it.
 */
#include "scribo/app/ScriboTray.h"

#include "platform/Log.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QSystemTrayIcon>

namespace scribo::app {

namespace {
QPixmap DrawPen(int size, bool attached) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The shapes below use a 32 by 32 grid: at size 16 the factor is 0.5, so the 2.2 wide ink
    // stroke becomes 1.1 pixels.
    p.scale(size / 32.0, size / 32.0);
    // A pen lying diagonally, its nib at the lower left, over a stroke of ink.
    p.setPen(QPen(QColor(attached ? "#1d4ed8" : "#6b7280"), 2.2, Qt::SolidLine, Qt::RoundCap));
    QPainterPath ink;
    ink.moveTo(3, 27);
    ink.cubicTo(9, 22, 12, 30, 18, 26);
    p.drawPath(ink);
    p.setPen(QPen(QColor("#1f2937"), 1.2));
    p.setBrush(QColor(attached ? "#f59e0b" : "#9ca3af"));
    QPolygonF body;
    body << QPointF(8, 20) << QPointF(24, 4) << QPointF(28, 8) << QPointF(12, 24);
    p.drawPolygon(body);
    p.setBrush(QColor("#1f2937"));
    QPolygonF nib;
    nib << QPointF(8, 20) << QPointF(12, 24) << QPointF(5, 27);
    p.drawPolygon(nib);
    if (!attached) {
        p.setPen(QPen(QColor("#dc2626"), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(20, 20), QPointF(29, 29));
        p.drawLine(QPointF(29, 20), QPointF(20, 29));
    }
    return pixmap;
}
} // namespace

QIcon TrayPicture(int index) {
    QIcon icon;
    // Any index but 0 gives the grey pen with the red cross. Each size is drawn afresh, so none is
    // a blurred copy of another.
    for (int size : {16, 22, 24, 32, 48, 64}) icon.addPixmap(DrawPen(size, index == 0));
    return icon;
}

ScriboTray::ScriboTray(Actions actions) : menu_(std::make_unique<QMenu>()), icon_(std::make_unique<QSystemTrayIcon>()) {
    menu_->setObjectName("TrayMenu");
    const auto add = [this](const char* caption, const char* name, std::function<void()> action) {
        QAction* item = menu_->addAction(QString::fromUtf8(caption));
        item->setObjectName(name);
        connect(item, &QAction::triggered, this, [action = std::move(action)] { action(); });
    };
    // The settings and the positioning tool are reachable here also while the candidate window,
    // whose menu has them too, is not shown: before the tablet is located, for instance.
    add("系统设置", "SettingsItem", std::move(actions.Settings));
    add("教我写字", "TeachItem", std::move(actions.Teach));
    add("手写板定位", "PositioningItem", std::move(actions.Positioning));
    add("版权信息", "N2", std::move(actions.About));
    add("退出", "N1", std::move(actions.Exit));
    // The icon does not take ownership of the menu. menu_ is declared before icon_, so the icon is
    // destroyed first and never points to a dead menu.
    icon_->setContextMenu(menu_.get());
    connect(icon_.get(), &QSystemTrayIcon::activated, this,
            [onLeftClick = std::move(actions.LeftClick)](QSystemTrayIcon::ActivationReason reason) {
                // Other reasons, such as a double click or the request for the context menu, are
                // ignored here.
                if (reason == QSystemTrayIcon::Trigger) onLeftClick();
            });
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        platform::LogInfo("app", "the desktop has no system tray; the candidate window's menu has every command");
    // The picture is set before show(), as Qt warns about a visible icon without one.
    SetIcon(2, "");
    icon_->show();
}

ScriboTray::~ScriboTray() = default;

void ScriboTray::SetIcon(int index, const std::string& hint) {
    icon_->setIcon(TrayPicture(index));
    icon_->setToolTip(QString::fromStdString(hint));
}

void ScriboTray::AddPadItem(std::function<void()> onShowPad) {
    auto* item = new QAction(QString::fromUtf8("手写板"), menu_.get());
    item->setObjectName("PadItem");
    connect(item, &QAction::triggered, this, [onShowPad] { onShowPad(); });
    // value(0) is the first item, or null in an empty menu, where insertAction appends instead.
    menu_->insertAction(menu_->actions().value(0), item);
}

void ScriboTray::ShowPadItem(bool shown) {
    // The lookup by object name finds nothing until AddPadItem has run, and the call then has no
    // effect.
    if (auto* item = menu_->findChild<QAction*>("PadItem")) item->setVisible(shown);
}

void ScriboTray::SetMenuAutoPopup(bool on) { menu_->setEnabled(on); }

} // namespace scribo::app
