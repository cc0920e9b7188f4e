/*
 * Two connections share the work: control_ sets up and ends the recording, while data_ carries the
 * stream of recorded requests. The constructor starts that stream without waiting for it. Requests
 * are counted only when the replies on data_ are processed, which Poll does: each one passes
 * through Intercept to Recorded, which updates the tallies and the set of clients that fetched
 * since our last change. Callers therefore need to Poll before they read either.
 */
#include "platform/x11/X11KeymapWitness.h"

#include "platform/Log.h"

// Last: the X11 headers define macros (None, Bool, Status) that clash with names in other headers.
#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/XKBproto.h>
#include <X11/extensions/record.h>

namespace scribo::platform::x11 {
namespace {

// The stream also carries records that are no client request, such as its start marker; these are
// skipped, but every record must be freed.
void Intercept(XPointer closure, XRecordInterceptData* recorded) {
    if (recorded->category == XRecordFromClient && recorded->data_len > 0)
        reinterpret_cast<X11KeymapWitness*>(closure)->Recorded(static_cast<std::uint32_t>(recorded->id_base),
                                                               recorded->data);
    XRecordFreeData(recorded);
}

} // namespace

X11KeymapWitness::X11KeymapWitness(std::uint32_t ownClient) : ownClient_(ownClient) {
    control_ = XOpenDisplay(nullptr);
    data_ = XOpenDisplay(nullptr);
    int major = 0, minor = 0, event = 0, error = 0;
    if (!control_ || !data_ || !XRecordQueryVersion(control_, &major, &minor)) {
        LogWarning("keys", "no X RECORD extension: typing waits the full time for every target");
        return;
    }
    XQueryExtension(control_, "XKEYBOARD", &xkbOpcode_, &event, &error);

    // Core: ChangeKeyboardMapping and GetKeyboardMapping; XKB: GetMap and SetMap.
    XRecordRange* ranges[2] = {XRecordAllocRange(), XRecordAllocRange()};
    ranges[0]->core_requests.first = X_ChangeKeyboardMapping;
    ranges[0]->core_requests.last = X_GetKeyboardMapping;
    int count = 1;
    if (xkbOpcode_ > 0) {
        ranges[1]->ext_requests.ext_major = {static_cast<unsigned char>(xkbOpcode_),
                                             static_cast<unsigned char>(xkbOpcode_)};
        ranges[1]->ext_requests.ext_minor = {X_kbGetMap, X_kbSetMap};
        count = 2;
    }
    XRecordClientSpec everyone = XRecordAllClients;
    context_ = XRecordCreateContext(control_, 0, &everyone, 1, ranges, count);
    XFree(ranges[0]);
    XFree(ranges[1]);
    // The server must have created the context before data_, a separate connection, names it.
    XSync(control_, False);
    if (context_ && !XRecordEnableContextAsync(data_, context_, &Intercept, reinterpret_cast<XPointer>(this))) {
        XRecordFreeContext(control_, context_);
        context_ = 0;
    }
}

X11KeymapWitness::~X11KeymapWitness() {
    if (context_) {
        // Disabled through control_, since data_ is taken up by the stream; the remaining records
        // are then processed while the members still exist.
        XRecordDisableContext(control_, context_);
        XSync(control_, False);
        XRecordProcessReplies(data_);
        XRecordFreeContext(control_, context_);
    }
    if (data_) XCloseDisplay(data_);
    if (control_) XCloseDisplay(control_);
}

void X11KeymapWitness::Poll() {
    if (context_) XRecordProcessReplies(data_);
}

void X11KeymapWitness::Recorded(std::uint32_t client, const unsigned char* request) {
    const bool xkb = xkbOpcode_ > 0 && request[0] == xkbOpcode_;
    const bool change = request[0] == X_ChangeKeyboardMapping || (xkb && request[1] == X_kbSetMap);
    if (change) {
        ++tallies_[client].changes;
        if (client == ownClient_) {
            ++ownChanges_;
            // Earlier fetches returned the keymap before this change, so each client has to fetch
            // again to count.
            fetchedSinceOwnChange_.clear();
        }
    } else {
        // The ranges admit only core requests 100 and 101 and their XKB counterparts, so whatever
        // is not a change is a fetch.
        ++tallies_[client].fetches;
        if (ownChanges_ > 0) fetchedSinceOwnChange_.insert(client);
    }
}

} // namespace scribo::platform::x11
