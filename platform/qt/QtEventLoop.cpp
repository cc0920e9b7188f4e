#include "platform/qt/QtEventLoop.h"

#include "platform/EventGuard.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>

#include <chrono>

namespace scribo::platform::qt {

namespace {

class QtTimer : public Timer {
public:
    explicit QtTimer(QObject* context) : timer_(new QTimer(context)) {
        timer_->setTimerType(Qt::PreciseTimer);
        // The slot touches nothing of this object after Fire, so a handler may destroy its timer.
        QObject::connect(timer_, &QTimer::timeout, timer_, [this] { Fire(); });
    }

    ~QtTimer() override {
        if (timer_) {
            timer_->stop();
            timer_->disconnect();
            // Not deleted at once: this destructor may run inside the QTimer's own timeout signal.
            timer_->deleteLater();
        }
    }

    void Start(int intervalMs) override {
        if (timer_) timer_->start(intervalMs);
    }
    void Stop() override {
        if (timer_) timer_->stop();
    }
    bool IsActive() const override { return timer_ && timer_->isActive(); }
    int Interval() const override { return timer_ ? timer_->interval() : 0; }

private:
    // Guarded because the loop that owns the QTimer may go first.
    QPointer<QTimer> timer_;
};

} // namespace

QtEventLoop::QtEventLoop() : context_(std::make_unique<QObject>()) {}

QtEventLoop::~QtEventLoop() = default;

std::unique_ptr<Timer> QtEventLoop::CreateTimer() { return std::make_unique<QtTimer>(context_.get()); }

std::int64_t QtEventLoop::NowMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void QtEventLoop::Post(std::function<void()> task) {
    // An exception must never unwind through Qt's event dispatch.
    QMetaObject::invokeMethod(
        context_.get(), [task = std::move(task)] { RunGuarded("posted task", task); }, Qt::QueuedConnection);
}

void QtEventLoop::ProcessEvents() { QCoreApplication::processEvents(); }

} // namespace scribo::platform::qt
