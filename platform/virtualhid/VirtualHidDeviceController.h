#pragma once

#include "platform/HidDeviceController.h"
#include "platform/Timer.h"
#include "platform/virtualhid/VirtualHidProtocol.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <set>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace scribo::platform::virtualhid {

// The HID component played by the tablet simulator over a Unix socket: the simulator's plug-ins
// and removals become device changes, its reports input reports, and feature and string calls
// are answered by it. Waits quietly for the simulator when its socket is not there yet, and
// treats a lost connection as an unplug.
class VirtualHidDeviceController : public HidDeviceController {
public:
    VirtualHidDeviceController(EventLoop& loop, std::string socketPath);
    ~VirtualHidDeviceController() override;

    void SetOnDeviceChange(DeviceChangeHandler handler) override;
    void SetOnUnplug(UnplugHandler handler) override { onUnplug_ = std::move(handler); }
    void SetOnData(DataHandler handler) override { onData_ = std::move(handler); }
    void Enumerate(const EnumerateCallback& callback) override;
    bool CheckOut(HidDevice& device) override;
    void CheckIn(HidDevice& device) override;

    // A request to the simulator and its answer (ok flag first); nothing when it did not answer.
    std::optional<std::vector<std::uint8_t>> Request(MessageType type, std::uint32_t device,
                                                     std::vector<std::uint8_t> payload);

private:
    class Device;

    void ReaderLoop();
    int Connect();
    // Until the socket's folder changes (true), the controller stops or timeoutMs pass (-1: no
    // limit).
    bool WaitForSocket(int timeoutMs);
    void ReadUntilClosed(int fd);
    void Handle(const Message& message); // on the user-interface thread
    void RemoveDevice(std::uint32_t id);
    void RemoveAll();
    void PostToUi(std::function<void(VirtualHidDeviceController&)> task);

    EventLoop& loop_;
    const std::string socketPath_;

    // User-interface thread only.
    std::map<std::uint32_t, std::unique_ptr<Device>> devices_;
    DeviceChangeHandler onChange_;
    UnplugHandler onUnplug_;
    DataHandler onData_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    // Shared with the reader thread.
    std::mutex mutex_;
    std::condition_variable changed_;
    int fd_ = -1;
    bool stopping_ = false;
    std::uint32_t nextSequence_ = 0;
    std::chrono::steady_clock::time_point lastRefusalTold_{}; // reader thread only
    int folderWatch_ = -1;                                    // reader thread only: inotify
    bool folderWatched_ = false;                              // reader thread only
    const int wake_;                                          // readable once the controller stops
    std::set<std::uint32_t> awaited_;                         // sequences of the requests waiting for their reply
    std::map<std::uint32_t, Message> replies_;
    std::thread reader_;
};

} // namespace scribo::platform::virtualhid
