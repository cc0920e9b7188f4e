#include "writingpad/WritingPadWindow.h"

#include "platform/Log.h"
#include "platform/x11/XwaylandNoFocus.h"
#include "writingpad/PadPlacement.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTabletEvent>
#include <QTouchEvent>

#include <algorithm>
#include <cmath>

namespace scribo {

namespace {
constexpr double kUnits = 1024.0;
constexpr int kSaveDelayMs = 500;
const QColor kPaper(250, 249, 244);
const QColor kKeyFace(231, 236, 244);
const QColor kKeyEdge(120, 135, 160);
const QColor kInk(20, 40, 120);
const QColor kGuide(200, 196, 182);
} // namespace

WritingPadWindow::WritingPadWindow(std::shared_ptr<WritingPadTablet> tablet, std::vector<PrintedKey> keys,
                                   QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus), tablet_(std::move(tablet)),
      keys_(std::move(keys)) {
    setObjectName(QStringLiteral("WritingPadWindow"));
    setWindowTitle(QStringLiteral("Scribo 手写板"));
    // Focus stays with the application the text is meant for, also when the pad is clicked.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_AcceptTouchEvents);
    setMinimumSize(160, 160);
    setCursor(Qt::CrossCursor);

    inkTimer_.setSingleShot(true);
    inkTimer_.setInterval(kDefaultInkPauseMs);
    connect(&inkTimer_, &QTimer::timeout, this, [this] { ClearInk(); });
    saveTimer_.setSingleShot(true);
    saveTimer_.setInterval(kSaveDelayMs);
    connect(&saveTimer_, &QTimer::timeout, this, [this] { SavePlacement(); });

    RestorePlacement();
}

WritingPadWindow::~WritingPadWindow() {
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
    if (source_ != Source::None || inkTimer_.isActive()) AbandonCharacter();
    if (saveTimer_.isActive()) SavePlacement();
    QWidget::hideEvent(event);
}

QRect WritingPadWindow::WritingAreaOnScreen() const { return QRect(mapToGlobal(QPoint(0, 0)), size()); }

QPointF WritingPadWindow::ToUnits(QPointF pos) const {
    return {pos.x() * kUnits / std::max(1, width()), pos.y() * kUnits / std::max(1, height())};
}

QPointF WritingPadWindow::ToWidget(QPointF units) const {
    return {units.x() * width() / kUnits, units.y() * height() / kUnits};
}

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

void WritingPadWindow::Down(Source source, QPointF pos) {
    if (source_ != Source::None && source_ != source) return; // one pen at a time
    inkTimer_.stop();
    source_ = source;
    const QPointF u = ToUnits(pos);
    ink_.push_back({u});
    update();
    Guarded([&] { tablet_->PenDown(static_cast<int>(std::lround(u.x())), static_cast<int>(std::lround(u.y()))); });
}

void WritingPadWindow::Move(Source source, QPointF pos) {
    if (source_ != source) return;
    const QPointF u = ToUnits(pos);
    if (!ink_.empty()) ink_.back().push_back(u);
    update();
    Guarded([&] { tablet_->PenMove(static_cast<int>(std::lround(u.x())), static_cast<int>(std::lround(u.y()))); });
}

void WritingPadWindow::Up(Source source) {
    if (source_ != source) return;
    source_ = Source::None;
    touchId_ = -1;
    inkTimer_.start();
    Guarded([&] { tablet_->PenUp(); });
}

void WritingPadWindow::AbandonCharacter() {
    const bool penWasDown = source_ != Source::None;
    source_ = Source::None;
    touchId_ = -1;
    inkTimer_.stop();
    ClearInk();
    if (penWasDown) Guarded([&] { tablet_->PenUp(); });
    if (OnCharacterAbandoned) Guarded([&] { OnCharacterAbandoned(); });
}

void WritingPadWindow::ClearInk() {
    ink_.clear();
    update();
}

namespace {
// Mouse events that Qt makes up from touch or pen input arrive through their own handlers.
bool FromMouse(const QMouseEvent* event) {
    return !event->device() || event->device()->type() == QInputDevice::DeviceType::Mouse;
}
} // namespace

void WritingPadWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && FromMouse(event)) Down(Source::Mouse, event->position());
    event->accept();
}

void WritingPadWindow::mouseMoveEvent(QMouseEvent* event) {
    if (FromMouse(event)) Move(Source::Mouse, event->position());
    event->accept();
}

void WritingPadWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && FromMouse(event)) {
        Move(Source::Mouse, event->position());
        Up(Source::Mouse);
    }
    event->accept();
}

void WritingPadWindow::tabletEvent(QTabletEvent* event) {
    // The pen writes while it presses: a hovering pen moves over the pad without ink. A pen
    // without pressure levels only says that its tip is down.
    const bool touching = event->type() != QEvent::TabletRelease &&
                          (event->pressure() > 0.0 || event->buttons().testFlag(Qt::LeftButton));
    if (touching && source_ != Source::Tablet)
        Down(Source::Tablet, event->position());
    else if (touching)
        Move(Source::Tablet, event->position());
    else if (source_ == Source::Tablet)
        Up(Source::Tablet);
    event->accept();
}

bool WritingPadWindow::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: return HandleTouch(event);
    default: return QWidget::event(event);
    }
}

bool WritingPadWindow::HandleTouch(QEvent* event) {
    auto* touch = static_cast<QTouchEvent*>(event);
    event->accept();
    if (event->type() == QEvent::TouchCancel) {
        Up(Source::Touch);
        return true;
    }
    // The first finger writes; others that join are ignored, as a second pen would be.
    for (const QEventPoint& point : touch->points()) {
        if (source_ == Source::None && point.state() == QEventPoint::Pressed) {
            touchId_ = point.id();
            Down(Source::Touch, point.position());
        } else if (source_ == Source::Touch && point.id() == touchId_) {
            if (point.state() == QEventPoint::Released) {
                Move(Source::Touch, point.position());
                Up(Source::Touch);
            } else if (point.state() == QEventPoint::Updated) {
                Move(Source::Touch, point.position());
            }
        }
    }
    return true;
}

// A faint cross through the middle of the free field above the keys helps to size a character.
void WritingPadWindow::DrawWritingField(QPainter& painter) const {
    int fieldBottom = static_cast<int>(kUnits);
    for (const PrintedKey& key : keys_) fieldBottom = std::min(fieldBottom, key.Region.Top);
    const QRectF field(ToWidget(QPointF(0, 0)), ToWidget(QPointF(kUnits, fieldBottom)));
    painter.setPen(QPen(kGuide, 1, Qt::DashLine));
    painter.drawLine(QPointF(field.center().x(), field.top() + 8), QPointF(field.center().x(), field.bottom() - 8));
    painter.drawLine(QPointF(field.left() + 8, field.center().y()), QPointF(field.right() - 8, field.center().y()));
    painter.setPen(QPen(kKeyEdge, 1));
    painter.drawLine(QPointF(field.left(), field.bottom()), QPointF(field.right(), field.bottom()));
}

void WritingPadWindow::DrawKey(QPainter& painter, const PrintedKey& key) const {
    const QRectF box = ToWidget(key.Region).adjusted(1, 1, -1, -1);
    painter.setPen(QPen(kKeyEdge, 1));
    painter.setBrush(kKeyFace);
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

void WritingPadWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), kPaper);

    DrawWritingField(painter);
    for (const PrintedKey& key : keys_) DrawKey(painter, key);

    painter.setPen(QPen(kInk, std::max(2.0, width() / 140.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    for (const auto& stroke : ink_) {
        QPainterPath path(ToWidget(stroke.front()));
        for (const QPointF& p : stroke) path.lineTo(ToWidget(p));
        if (stroke.size() == 1)
            painter.drawPoint(ToWidget(stroke.front()));
        else
            painter.drawPath(path);
    }
}

} // namespace scribo
