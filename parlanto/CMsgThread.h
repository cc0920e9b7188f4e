#pragma once

#include "parlanto/PinyinKeyMap.h"
#include "parlanto/PlaybackEngine.h"
#include "parlanto/SoundFetcher.h"
#include "parlanto/SpeechFunctions.h"
#include "parlanto/SpeechQueue.h"
#include "parlanto/VoiceMessages.h"
#include "parlanto/VoiceSettings.h"
#include "platform/WaveOutput.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace scribo {

// What the read worker shows while it reads: the character being read and how far it got.
// Called from the worker's thread; implementations hand it on without waiting.
class ReadView {
public:
    virtual ~ReadView() = default;
    // The text to read is in the window; show it, in front.
    virtual void ShowReadWindow() = 0;
    virtual void ShowReadPosition(std::size_t from, std::size_t to, int percent) = 0;
    virtual void HideReadWindow() = 0;
    // The whole text has been read (not called when the reading was stopped).
    virtual void ReadFinished() = 0;
};

// The speech control thread: owns the sound output, switches between the output modes, pairs the
// bytes of posted text into characters and queues them for the prompt worker. It is driven only
// by the thread messages posted to it.
class CMsgThread {
public:
    struct Voice {
        int SampleRate = 11025;
        int DoubleByte = 1;
    };

    CMsgThread(SpeechFunctions& speech, platform::WaveOutput& output, const VoiceSettings& settings, Voice voice,
               const PinyinKeyMap* keyMap = nullptr, ReadView* readView = nullptr);
    ~CMsgThread();

    // Starts the thread; messages posted before it runs wait for it.
    void Start();
    // Queues a message for the thread and returns at once; dropped once the thread has ended.
    void Post(ThreadMessage message);
    // Posts VM_QUIT and waits for the thread to end (nothing when it never started).
    void Quit();

    int OutputMode() const { return outputMode_.load(); }
    // False when the thread ended at start because no sound output could be opened.
    bool HasOutput() const { return hasOutput_.load(); }
    // Called on the thread, with the reason, when no sound output could be opened; set before
    // Start. The program shows it: otherwise the panel looks ready and nothing is ever heard.
    std::function<void(const std::string& reason)> OnNoOutput;

    // The handling of one message, on the calling thread; Start's thread calls it for each
    // message it receives. Tests drive the thread through it directly.
    bool Open();
    void Handle(const ThreadMessage& message);
    void Close();
    SpeechQueue& Queue() { return queue_; }

private:
    void Run();
    void SetMode(int mode, const std::string& text);
    void StopWorker();
    void Pause();
    void Resume();
    void WaitWhilePaused();
    void SpeakByte(int byte, int speed);
    void PinyinKey(int key);
    void PromptWorker();
    void ReadWorker(std::string text);

    SpeechFunctions& speech_;
    platform::WaveOutput& output_;
    const VoiceSettings& settings_;
    Voice voice_;
    const PinyinKeyMap* keyMap_;
    ReadView* readView_;

    std::unique_ptr<PlaybackEngine> engine_;
    std::unique_ptr<SoundFetcher> fetcher_;
    SpeechQueue queue_;

    std::thread thread_;
    std::mutex messagesMutex_;
    std::condition_variable messagesChanged_;
    std::deque<ThreadMessage> messages_;
    bool ended_ = false;

    std::atomic<int> outputMode_{MODE_NONE};
    std::atomic<bool> hasOutput_{false};
    std::thread worker_;
    std::atomic<bool> stopRequest_{false};
    std::mutex pauseMutex_;
    std::condition_variable pauseChanged_;
    int pauses_ = 0;

    // Byte pairing of VM_SPEAKBYTE.
    bool expectFirst_ = true;
    char leadByte_ = 0;
    // Double-pinyin prompt state.
    int keyCount_ = 0;
    char keys_[2] = {};
};

} // namespace scribo
