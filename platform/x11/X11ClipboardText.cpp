#include "platform/x11/X11ClipboardText.h"

#include "platform/Exception.h"
#include "platform/Log.h"
#include "platform/Utf8.h"

#include <QAbstractEventDispatcher>
#include <QSocketNotifier>

#include <vector>

// Last: the X11 headers define macros (None, Bool, Status) that clash with names in other headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace scribo::platform::x11 {
namespace {

constexpr const char* kLog = "clipboard";

// ICCCM's STRING is Latin-1; characters beyond it become '?'.
std::string ToLatin1(const std::string& utf8) {
    std::string out;
    for (char32_t c : DecodeUtf8(utf8)) out += c < 0x100 ? static_cast<char>(c) : '?';
    return out;
}

} // namespace

struct X11ClipboardText::Atoms {
    Atom Clipboard, Targets, Timestamp, Utf8String, Text, CompoundText, PlainUtf8, Plain, Stamp;
};

X11ClipboardText::X11ClipboardText() : display_(XOpenDisplay(nullptr)) {
    if (!display_) throw Exception("cannot open the X display for the clipboard");
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), -10, -10, 1, 1, 0, 0, 0);
    XSelectInput(display_, window_, PropertyChangeMask);
    auto atom = [&](const char* name) { return XInternAtom(display_, name, False); };
    atoms_ = std::make_unique<Atoms>(Atoms{atom("CLIPBOARD"), atom("TARGETS"), atom("TIMESTAMP"), atom("UTF8_STRING"),
                                           atom("TEXT"), atom("COMPOUND_TEXT"), atom("text/plain;charset=utf-8"),
                                           atom("text/plain"), atom("SCRIBO_TIMESTAMP")});
    XFlush(display_);
    notifier_ = std::make_unique<QSocketNotifier>(ConnectionNumber(display_), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { ProcessEvents(); });
    // Xlib reads events while it waits for replies of our own requests; those never make the
    // connection readable again, so they are also handled before the event loop goes to sleep.
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { ProcessEvents(); });
}

X11ClipboardText::~X11ClipboardText() {
    notifier_.reset();
    XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
}

bool X11ClipboardText::SetText(const std::string& utf8) {
    ProcessEvents();
    text_ = utf8;
    // The time of the request decides between owners, so it must be the server's now, not
    // CurrentTime: a late answer to an older request could otherwise take the clipboard back.
    XSetSelectionOwner(display_, atoms_->Clipboard, window_, ServerTime());
    owned_ = XGetSelectionOwner(display_, atoms_->Clipboard) == window_;
    if (!owned_) LogWarning(kLog, "another program kept the clipboard");
    return owned_;
}

std::uint64_t X11ClipboardText::TextFetches() const {
    ProcessEvents();
    return fetches_;
}

bool X11ClipboardText::Owned() const {
    ProcessEvents();
    return owned_;
}

// A property change on our own window brings a timestamp back from the server.
unsigned long X11ClipboardText::ServerTime() const {
    const unsigned char nothing = 0;
    XChangeProperty(display_, window_, atoms_->Stamp, XA_STRING, 8, PropModeAppend, &nothing, 0);
    XEvent event;
    XWindowEvent(display_, window_, PropertyChangeMask, &event);
    return event.xproperty.time;
}

void X11ClipboardText::ProcessEvents() const {
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == SelectionRequest)
            Answer(event);
        else if (event.type == SelectionClear && event.xselectionclear.selection == atoms_->Clipboard)
            owned_ = false;
    }
}

void X11ClipboardText::Answer(const XEvent& event) const {
    const XSelectionRequestEvent& request = event.xselectionrequest;
    const Atoms& a = *atoms_;
    // Old clients leave the property out; the target then names it.
    const Atom property = request.property != None ? request.property : request.target;
    bool served = owned_ && request.selection == a.Clipboard;
    bool isText = false;
    if (served && request.target == a.Targets) {
        const Atom targets[] = {a.Targets,      a.Timestamp, a.Utf8String, a.PlainUtf8,
                                a.CompoundText, a.Text,      XA_STRING,    a.Plain};
        XChangeProperty(display_, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(targets), std::size(targets));
    } else if (served && request.target == a.Timestamp) {
        const long time = static_cast<long>(CurrentTime);
        XChangeProperty(display_, request.requestor, property, XA_INTEGER, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&time), 1);
    } else if (served &&
               (request.target == a.Utf8String || request.target == a.PlainUtf8 || request.target == a.Text)) {
        // TEXT lets the owner choose; UTF-8 loses nothing.
        const Atom type = request.target == a.PlainUtf8 ? a.PlainUtf8 : a.Utf8String;
        XChangeProperty(display_, request.requestor, property, type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text_.data()), static_cast<int>(text_.size()));
        isText = true;
    } else if (served && (request.target == XA_STRING || request.target == a.Plain)) {
        const std::string latin1 = ToLatin1(text_);
        XChangeProperty(display_, request.requestor, property, request.target, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(latin1.data()), static_cast<int>(latin1.size()));
        isText = true;
    } else if (served && request.target == a.CompoundText) {
        char* list[] = {const_cast<char*>(text_.c_str())};
        XTextProperty compound{};
        served = Xutf8TextListToTextProperty(display_, list, 1, XCompoundTextStyle, &compound) >= Success;
        if (served) {
            XSetTextProperty(display_, request.requestor, &compound, property);
            XFree(compound.value);
            isText = true;
        }
    } else {
        served = false;
    }

    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = display_;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.property = served ? property : None;
    reply.xselection.time = request.time;
    XSendEvent(display_, request.requestor, False, NoEventMask, &reply);
    XFlush(display_);
    if (isText) ++fetches_;
}

} // namespace scribo::platform::x11
