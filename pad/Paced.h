#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

namespace scribo {

namespace detail {
template <typename T> struct PacedResult {
    std::optional<T> value;
    void return_value(T v) { value = std::move(v); }
    T Take() { return std::move(*value); }
};
template <> struct PacedResult<void> {
    void return_void() {}
    void Take() {}
};
} // namespace detail

// One step of a conversation with a device that has to pause between its requests (see Pacer): a
// coroutine that runs when it is awaited by the step above it, or when the outermost step is
// started, and gives its result to whoever awaits it. A pause suspends the whole chain and hands
// the thread back to the event loop; the pacer's timer goes on from there. Destroying the outermost
// step abandons the conversation wherever it stands.
//
// GCC 12 miscompiles a co_await inside the condition of an if that co_returns (the step is never
// run): await into a local and test that, `const bool ok = co_await Step(); if (!ok) ...`.
template <typename T = void> class [[nodiscard]] Paced {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle step) noexcept {
            promise_type& promise = step.promise();
            if (promise.continuation) return promise.continuation;
            // The outermost step: its owner hears of the end, and may destroy the step meanwhile,
            // so nothing of the frame is touched afterwards.
            if (promise.whenDone) {
                const std::function<void()> done = std::move(promise.whenDone);
                done();
            }
            return std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };

    struct promise_type : detail::PacedResult<T> {
        std::coroutine_handle<> continuation;
        std::function<void()> whenDone;
        std::exception_ptr error;

        Paced get_return_object() { return Paced(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };

    Paced() = default;
    Paced(Paced&& other) noexcept : step_(std::exchange(other.step_, {})) {}
    Paced& operator=(Paced&& other) noexcept {
        if (this != &other) {
            Reset();
            step_ = std::exchange(other.step_, {});
        }
        return *this;
    }
    ~Paced() { Reset(); }

    // Runs the outermost step up to its first pause, or to its end. whenDone is called at the end,
    // from whatever resumed the step last; it must not throw, and it may destroy this object.
    void Start(std::function<void()> whenDone) {
        step_.promise().whenDone = std::move(whenDone);
        step_.resume();
    }
    bool Started() const { return static_cast<bool>(step_); }
    bool Done() const { return step_ && step_.done(); }
    // The result of a step that is done; what it threw is thrown again.
    T Result() {
        if (step_.promise().error) std::rethrow_exception(step_.promise().error);
        return step_.promise().Take();
    }

    // Awaited by the step above: this one runs now and resumes that one when it ends.
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept {
        step_.promise().continuation = awaiting;
        return step_;
    }
    T await_resume() { return Result(); }

private:
    explicit Paced(Handle step) : step_(step) {}
    void Reset() {
        if (step_) std::exchange(step_, {}).destroy();
    }

    Handle step_;
};

} // namespace scribo
