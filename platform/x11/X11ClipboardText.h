#pragma once

#include "platform/ClipboardText.h"

#include <QObject>

#include <memory>
#include <string>

class QSocketNotifier;
struct _XDisplay;
union _XEvent;

namespace scribo::platform::x11 {

// Text on the X11 clipboard (the CLIPBOARD selection). X11 keeps no copy: the owner serves every
// request itself, so this object owns the selection through a window of its own and answers
// requests for UTF-8 (UTF8_STRING, text/plain;charset=utf-8) and the legacy text forms (STRING
// and text/plain in Latin-1, TEXT, COMPOUND_TEXT) until another program takes the clipboard.
// Requests are read when the connection becomes readable in the Qt event loop, before the loop
// sleeps, and whenever TextFetches is asked.
class X11ClipboardText : public QObject, public ClipboardText {
public:
    // Opens its own connection to $DISPLAY; throws scribo::Exception when there is none.
    X11ClipboardText();
    ~X11ClipboardText() override;

    bool SetText(const std::string& utf8) override;
    std::uint64_t TextFetches() const override;

    // True while the clipboard is ours.
    bool Owned() const;

private:
    struct Atoms;
    void ProcessEvents() const;
    void Answer(const _XEvent& request) const;
    unsigned long ServerTime() const;

    _XDisplay* display_;
    unsigned long window_;
    std::unique_ptr<Atoms> atoms_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::string text_;
    unsigned long acquiredAt_ = 0;
    mutable bool owned_ = false;
    mutable std::uint64_t fetches_ = 0;
};

} // namespace scribo::platform::x11
