/*
 * Runs a simulated tablet as a single-threaded poll loop over a listening socket, its clients and
 * standard input. Commands turn ink samples, key names or spots into pen reports at the back of
 * one queue; PlayDue takes them from the front at the report rate, and SendReport encodes each
 * with the buttons held at that moment for all clients. Client requests are answered in between
 * from the same plug state and firmware. Listen must succeed before Run. Whoever fills an empty
 * queue must also set nextDue_, or the reports would be timed from an old moment.
 */
#include "tools/tabletsim/TabletSimulator.h"

#include "recog/SampleLayout.h"
#include "pad/PenState.h"
#include "platform/ProgramFolder.h"
#include "platform/UserFolders.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <poll.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace scribo::tabletsim {

using platform::virtualhid::Message;
using platform::virtualhid::MessageType;

namespace {
// Pen-away reports put before the first contact when the queue is empty, and after a hold or tap.
// At 100 reports per second they last 50 ms.
constexpr int kApproachReports = 5;
// Length of each side of the writing area in layout units; RawOf scales it onto the raw rectangle
// in options_.area.
constexpr int kAreaUnits = 1024;
// A tap on a key lasts a few reports, as a quick touch of the pen does.
constexpr int kTapReports = 3;

void Say(const std::string& line) {
    std::cout << line << std::endl; // flushed: the other end waits for these lines
}

// The memory keeps each value's low sixteen bits.
std::optional<firmware6370::Area> StoredArea(const std::optional<std::array<int, 4>>& box) {
    if (!box) return std::nullopt;
    // The cast wraps instead of clamping: 65535 becomes -1 and 40000 becomes -25536.
    auto v = [&](std::size_t i) { return static_cast<std::int16_t>((*box)[i]); };
    return firmware6370::Area{v(0), v(1), v(2), v(3)};
}

} // namespace

TabletSimulator::TabletSimulator(SimulatorOptions options, std::vector<InkSample> ink)
    : options_(std::move(options)), ink_(std::move(ink)) {}

TabletSimulator::~TabletSimulator() {
    for (int fd : clients_) ::close(fd);
    if (listenFd_ >= 0) {
        ::close(listenFd_);
        ::unlink(options_.socketPath.c_str());
    }
}

bool TabletSimulator::Listen(std::string& error) {
    const std::filesystem::path path(options_.socketPath);
    if (!platform::EnsurePrivateFolder(path.parent_path().string(), &error)) return false;
    sockaddr_un addr{};
    // Equal length is refused too, because the copy below needs one more byte for the closing
    // zero.
    if (options_.socketPath.size() >= sizeof addr.sun_path) {
        error = "socket path too long: " + options_.socketPath;
        return false;
    }
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, options_.socketPath.c_str(), options_.socketPath.size() + 1);
    // A socket left by an earlier run is in the way; anything else at that path is not ours to remove.
    struct stat st {};
    // lstat looks at the entry itself, so a symbolic link that points to a socket is left alone.
    if (::lstat(addr.sun_path, &st) == 0 && S_ISSOCK(st.st_mode)) ::unlink(addr.sun_path);
    // SEQPACKET keeps message boundaries, so one receive gets one message and no length framing is
    // needed.
    listenFd_ = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listenFd_, 4) != 0) {
        error = "cannot listen on " + options_.socketPath + ": " + std::strerror(errno);
        return false;
    }
    ::chmod(addr.sun_path, 0600);
    return true;
}

int TabletSimulator::Run() {
    Say("listening " + options_.socketPath);
    if (options_.plugAtStart) Plug();
    bool inputOpen = true;
    for (;;) {
        // Rebuilt on each turn because clients come and go. Once input has ended its entry is -1,
        // which poll ignores; otherwise the closed input would wake the loop without pause.
        std::vector<pollfd> fds{{listenFd_, POLLIN, 0}, {inputOpen ? 0 : -1, POLLIN, 0}};
        for (int fd : clients_) fds.push_back({fd, POLLIN, 0});
        const int ready = ::poll(fds.data(), fds.size(), PollTimeoutMs());
        if (ready < 0 && errno != EINTR) return 1;
        // Runs after every wake, before the timeout or signal case is skipped, so that due reports
        // go out even when no descriptor has anything to read.
        PlayDue();
        if (ready <= 0) continue;
        if (fds[0].revents & POLLIN) Accept();
        if (fds[1].revents & (POLLIN | POLLHUP)) {
            // Read by hand: a buffered stream could hold lines that poll no longer announces.
            char buffer[512];
            const ssize_t n = ::read(0, buffer, sizeof buffer);
            if (n <= 0) {
                // End of input stops the program unless stayAfterInputEnds is set; then the
                // clients and the queue go on being served.
                if (!options_.stayAfterInputEnds) return 0;
                inputOpen = false;
            }
            input_.append(buffer, static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
            // One read may bring several commands or only part of one. Complete lines are run in
            // order, and the rest waits in input_ for the next read.
            for (auto eol = input_.find('\n'); eol != std::string::npos; eol = input_.find('\n')) {
                const std::string line = input_.substr(0, eol);
                input_.erase(0, eol + 1);
                if (!Command(line)) return 0;
            }
        }
        // Walks the polled list, not clients_, so erasing a client does not disturb the loop. A
        // client accepted in this turn is not in fds yet and is first served in the next one.
        for (std::size_t i = 2; i < fds.size(); ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)) || Serve(fds[i].fd)) continue;
            ::close(fds[i].fd);
            std::erase(clients_, fds[i].fd);
            Say("client gone");
        }
    }
}

void TabletSimulator::Accept() {
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return;
    if (!platform::virtualhid::PeerIsSameUser(fd)) {
        ::close(fd);
        Say("client refused: another user");
        return;
    }
    clients_.push_back(fd);
    Say("client connected");
    // Plug has announced the tablet only to the clients of that time, so a later one gets its own
    // Arrival here. The payload is vendor then product id, low byte first: vendor 0x08F2 goes out
    // as F2 08.
    if (plugged_) {
        const auto& m = options_.model;
        platform::virtualhid::SendMessage(
            fd, {MessageType::Arrival,
                 serial_,
                 0,
                 {static_cast<std::uint8_t>(m.VendorId), static_cast<std::uint8_t>(m.VendorId >> 8),
                  static_cast<std::uint8_t>(m.ProductId), static_cast<std::uint8_t>(m.ProductId >> 8)}});
    }
}

bool TabletSimulator::Serve(int fd) {
    bool closed = false;
    auto request = platform::virtualhid::ReceiveMessage(fd, closed);
    if (closed) return false;
    // A receive that yields no request without closing the connection gets no reply, and the
    // client stays.
    if (request) platform::virtualhid::SendMessage(fd, Answer(*request));
    return true;
}

Message TabletSimulator::Answer(const Message& request) {
    // The first payload byte tells the outcome: 0 alone means refused, 1 is followed by the data.
    // The request's sequence number is copied so that the client can match the reply to it.
    Message reply{MessageType::Reply, request.device, request.sequence, {0}};
    if (auto payload = AnswerPayload(request)) {
        reply.payload = {1};
        reply.payload.insert(reply.payload.end(), payload->begin(), payload->end());
    }
    return reply;
}

std::optional<std::vector<std::uint8_t>> TabletSimulator::AnswerPayload(const Message& request) {
    // serial_ changes with each plugging, so a request meant for an earlier arrival is refused.
    // Past this check p[0] exists.
    if (!plugged_ || request.device != serial_ || request.payload.empty()) return std::nullopt;
    const auto& p = request.payload;
    if (request.type == MessageType::GetString) {
        std::string text;
        switch (p[0]) {
        case 1: text = "Scribo"; break;
        case 2: text = "Tablet Simulator"; break;
        case kReadyStringIndex: text = Ready() ? std::string(kReadyText) : "LED OFF"; break;
        default: return std::nullopt;
        }
        return std::vector<std::uint8_t>(text.begin(), text.end());
    }
    // Only the scrambling model speaks the feature protocol.
    if (!firmware_) return std::nullopt;
    if (request.type == MessageType::SetFeature) {
        const auto taken = firmware_->SetFeature(p);
        if (taken == Firmware6370Emulator::Request::Refused) return std::nullopt;
        if (taken == Firmware6370Emulator::Request::Seed) Say("seeded");
        // Empty but present: Answer turns it into a lone 1, success without data, where nullopt
        // would become a refusal.
        return std::vector<std::uint8_t>{};
    }
    if (request.type != MessageType::GetFeature) return std::nullopt;
    // GetFeature receives the request bytes in this copy, and what it leaves there is the reply.
    std::vector<std::uint8_t> answer = p;
    if (!firmware_->GetFeature(answer)) return std::nullopt;
    return answer;
}

bool TabletSimulator::Ready() const {
    if (options_.ledNever) return false;
    // Counted from the last Plug, so each replugging starts the delay again. A delay of 0 is ready
    // at once.
    return Clock::now() - pluggedAt_ >= std::chrono::milliseconds(options_.ledDelayMs);
}

void TabletSimulator::Plug() {
    if (plugged_) return;
    plugged_ = true;
    // The first tablet gets serial 1. A new number per plugging keeps clients from taking it for
    // the one that was removed.
    ++serial_;
    pluggedAt_ = Clock::now();
    buttons_ = 0;
    const auto& m = options_.model;
    // A tablet wakes up unseeded.
    firmware_.reset();
    if (m.Scrambled) firmware_.emplace(StoredArea(options_.storedArea));
    Broadcast({MessageType::Arrival,
               serial_,
               0,
               {static_cast<std::uint8_t>(m.VendorId), static_cast<std::uint8_t>(m.VendorId >> 8),
                static_cast<std::uint8_t>(m.ProductId), static_cast<std::uint8_t>(m.ProductId >> 8)}});
    Say("plugged " + std::string(m.Name));
}

void TabletSimulator::Unplug() {
    if (!plugged_) return;
    plugged_ = false;
    // Reports not yet sent are dropped, so no "played" line follows for them, and poll no longer
    // has a deadline.
    queue_.clear();
    Broadcast({MessageType::Removal, serial_, 0, {}});
    Say("unplugged");
}

void TabletSimulator::Broadcast(const Message& message) {
    for (int fd : clients_) platform::virtualhid::SendMessage(fd, message);
}

// Appends one sample to the queue, with the approach only if nothing is queued, so that samples
// queued together follow each other at the pace PaceByHand gives. It leaves nextDue_ alone;
// Command sets it first, while the queue is still empty.
void TabletSimulator::Enqueue(const InkSample& sample) {
    const auto [left, top, right, bottom] = options_.area;
    auto raw = [&](InkPoint p) {
        const int x = std::clamp(p.X, 0, options_.inkBox), y = std::clamp(p.Y, 0, options_.inkBox);
        // Scales the ink box onto the raw area with integer division. With the defaults (500, 500)
        // becomes x = 159 + 500 * 1197 / 1000 = 757 and y = 383 + 500 * 933 / 1000 = 849.
        return Report{left + x * (right - left) / options_.inkBox, top + y * (bottom - top) / options_.inkBox};
    };
    if (queue_.empty()) queue_.insert(queue_.end(), kApproachReports, Report{});
    std::vector<PlacedStroke> strokes;
    for (const InkStroke& stroke : sample.Strokes)
        if (!stroke.empty()) strokes.push_back({0, stroke});
    const HandPace pace{options_.reportsPerSecond, options_.inkUnitsPerSecond, options_.minStrokeMs,
                        options_.strokeGapMs, options_.characterGapMs};
    // The point (0, 0) stands for pen away and must skip the scaling: raw would turn it into (159,
    // 383), a touch in the area's corner.
    for (InkPoint p : PaceByHand(strokes, pace)) queue_.push_back(p == InkPoint{} ? Report{} : raw(p));
}

namespace {
// The UTF-8 character that starts at byte i of text (a lone byte when it is no lead byte).
std::string CharacterAt(const std::string& text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length: 0xE4 starts three bytes. substr stops at the end of the text
    // if the character is cut short.
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return text.substr(i, length);
}
} // namespace

// The samples of text's characters, in order, up to the first character without one; that one is
// named to the user (false), so a typo or a missing sample is seen at once.
bool TabletSimulator::SamplesOf(const std::string& text, std::vector<const InkSample*>& samples) {
    for (std::size_t i = 0; i < text.size();) {
        // The first sample in file order whose label matches at byte i is taken, and a label may
        // span several characters. Labels must not be empty: an empty one would match anywhere and
        // i would never advance.
        const auto it = std::find_if(ink_.begin(), ink_.end(),
                                     [&](const InkSample& s) { return text.compare(i, s.Label.size(), s.Label) == 0; });
        if (it == ink_.end()) {
            Say("error: no sample of " + CharacterAt(text, i) + " (byte " + std::to_string(i) + ")");
            return false;
        }
        // The pointers lead into ink_ and hold as long as that vector is not changed.
        samples.push_back(&*it);
        i += it->Label.size();
    }
    return true;
}

// "line TEXT": the characters side by side in one row across the writing area, in one go, the
// way a user writes a short word before pausing.
void TabletSimulator::WriteLine(const std::string& text) {
    std::vector<const InkSample*> samples;
    // Unlike "write", one character without a sample cancels the whole line.
    if (!SamplesOf(text, samples) || samples.empty()) return;
    // One character gets a cell of 300, placed 362 units down; four get 1024 / 4 = 256 each,
    // placed 384 down, so the row sits in the middle of the height.
    const int cell = std::min(300, kAreaUnits / static_cast<int>(samples.size()));
    const auto strokes = LayOutSideBySide(samples, cell, 6, {0, (kAreaUnits - cell) / 2}, kAreaUnits);
    if (queue_.empty()) {
        nextDue_ = Clock::now();
        queue_.insert(queue_.end(), kApproachReports, Report{});
    }
    played_ = 0;
    const HandPace pace{options_.reportsPerSecond, options_.lineUnitsPerSecond, options_.minStrokeMs,
                        options_.strokeGapMs, options_.lineCharacterGapMs};
    for (InkPoint p : PaceByHand(strokes, pace)) queue_.push_back(p == InkPoint{} ? Report{} : RawOf({p.X, p.Y}));
    // The pause after the line, as long as after a character written alone.
    const auto rest =
        static_cast<long>(options_.characterGapMs - options_.lineCharacterGapMs) * options_.reportsPerSecond / 1000;
    // With the defaults 700 - 250 = 450 ms make 45 reports. The max is needed when the line gap is
    // the longer one: a negative rest cast to size_t would be a huge count.
    queue_.insert(queue_.end(), static_cast<std::size_t>(std::max(0L, rest)), Report{});
}

TabletSimulator::Report TabletSimulator::RawOf(KeyLayout::Spot spot) const {
    const auto [left, top, right, bottom] = options_.area;
    return Report{left + spot.X * (right - left) / kAreaUnits, top + spot.Y * (bottom - top) / kAreaUnits};
}

// On an empty queue a tap of 3 reports plays 5 + 3 + 5 = 13. On a filled one it joins the end
// without an approach, and played_ starts again from this command.
void TabletSimulator::EnqueueHold(KeyLayout::Spot spot, int reports) {
    if (queue_.empty()) {
        nextDue_ = Clock::now();
        queue_.insert(queue_.end(), kApproachReports, Report{});
    }
    played_ = 0;
    queue_.insert(queue_.end(), static_cast<std::size_t>(reports), RawOf(spot));
    queue_.insert(queue_.end(), kApproachReports, Report{});
}

const KeyLayout* TabletSimulator::Layout() {
    // Read on first use, so a run without hold or tap needs no layout file. A failed read is not
    // remembered: the next command tries again.
    if (!layout_) {
        const std::string path =
            options_.keysPath.empty() ? platform::ProgramFolder() + "Setting.dat" : options_.keysPath;
        std::string error;
        layout_ = KeyLayout::Read(path, options_.layout, error);
        if (!layout_) Say("error: " + error);
    }
    return layout_ ? &*layout_ : nullptr;
}

// "hold X Y N" in writing-area units, or "hold lower-left N" / "hold upper-right N" for the
// positioning dots of the layout.
void TabletSimulator::Hold(const std::string& arg) {
    std::istringstream in(arg);
    std::string first;
    in >> first;
    std::optional<KeyLayout::Spot> spot;
    // A leading digit selects the numeric form; other words are looked up as dots. "512 512 50"
    // rests the pen at raw (757, 849) for 50 reports, half a second at the default rate.
    if (!first.empty() && std::isdigit(static_cast<unsigned char>(first[0]))) {
        KeyLayout::Spot s{std::atoi(first.c_str()), 0};
        if (in >> s.Y) spot = s;
    } else if (const KeyLayout* layout = Layout()) {
        spot = layout->Dot(first);
        if (!spot) Say("error: no dot " + first + " (lower-left, upper-right)");
    }
    int reports = 0;
    if (!spot || !(in >> reports) || reports <= 0) {
        // Without a spot from a dot name the reason has already been printed, so the usage line is
        // kept for a bad or missing count.
        if (spot) Say("error: usage: hold X Y N | hold lower-left|upper-right N");
        return;
    }
    EnqueueHold(*spot, reports);
}

void TabletSimulator::Tap(const std::string& name) {
    const KeyLayout* layout = Layout();
    if (!layout) return;
    if (const auto spot = layout->Key(name)) {
        EnqueueHold(*spot, kTapReports);
        return;
    }
    std::string known;
    for (const std::string& n : layout->KeyNames()) known += " " + n;
    Say("error: no key " + name + " in layout " + options_.layout + ":" + known);
}

int TabletSimulator::PollTimeoutMs() const {
    if (queue_.empty()) return -1;
    // Rounded up: cutting 0.4 ms down to 0 would make poll return at once, over and over, until
    // the report is due. An overdue report gives a negative wait, which becomes 0, since poll
    // takes negative values as endless.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(nextDue_ - Clock::now()).count();
    return static_cast<int>(std::max<long long>(wait, 0));
}

void TabletSimulator::PlayDue() {
    // The default rate gives 10000 microseconds; the max keeps a rate of 0 from dividing by zero.
    const auto period = std::chrono::microseconds(1000000 / std::max(options_.reportsPerSecond, 1));
    while (!queue_.empty() && Clock::now() >= nextDue_) {
        SendReport(queue_.front());
        queue_.pop_front();
        ++played_;
        // Advances from the planned time, not from now, so late wakes do not add up. After a delay
        // of 35 ms the loop sends the overdue reports in one go and the average rate holds.
        nextDue_ += period;
        if (queue_.empty()) Say("played " + std::to_string(played_));
    }
}

void TabletSimulator::SendReport(const Report& r) {
    const auto& m = options_.model;
    std::vector<std::uint8_t> data;
    if (firmware_) {
        const auto bytes = firmware_->InputReport({r.x, r.y, buttons_});
        data.assign(bytes.begin(), bytes.end());
    } else {
        // The plain model: the same coordinates, and the tablet keys alone in byte 4.
        data.assign(m.ReportDataSize, 0);
        // Low byte first: x = 757, or 0x02F5, is sent as F5 02. The model's ReportDataSize must be
        // at least 5 for the bytes written here.
        data[0] = static_cast<std::uint8_t>(r.x);
        data[1] = static_cast<std::uint8_t>(r.x >> 8);
        data[2] = static_cast<std::uint8_t>(r.y);
        data[3] = static_cast<std::uint8_t>(r.y >> 8);
        data[4] = static_cast<std::uint8_t>(buttons_);
    }
    // The report id goes in front last, so the offsets above count from the data alone.
    data.insert(data.begin(), m.InputReportId);
    Broadcast({MessageType::Input, serial_, 0, std::move(data)});
}

// The key's bit in the button word: 0 delete, 1 select, 2 switch, then the auxiliary keys.
bool TabletSimulator::SetKey(const std::string& name, bool down) {
    int bit = -1;
    if (name == "delete")
        bit = 0;
    else if (name == "select")
        bit = 1;
    else if (name == "switch")
        bit = 2;
    else if (name.size() == 4 && name.starts_with("aux") && name[3] >= '0' &&
             name[3] < '0' + options_.model.AuxKeyCount)
        bit = kFirstAuxKeyBit + (name[3] - '0');
    if (bit < 0) return false;
    // Only this key's bit changes, so held keys combine: delete and select together give 3.
    buttons_ = down ? buttons_ | (1 << bit) : buttons_ & ~(1 << bit);
    return true;
}

bool TabletSimulator::Command(const std::string& line) {
    std::istringstream in(line);
    std::string verb, arg;
    in >> verb;
    // Takes the rest of the line after leading blanks, inner spaces included, so a key name or
    // text may contain them.
    std::getline(in >> std::ws, arg);
    if (verb == "quit") return false;
    if (verb == "plug") {
        Plug();
    } else if (verb == "unplug") {
        Unplug();
    } else if (!plugged_ && (verb == "play" || verb == "write" || verb == "line" || verb == "hold" || verb == "tap" ||
                             verb == "press" || verb == "release")) {
        Say("error: no tablet plugged in");
    } else if (verb == "play") {
        int n = 1;
        // A bare "play" leaves n at 1, because reading from an empty string fails before n is
        // written. A word that is no number sets it to 0, and nothing is queued.
        std::istringstream(arg) >> n;
        // Must come before Enqueue, which fills the queue and would make this test false.
        if (queue_.empty()) nextDue_ = Clock::now();
        // nextSample_ carries on from the last "play" and wraps around at the end of the samples.
        for (int i = 0; i < n && !ink_.empty(); ++i) Enqueue(ink_[nextSample_++ % ink_.size()]);
        played_ = 0;
    } else if (verb == "write") {
        if (queue_.empty()) nextDue_ = Clock::now();
        played_ = 0;
        // The characters before a missing one are written all the same.
        std::vector<const InkSample*> samples;
        SamplesOf(arg, samples);
        for (const InkSample* sample : samples) Enqueue(*sample);
    } else if (verb == "line") {
        WriteLine(arg);
    } else if (verb == "hold") {
        Hold(arg);
    } else if (verb == "tap") {
        Tap(arg);
    } else if (verb == "press" || verb == "release") {
        if (!SetKey(arg, verb == "press")) {
            Say("error: unknown key " + arg);
        } else {
            // With the pen away the change is reported at once; while writing, with the next sample.
            if (queue_.empty()) SendReport({});
            Say("ok " + verb + " " + arg);
        }
    } else if (!verb.empty()) {
        Say("error: unknown command " + verb);
    }
    return true;
}

} // namespace scribo::tabletsim
