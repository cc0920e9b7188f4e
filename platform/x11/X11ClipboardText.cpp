#include "platform/x11/X11ClipboardText.h"

#include "platform/Exception.h"
#include "platform/Log.h"
#include "platform/x11/SelectionAnswer.h"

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
    acquiredAt_ = ServerTime();
    XSetSelectionOwner(display_, atoms_->Clipboard, window_, acquiredAt_);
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
    const SelectionAtoms atoms{a.Clipboard, a.Targets, a.Timestamp, a.Utf8String, a.Text,    a.CompoundText,
                               a.PlainUtf8, a.Plain,   XA_STRING,   XA_ATOM,      XA_INTEGER};
    const SelectionAnswer answer = AnswerSelectionRequest({request.selection, request.target, request.property}, atoms,
                                                          owned_, text_, static_cast<long>(acquiredAt_));
    bool served = answer.Kind != AnswerKind::Refuse;
    switch (answer.Kind) {
    case AnswerKind::Refuse: break;
    case AnswerKind::Targets: {
        const std::vector<Atom> targets(answer.Atoms.begin(), answer.Atoms.end());
        XChangeProperty(display_, request.requestor, answer.Property, answer.Type, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(targets.data()), static_cast<int>(targets.size()));
        break;
    }
    case AnswerKind::Timestamp:
        XChangeProperty(display_, request.requestor, answer.Property, answer.Type, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&answer.Time), 1);
        break;
    case AnswerKind::Utf8:
    case AnswerKind::Latin1:
        XChangeProperty(display_, request.requestor, answer.Property, answer.Type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(answer.Bytes.data()),
                        static_cast<int>(answer.Bytes.size()));
        break;
    case AnswerKind::CompoundText: {
        char* list[] = {const_cast<char*>(answer.Bytes.c_str())};
        XTextProperty compound{};
        served = Xutf8TextListToTextProperty(display_, list, 1, XCompoundTextStyle, &compound) >= Success;
        if (served) {
            XSetTextProperty(display_, request.requestor, &compound, answer.Property);
            XFree(compound.value);
        }
        break;
    }
    }
    const bool isText = served && answer.Kind != AnswerKind::Targets && answer.Kind != AnswerKind::Timestamp;

    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = display_;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.property = served ? answer.Property : None;
    reply.xselection.time = request.time;
    XSendEvent(display_, request.requestor, False, NoEventMask, &reply);
    XFlush(display_);
    if (isText) ++fetches_;
}

} // namespace scribo::platform::x11
