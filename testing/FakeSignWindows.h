/*
 * Stands in for the windows and the clipboard of signature mode. The factory owns one log, and
 * each window it creates appends to it, so a test sees the order of actions across both windows.
 * The factory must therefore outlive its windows.
 */
#pragma once

#include "penfunc/SignWindows.h"
#include "platform/PictureClipboard.h"
#include "platform/qt/ImageCanvas.h"

#include <QImage>

#include <memory>
#include <string>
#include <vector>

namespace scribo::testing {

// The windows of signature mode, as a log of what was done to them.
struct FakeSurface : SignSurface {
    explicit FakeSurface(std::vector<std::string>& log, platform::Size size) : Log(log), Canvas(size) {}
    void CaptureScreen() override { Log.push_back("capture"); }
    void Show() override { Log.push_back("show surface"); }
    void Hide() override { Log.push_back("hide surface"); }
    void PaintBackground() override { Log.push_back("paint"); }
    // Real pixels, not a log entry: ink drawn here can be inspected afterwards.
    platform::Canvas& InkCanvas() override { return Canvas; }

    std::vector<std::string>& Log;
    platform::qt::ImageCanvas Canvas;
};

struct FakeToolWindow : SignToolWindow {
    explicit FakeToolWindow(std::vector<std::string>& log) : Log(log) {}
    void Show() override { Log.push_back("show tool"); }
    void Hide() override { Log.push_back("hide tool"); }
    // Kept as state and not logged, so switching it does not disturb the expected order of
    // actions.
    void SetSendEnabled(bool on) override { Send = on; }
    bool SendEnabled() const override { return Send; }
    void BringToFront() override { Log.push_back("front"); }
    int Width() const override { return 258; }
    void MoveTo(int left, int top) override { Log.push_back("at " + std::to_string(left) + "," + std::to_string(top)); }

    std::vector<std::string>& Log;
    bool Send = true;
};

struct FakeSignWindows : SignWindowFactory {
    explicit FakeSignWindows(platform::Size size) : ScreenSize(size) {}
    std::unique_ptr<SignSurface> CreateSurface() override {
        auto surface = std::make_unique<FakeSurface>(Log, ScreenSize);
        // The caller owns the window; this pointer only observes it and dangles once the caller
        // destroys it. A second call makes it point to the newer window.
        Surface = surface.get();
        return surface;
    }
    std::unique_ptr<SignToolWindow> CreateToolWindow() override {
        auto tool = std::make_unique<FakeToolWindow>(Log);
        Tool = tool.get();
        return tool;
    }
    platform::Size ScreenSize;
    std::vector<std::string> Log;
    FakeSurface* Surface = nullptr;
    FakeToolWindow* Tool = nullptr;
};

// Keeps a copy of the last picture put on the clipboard.
struct FakePictureClipboard : platform::PictureClipboard {
    void SetPicture(const platform::Canvas& picture) override {
        // The cast throws std::bad_cast for a canvas of another kind. copy() detaches the pixels,
        // so the picture may be changed or destroyed afterwards.
        Image = dynamic_cast<const platform::qt::ImageCanvas&>(picture).Image().copy();
        ++Count;
    }
    QImage Image;
    int Count = 0;
};

} // namespace scribo::testing
