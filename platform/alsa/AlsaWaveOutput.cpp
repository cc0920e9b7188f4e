/*
 * Plays one sound at a time through a writer thread that runs from Open to Close. Play only
 * replaces the shared sound under mutex_ and wakes the writer, which drops the device's queue and
 * feeds the new bytes in small chunks. The same thread works out when the head has been heard and
 * wakes WaitHeadDone. A frame is one byte here, so positions, lengths and frame counts mix freely.
 */
#include "platform/alsa/AlsaWaveOutput.h"

#include "platform/alsa/AlsaErrorLog.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <chrono>

namespace scribo::platform {

namespace {

// What the device may hold ahead of the sound: small, since a new sound drops it.
constexpr unsigned kLatencyMicroseconds = 80000;

} // namespace

bool AlsaWaveOutput::Open(int sampleRate, std::string* error) {
    // A second Open keeps the running stream and its first sample rate.
    if (pcm_ != nullptr) return true;
    alsa::RouteAlsaErrorsToLog(); // the caller says what a missing device means, once
    int rc = snd_pcm_open(&pcm_, device_.c_str(), SND_PCM_STREAM_PLAYBACK, 0);
    if (rc >= 0)
        rc = snd_pcm_set_params(pcm_, SND_PCM_FORMAT_U8, SND_PCM_ACCESS_RW_INTERLEAVED, 1,
                                static_cast<unsigned>(sampleRate), 1, kLatencyMicroseconds);
    if (rc < 0) {
        if (error) *error = device_ + ": " + snd_strerror(rc);
        // The handle exists when the open worked but the parameters were refused.
        if (pcm_ != nullptr) snd_pcm_close(pcm_);
        pcm_ = nullptr;
        snd_config_update_free_global();
        return false;
    }
    sampleRate_ = sampleRate;
    sound_.reserve(static_cast<std::size_t>(2 * sampleRate));
    closing_ = false;
    writer_ = std::thread([this] { WriterLoop(); });
    return true;
}

void AlsaWaveOutput::Close() {
    if (pcm_ == nullptr) return;
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
        // Lets go whoever waits for the head, also if Open clears closing_ before the waiter
        // wakes.
        headDone_ = true;
    }
    changed_.notify_all();
    // The writer must be gone before the device is drained and closed, since it uses pcm_ without
    // the lock.
    writer_.join();
    snd_pcm_drain(pcm_);
    snd_pcm_close(pcm_);
    pcm_ = nullptr;
    snd_config_update_free_global();
}

void AlsaWaveOutput::Play(const std::uint8_t* data, std::size_t headLength, std::size_t length) {
    {
        std::lock_guard lock(mutex_);
        sound_.assign(data, data + length);
        position_ = 0;
        // A head longer than the sound could never be played to its end, and WaitHeadDone would
        // hang.
        head_ = std::min(headLength, length);
        headDone_ = false;
        reset_ = true;
        // Tells the writer, back from an unlocked write, that its chunk belonged to an older
        // sound.
        ++generation_;
        started_ = std::chrono::steady_clock::now();
    }
    changed_.notify_all();
}

void AlsaWaveOutput::WaitHeadDone() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return headDone_ || closing_; });
}

std::size_t AlsaWaveOutput::FramesDue() const {
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started_);
    // At 8000 Hz, 50 ms give 50000 * 8000 / 1000000 = 400 frames.
    return static_cast<std::size_t>(elapsed.count() * sampleRate_ / 1000000);
}

std::size_t AlsaWaveOutput::PlayedFrames() {
    snd_pcm_sframes_t delay = 0;
    if (snd_pcm_delay(pcm_, &delay) < 0 || delay < 0) delay = 0;
    const std::size_t written =
        position_ > static_cast<std::size_t>(delay) ? position_ - static_cast<std::size_t>(delay) : 0;
    // With 800 frames written and a delay of 300, 500 have left the queue; if only 400 are due by
    // the clock, 400 count.
    return std::min(written, FramesDue());
}

void AlsaWaveOutput::WriterLoop() {
    // About 10 ms of sound, 80 bytes at 8000 Hz, but at least 64.
    std::vector<std::uint8_t> chunk(static_cast<std::size_t>(std::max(sampleRate_ / 100, 64)));
    std::unique_lock lock(mutex_);
    for (;;) {
        // An unfinished head keeps the loop turning after the last byte is written, because its
        // end is found by polling.
        changed_.wait(lock, [this] { return closing_ || reset_ || position_ < sound_.size() || !headDone_; });
        if (closing_) return;
        if (reset_) {
            // The sound still playing, its tail included, gives way to the new one.
            reset_ = false;
            // Device calls run unlocked so that Play need not wait for them. A Play arriving
            // meanwhile sets reset_ again, and the next round handles it.
            lock.unlock();
            snd_pcm_drop(pcm_);
            snd_pcm_prepare(pcm_);
            lock.lock();
            continue;
        }
        // At 8000 Hz this is 640 frames, or 80 ms.
        const std::size_t ahead = static_cast<std::size_t>(sampleRate_) * kLatencyMicroseconds / 1000000;
        if (position_ < sound_.size() && position_ < FramesDue() + ahead) {
            const std::size_t n = std::min(chunk.size(), sound_.size() - position_);
            // Copied out because Play may replace sound_ during the unlocked write.
            std::copy_n(sound_.begin() + static_cast<std::ptrdiff_t>(position_), n, chunk.begin());
            const unsigned generation = generation_;
            lock.unlock();
            snd_pcm_sframes_t written = snd_pcm_writei(pcm_, chunk.data(), n);
            // After a successful recovery 0 bytes count as written and the chunk is tried again.
            // If recovery fails the chunk counts as played, so the position still advances and the
            // head can end.
            if (written < 0)
                written =
                    snd_pcm_recover(pcm_, static_cast<int>(written), 1) < 0 ? static_cast<snd_pcm_sframes_t>(n) : 0;
            lock.lock();
            // Position_ already belongs to the new sound, so the old chunk must not advance it.
            if (generation != generation_ || reset_) continue;
            position_ += static_cast<std::size_t>(written);
        } else {
            // Everything is written, or the device is as far ahead as it may be: the head ends
            // while the device plays out its queue.
            lock.unlock();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            lock.lock();
            if (reset_) continue;
        }
        if (!headDone_ && PlayedFrames() >= head_) {
            headDone_ = true;
            changed_.notify_all();
        }
    }
}

} // namespace scribo::platform
