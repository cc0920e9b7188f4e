#pragma once

#include <cstdint>
#include <map>
#include <set>

struct _XDisplay;

namespace scribo::platform::x11 {

// Sees, through the X RECORD extension, every keymap change and every keymap fetch that the
// clients of the display send to the server, in the order the server handles them. A fetch that
// comes after our change is proof that the fetching client holds the new keymap. Clients are
// named by the base of their resource ids, which is their windows' ids without the low bits.
class X11KeymapWitness {
public:
    struct Tally {
        std::uint64_t changes = 0;
        std::uint64_t fetches = 0;
    };

    // ownClient: the resource base of the connection whose changes count as ours. Opens two
    // connections of its own to $DISPLAY; Available() is false when the server lacks RECORD.
    explicit X11KeymapWitness(std::uint32_t ownClient);
    ~X11KeymapWitness();
    X11KeymapWitness(const X11KeymapWitness&) = delete;
    X11KeymapWitness& operator=(const X11KeymapWitness&) = delete;

    bool Available() const { return context_ != 0; }
    std::uint32_t OwnClient() const { return ownClient_; }

    // Takes in what the server has recorded so far; never waits.
    void Poll();

    // How many keymap changes of our own client were seen.
    std::uint64_t OwnChanges() const { return ownChanges_; }
    // The client fetched a keymap after our latest change that was seen.
    bool FetchedSinceOwnChange(std::uint32_t client) const { return fetchedSinceOwnChange_.contains(client); }
    // Changes and fetches of every client seen so far, for measurements.
    const std::map<std::uint32_t, Tally>& Tallies() const { return tallies_; }

    // One recorded request of client: its first bytes (major, minor opcode). Called while Poll runs.
    void Recorded(std::uint32_t client, const unsigned char* request);

private:
    std::uint32_t ownClient_;
    _XDisplay* control_ = nullptr;
    _XDisplay* data_ = nullptr;
    unsigned long context_ = 0;
    int xkbOpcode_ = -1;
    std::uint64_t ownChanges_ = 0;
    std::set<std::uint32_t> fetchedSinceOwnChange_;
    std::map<std::uint32_t, Tally> tallies_;
};

} // namespace scribo::platform::x11
