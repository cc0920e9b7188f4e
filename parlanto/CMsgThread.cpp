/*
 * Runs speech output on a control thread that takes messages from a queue and keeps at most one
 * worker thread alive, either prompting or reading. Key and character messages become items in
 * queue_, which the prompt worker turns into sound; the read worker walks through a text of its
 * own instead. Both workers start the sound prepared in the previous turn and then prepare the
 * next, so pausing and stopping take effect between sounds. The engine and fetcher exist from Open
 * to Close, and a worker must be joined before they go. The pause count and the stop flag are how
 * the control side steers a worker.
 */
#include "parlanto/CMsgThread.h"

#include "platform/Log.h"

#include <chrono>

namespace scribo {

namespace {

// Zero counts as white space on purpose: ReadWorker sets prev to 0 after a line break or a warning
// sound, so that white space following it is skipped. Line feed is missing because ReadWorker
// deals with it earlier.
bool IsWhiteSpace(int byte) { return byte == 0 || byte == 9 || byte == 13 || byte == 32; }

} // namespace

// The references are kept, not copied, so speech, output and settings must outlive this object.
// keyMap and readView may be null; without a key map no double-pinyin pair is found.
CMsgThread::CMsgThread(SpeechFunctions& speech, platform::WaveOutput& output, const VoiceSettings& settings,
                       Voice voice, const PinyinKeyMap* keyMap, ReadView* readView)
    : speech_(speech), output_(output), settings_(settings), voice_(voice), keyMap_(keyMap), readView_(readView) {}

// Quit covers a started thread, which closes on its way out. The extra Close is for callers that
// used Open and Handle directly: a worker still joinable at destruction would end the program.
CMsgThread::~CMsgThread() {
    Quit();
    Close();
}

void CMsgThread::Start() {
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
}

void CMsgThread::Post(ThreadMessage message) {
    {
        // ended_ is tested under the same lock that Run holds when it sets the flag and clears the
        // queue, so no message can slip in behind the clearing.
        std::lock_guard lock(messagesMutex_);
        if (ended_) return;
        messages_.push_back(std::move(message));
    }
    messagesChanged_.notify_one();
}

// VM_QUIT goes to the back of the queue, so messages posted earlier are handled first. If the
// thread ended by itself because Open failed, the message is dropped and join just collects it.
void CMsgThread::Quit() {
    if (!thread_.joinable()) return;
    Post({VM_QUIT, 0, 0, {}});
    thread_.join();
}

// On failure engine_ stays null, which SetMode and Close take as the sign that there is nothing to
// work with.
bool CMsgThread::Open() {
    std::string error;
    if (!output_.Open(voice_.SampleRate, &error)) {
        platform::LogError("parlanto", "no wave output device: " + error);
        if (OnNoOutput) OnNoOutput(error);
        return false;
    }
    engine_ = std::make_unique<PlaybackEngine>(output_, voice_.SampleRate);
    fetcher_ = std::make_unique<SoundFetcher>(speech_, *engine_, voice_.DoubleByte);
    hasOutput_ = true;
    return true;
}

void CMsgThread::Close() {
    if (!engine_) return;
    // The worker uses the engine and the fetcher through plain pointers, so it has to be joined
    // before either is released. The fetcher goes first because it was built on the engine.
    StopWorker();
    output_.Close();
    fetcher_.reset();
    engine_.reset();
}

void CMsgThread::Run() {
    const bool opened = Open();
    for (bool running = opened; running;) {
        ThreadMessage message;
        {
            std::unique_lock lock(messagesMutex_);
            messagesChanged_.wait(lock, [this] { return !messages_.empty(); });
            message = std::move(messages_.front());
            messages_.pop_front();
        }
        if (message.Message == VM_QUIT) break;
        // Handled after the lock is released, so Post does not block while a mode change waits for
        // a worker to end.
        Handle(message);
    }
    {
        std::lock_guard lock(messagesMutex_);
        ended_ = true;
        messages_.clear();
    }
    Close();
}

void CMsgThread::Handle(const ThreadMessage& m) {
    switch (m.Message) {
    case VM_SETMODE: SetMode(static_cast<int>(m.WParam), m.Text); break;
    case VM_PAUSE: Pause(); break;
    case VM_RESUME: Resume(); break;
    case VM_SPEAKBYTE: SpeakByte(static_cast<int>(m.WParam & 0xFF), static_cast<int>(m.LParam)); break;
    case VM_PINYINKEY:
        if (settings_.RemindMSPY) PinyinKey(static_cast<int>(m.WParam));
        break;
    case VM_IMECHAR:
    case VM_OTHERIMECHAR: {
        if (m.Message == VM_IMECHAR && !settings_.RemindAfter) break;
        std::string text;
        // Bytes are packed lowest first and end at the first zero byte: 0xA1B0 gives B0, then A1.
        // The unsigned type makes the shift bring in zeros, so the loop ends after eight bytes at
        // the latest.
        for (auto v = static_cast<std::uint64_t>(m.WParam); (v & 0xFF) != 0; v >>= 8)
            text.push_back(static_cast<char>(v & 0xFF));
        queue_.Enqueue(ITEM_CHARS, text, m.Message == VM_IMECHAR ? 0 : static_cast<int>(m.LParam));
        break;
    }
    case VM_SYMBOLS: queue_.Enqueue(ITEM_SYMBOLS, m.Text, static_cast<int>(m.LParam)); break;
    default: break;
    }
}

// A byte from 128 up is held until the next message, and whatever byte follows completes the pair:
// B0 then A1 queues one two-byte item with the speed of the second. A byte below 128 with nothing
// held, such as 0x41, is queued alone as a key.
void CMsgThread::SpeakByte(int byte, int speed) {
    if (!expectFirst_) {
        expectFirst_ = true;
        const char pair[] = {leadByte_, static_cast<char>(byte)};
        queue_.Enqueue(ITEM_CHARS, std::string_view(pair, 2), speed);
    } else if (byte >= 128) {
        leadByte_ = static_cast<char>(byte);
        expectFirst_ = false;
    } else {
        queue_.Enqueue(ITEM_KEY, std::string(1, static_cast<char>(byte)), speed);
    }
}

// keyCount_ is 0 with no key held, 1 with the first key held and 2 after a completed pair.
// Backspace after a pair returns to 1, so the second key can be typed again; Enter and Escape
// forget everything.
void CMsgThread::PinyinKey(int key) {
    if (key >= 'A' && key <= 'Z') key += 32;
    if (key == 8) {
        keyCount_ = std::max(0, keyCount_ - 1);
        return;
    }
    if (key == 13 || key == 27) {
        keyCount_ = 0;
        return;
    }
    if (keyCount_ == 2) keyCount_ = 0;
    if (keyCount_ == 0) {
        if (key >= 'b' && key <= 'z' && key != 'e') {
            keys_[0] = static_cast<char>(key);
            keyCount_ = 1;
        }
        return;
    }
    if (key == 186) key = ';'; // the semicolon key's virtual-key code
    if (!((key >= 'a' && key <= 'z') || key == ';')) {
        keyCount_ = 0;
        return;
    }
    keys_[1] = static_cast<char>(key);
    // The first key goes in the low byte, as in the key table: 'n' (0x6E) and 'i' (0x69) give
    // 0x696E.
    const auto pair =
        static_cast<std::uint16_t>(static_cast<unsigned char>(keys_[0]) | (static_cast<unsigned char>(keys_[1]) << 8));
    const auto syllable = keyMap_ ? keyMap_->Find(pair) : std::nullopt;
    if (!syllable) return; // the next key is tried as the second letter again
    keyCount_ = 2;
    char symbol[4] = {static_cast<char>(*syllable & 0xFF), static_cast<char>(*syllable >> 8), '0', 0};
    // Tone digits 0 to 4 are tried in turn, and only the first symbol for which GetSymData returns
    // nonzero is queued. If none does, nothing is said.
    for (char tone = '0'; tone <= '4'; ++tone) {
        symbol[2] = tone;
        if (speech_.GetSymData(symbol, nullptr) != 0) {
            queue_.Enqueue(ITEM_SYMBOLS, symbol, 0);
            return;
        }
    }
}

// Asking for the current mode again does nothing, even with a new text. The mode stays MODE_READ
// after a text has been read to its end, so the next reading needs a different mode in between.
void CMsgThread::SetMode(int mode, const std::string& text) {
    if (!engine_ || mode == outputMode_) return;
    if (outputMode_ != MODE_NONE) {
        StopWorker();
        outputMode_ = MODE_NONE;
        if (readView_) readView_->HideReadWindow();
    }
    if (mode == MODE_PROMPT) {
        // Messages fill the queue in whatever mode the thread is, so leftovers are dropped here
        // instead of being spoken late.
        queue_.Clear();
        engine_->ForgetPending();
        worker_ = std::thread([this] { PromptWorker(); });
    } else if (mode == MODE_READ) {
        engine_->ForgetPending();
        // The text is captured by value because the message it came from is gone once Handle
        // returns.
        worker_ = std::thread([this, text] { ReadWorker(text); });
    } else {
        return;
    }
    outputMode_ = mode;
}

void CMsgThread::StopWorker() {
    if (!worker_.joinable()) return;
    // Set before pauseMutex_ is taken, so a paused worker either sees it when it tests its
    // condition or is already waiting for the notify. It is cleared only after the join; sooner,
    // the worker could miss it.
    stopRequest_ = true;
    {
        std::lock_guard lock(pauseMutex_);
        pauses_ = 0;
    }
    pauseChanged_.notify_all();
    worker_.join();
    stopRequest_ = false;
}

// Pauses nest: two of them need two Resume calls. Only the count changes here; the worker looks at
// it before starting its next prepared sound.
void CMsgThread::Pause() {
    if (!worker_.joinable()) return;
    std::lock_guard lock(pauseMutex_);
    ++pauses_;
}

void CMsgThread::Resume() {
    if (!worker_.joinable()) return;
    {
        std::lock_guard lock(pauseMutex_);
        if (pauses_ > 0) --pauses_;
    }
    pauseChanged_.notify_all();
}

void CMsgThread::WaitWhilePaused() {
    std::unique_lock lock(pauseMutex_);
    pauseChanged_.wait(lock, [this] { return pauses_ == 0 || stopRequest_; });
}

void CMsgThread::PromptWorker() {
    int length = 0;
    int speed = 0;
    for (;;) {
        if (length != 0) WaitWhilePaused();
        engine_->StartSound(length, speed);
        length = 0;
        engine_->GlobalSpeed = settings_.RemindSpeed.load();
        if (stopRequest_) return;
        auto item = queue_.Dequeue();
        if (!item) {
            // The queue is polled, so an idle worker still notices a stop request within about one
            // sleep.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        speed = item->Speed;
        switch (item->Type) {
        case ITEM_KEY: length = fetcher_->FetchKey(static_cast<unsigned char>(item->Text[0]), speed); break;
        case ITEM_CHARS: length = fetcher_->FetchChars(item->Text, speed); break;
        case ITEM_SYMBOLS: length = fetcher_->FetchSymbols(item->Text, speed); break;
        default: break;
        }
        // When an item yields no sound, key 0 is fetched in its place if the warning setting is
        // on.
        if (length == 0 && settings_.RemindWarning) length = fetcher_->FetchKey(0, 0);
        engine_->WaitForCut();
    }
}

void CMsgThread::ReadWorker(std::string text) {
    const bool filter = settings_.ReadFilter != 0;
    int length = 0;
    std::string ch;
    // Starts as something other than white space, so that with the filter on the first blank of
    // the text is not skipped.
    int prev = 'A';
    std::size_t position = 0;
    if (readView_) readView_->ShowReadWindow();
    for (;;) {
        if (length != 0) WaitWhilePaused();
        engine_->StartSound(length, 0);
        // ch still holds the character from the previous turn, whose sound has just been started.
        if (length > 0 && ch.size() == 1 && static_cast<unsigned char>(ch[0]) < 128 && !settings_.ReadFastSym) {
            // Letters, digits and signs are read with a pause between them.
            engine_->WaitForCut();
            engine_->StartSound(-engine_->MakeSilence(150), 0);
        }
        engine_->GlobalSpeed = settings_.ReadSpeed.load();
        if (stopRequest_) return;
        // Tested after StartSound, so the last character's sound is started before the view hears
        // that reading is finished.
        if (position >= text.size()) {
            if (readView_) readView_->ReadFinished();
            return;
        }
        const auto lead = static_cast<unsigned char>(text[position]);
        // A lead byte at the very end of the text has no partner and is read as a single byte. For
        // the three bytes 41 B0 A1 the steps are 0 to 1 at 33 percent and 1 to 3 at 100 percent.
        const std::size_t size = (voice_.DoubleByte == 1 && lead >= 128 && position + 1 < text.size()) ? 2 : 1;
        ch = text.substr(position, size);
        if (readView_)
            readView_->ShowReadPosition(position, position + size,
                                        static_cast<int>((position + size) * 100 / text.size()));
        position += size;
        length = 0;
        if (ch == "\n") {
            prev = 0;
            continue;
        }
        const int first = static_cast<unsigned char>(ch[0]);
        if (filter) {
            if (IsWhiteSpace(first) && IsWhiteSpace(prev)) continue;
            prev = first;
        }
        length = size == 2 ? fetcher_->FetchChars(ch, 0) : fetcher_->FetchKey(first, 0);
        if (length == 0 && settings_.ReadWarning) {
            if (filter && prev == 0) continue;
            prev = 0;
            length = fetcher_->FetchKey(0, 0);
        }
        engine_->WaitForCut();
    }
}

} // namespace scribo
