#include "writingpad/WritingPadWindow.h"

#include "platform/Log.h"
#include "platform/x11/XwaylandNoFocus.h"
#include "writingpad/PadPlacement.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace scribo {

namespace {
constexpr int kSaveDelayMs = 500;
const QColor kKeyFace(231, 236, 244);
const QColor kKeyPressed(178, 192, 216);
const QColor kKeyEdge(120, 135, 160);
} // namespace

WritingPadWindow::WritingPadWindow(std::shared_ptr<WritingPadTablet> tablet, std::vector<PrintedKey> keys,
                                   QWidget* parent)
    : InkCanvas(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus), tablet_(std::move(tablet)),
      keys_(std::move(keys)) {
    setObjectName(QStringLiteral("WritingPadWindow"));
    setWindowTitle(QStringLiteral("Scribo 手写板"));
    // Focus stays with the application the text is meant for, also when the pad is clicked.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setMinimumSize(160, 160);

    inkTimer_.setSingleShot(true);
    connect(&inkTimer_, &QTimer::timeout, this, [this] { ClearInk(); });
    saveTimer_.setSingleShot(true);
    saveTimer_.setInterval(kSaveDelayMs);
    connect(&saveTimer_, &QTimer::timeout, this, [this] { SavePlacement(); });

    RestorePlacement();
    tablet_->OnClaimChange = [this](bool claimed) {
        if (OnInUseChanged) OnInUseChanged(claimed);
    };
}

WritingPadWindow::~WritingPadWindow() {
    tablet_->OnClaimChange = nullptr;
    if (saveTimer_.isActive()) SavePlacement();
    // A stroke in progress must end at the tablet, or the pad controller would wait for it.
    if (tablet_->PenIsDown()) Guarded([this] { tablet_->PenUp(); });
}

void WritingPadWindow::RestorePlacement() {
    const auto saved = LoadPadPlacement();
    if (saved) {
        const QRect frame(saved->Left, saved->Top, saved->Width(), saved->Height());
        // A place on a screen that is no longer attached would leave the pad out of reach.
        for (const QScreen* screen : QGuiApplication::screens()) {
            if (screen->availableGeometry().intersects(frame)) {
                setGeometry(frame);
                return;
            }
        }
    }
    resize(kDefaultSide, kDefaultSide);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect avail = screen->availableGeometry();
        move(avail.right() - kDefaultSide - 40, avail.bottom() - kDefaultSide - 80);
    }
}

void WritingPadWindow::SavePlacement() {
    saveTimer_.stop();
    const QRect g = geometry();
    std::string error;
    if (!SavePadPlacement(platform::Rect::FromSize(g.x(), g.y(), g.width(), g.height()), &error))
        platform::LogWarning("writingpad", "cannot keep the pad's place: " + error);
}

void WritingPadWindow::PlacementChanged() {
    // Moving or resizing sends a burst of events: write once it has settled.
    if (isVisible()) saveTimer_.start();
}

void WritingPadWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    PlacementChanged();
}

void WritingPadWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlacementChanged();
}

void WritingPadWindow::showEvent(QShowEvent* event) {
    // Shown: the native window exists and is not mapped yet.
    platform::x11::KeepFocusAwayUnderXwayland(*this);
    QWidget::showEvent(event);
}

void WritingPadWindow::hideEvent(QHideEvent* event) {
    // Nobody finishes a character on a pad they cannot see: what was begun is dropped, as when a
    // tablet is unplugged, rather than recognised from its first strokes.
    if (PenActive() || inkTimer_.isActive()) AbandonCharacter();
    if (saveTimer_.isActive()) SavePlacement();
    QWidget::hideEvent(event);
}

QRect WritingPadWindow::WritingAreaOnScreen() const { return QRect(mapToGlobal(QPoint(0, 0)), size()); }

QRectF WritingPadWindow::ToWidget(const TRegion& r) const {
    // Bounds are included: the key reaches to the far edge of its last unit.
    return QRectF(ToWidget(QPointF(r.Left, r.Top)), ToWidget(QPointF(r.Right + 1, r.Bottom + 1)));
}

template <typename F> void WritingPadWindow::Guarded(F&& feed) {
    try {
        feed();
    } catch (const std::exception& e) {
        if (OnError)
            OnError(e);
        else
            platform::LogError("writingpad", e.what());
    }
}

void WritingPadWindow::PenDown(QPointF u) {
    inkTimer_.stop();
    Guarded([&] { tablet_->PenDown(static_cast<int>(std::lround(u.x())), static_cast<int>(std::lround(u.y()))); });
}

void WritingPadWindow::PenMove(QPointF u) {
    Guarded([&] { tablet_->PenMove(static_cast<int>(std::lround(u.x())), static_cast<int>(std::lround(u.y()))); });
}

void WritingPadWindow::PenUp() {
    if (StrokeHeld()) {
        // A tap on a key ends the character before it at once: its ink goes with it.
        inkTimer_.stop();
        ClearInk();
    } else {
        inkTimer_.start(InkPauseMs ? InkPauseMs() : kDefaultInkPauseMs);
    }
    Guarded([&] { tablet_->PenUp(); });
}

const PrintedKey* WritingPadWindow::KeyAt(QPointF units) const {
    // Judged on the whole units the tablet reports, bounds included, as the tap trigger judges.
    const int x = static_cast<int>(std::lround(units.x()));
    const int y = static_cast<int>(std::lround(units.y()));
    for (const PrintedKey& key : keys_) {
        const TRegion& r = key.Region;
        if (x >= r.Left && x <= r.Right && y >= r.Top && y <= r.Bottom) return &key;
    }
    return nullptr;
}

// A stroke that begins on a key shows that key pressed rather than ink, until it leaves the key:
// then it was writing from its first point.
bool WritingPadWindow::HoldsStroke(QPointF first, QPointF now) const {
    const PrintedKey* key = KeyAt(first);
    return key && KeyAt(now) == key;
}

const PrintedKey* WritingPadWindow::PressedKey() const { return StrokeHeld() ? KeyAt(HeldStrokeStart()) : nullptr; }

void WritingPadWindow::AbandonCharacter() {
    const bool penWasDown = PenActive();
    DropPen();
    inkTimer_.stop();
    ClearInk();
    if (penWasDown) Guarded([&] { tablet_->PenUp(); });
    if (OnCharacterAbandoned) Guarded([&] { OnCharacterAbandoned(); });
}

// The free field above the keys.
QRectF WritingPadWindow::WritingField() const {
    int fieldBottom = static_cast<int>(kUnits);
    for (const PrintedKey& key : keys_) fieldBottom = std::min(fieldBottom, key.Region.Top);
    return {0, 0, kUnits, static_cast<double>(fieldBottom)};
}

void WritingPadWindow::PaintBeneathInk(QPainter& painter) const {
    const QRectF field = ToWidget(WritingField());
    painter.setPen(QPen(kKeyEdge, 1));
    painter.drawLine(QPointF(field.left(), field.bottom()), QPointF(field.right(), field.bottom()));
    for (const PrintedKey& key : keys_) DrawKey(painter, key);
}

void WritingPadWindow::DrawKey(QPainter& painter, const PrintedKey& key) const {
    const QRectF box = ToWidget(key.Region).adjusted(1, 1, -1, -1);
    painter.setPen(QPen(kKeyEdge, 1));
    painter.setBrush(&key == PressedKey() ? kKeyPressed : kKeyFace);
    painter.drawRoundedRect(box, 3, 3);
    // The caption as large as the key allows, shrunk until it fits its width.
    const QString caption = QString::fromStdString(key.Caption);
    QFont font = painter.font();
    int size = std::clamp(static_cast<int>(box.height() * 0.5), 6, 40);
    font.setPixelSize(size);
    while (size > 6 && QFontMetricsF(font).horizontalAdvance(caption) > box.width() - 2) font.setPixelSize(--size);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(box, Qt::AlignCenter, caption);
}

} // namespace scribo
