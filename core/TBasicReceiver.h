#pragma once

#include <functional>

namespace scribo {

// The upward command event: receivers, windows and components that produce command codes all have
// one of this shape. It holds a reference to whoever listens, never ownership.
using TCommandEvent = std::function<void(int Code)>;

// A node of the receiver tree. Pen points travel down (PutPoint), command codes travel up
// (RaiseCommand -> the parent's PutCommand). Dispatch is synchronous and re-entrant: a code raised
// while handling a point or a command is handled to the end, up the whole chain and back down
// wherever it leads, before the raising call returns.
class TBasicReceiver {
public:
    TBasicReceiver() = default;
    TBasicReceiver(const TBasicReceiver&) = delete;
    TBasicReceiver& operator=(const TBasicReceiver&) = delete;

    // Forget all state of the current input.
    virtual void Reset() {}
    // One pen point in writing-area units; X = 0 and Y = 0 is pen-up. State is the pen state code.
    virtual void PutPoint(int X, int Y, int State) = 0;
    // A command from a child or from outside; unless a receiver consumes it, it goes on up.
    virtual void PutCommand(int Code) { RaiseCommand(Code); }

    virtual ~TBasicReceiver() = default;

    // Passes Code to whoever listens; with nobody listening the code is dropped.
    void RaiseCommand(int Code) {
        if (OnCommand) {
            OnCommand(Code);
        }
    }

    TCommandEvent OnCommand;
};

// The binding that builds the tree: a parent routes its child's codes into its own PutCommand,
// through the virtual slot so that the parent's override sees them. The parent must outlive the
// binding (it owns the child, so it does).
inline void BindToParent(TBasicReceiver& child, TBasicReceiver& parent) {
    child.OnCommand = [&parent](int code) { parent.PutCommand(code); };
}

} // namespace scribo
