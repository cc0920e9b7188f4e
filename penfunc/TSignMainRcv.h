#pragma once

#include "core/TBasicReceiver.h"
#include "penfunc/SignWindows.h"
#include "penfunc/TBmpSignReceiver.h"
#include "virtualkeys/TDataTrigger.h"
#include "penfunc/TSignOnReceiver.h"
#include "platform/BitmapFactory.h"
#include "platform/PictureClipboard.h"
#include "platform/Screen.h"

#include <string>
#include <string_view>

namespace scribo {

// What signature mode needs from outside; everything must outlive the receiver.
struct SignModePlatform {
    const platform::Screen& Screen;
    platform::BitmapFactory& Bitmaps;
    platform::PictureClipboard& Clipboard;
    SignWindowFactory& Windows;
    // Holds the data definition file; the program folder when empty.
    std::string Folder;
};

// Signature mode: the pen writes a signature over a frozen picture of the screen; send puts it
// on the clipboard as a picture and has it pasted, clear starts afresh, exit drops it. The three
// tablet keys stand for the three buttons: select sends, switch clears, delete exits.
class TSignMainRcv : public TBasicReceiver {
public:
    explicit TSignMainRcv(const SignModePlatform& platform);

    void Reset() override;
    void PutPoint(int X, int Y, int State) override;
    void PutCommand(int Code) override;

    // Freezes the screen and shows the windows; the mode switch calls it on entering the mode.
    void ShowSurface() { SignOnRcv_.ShowSurface(); }
    TRGBSign& Pen() { return SignOnRcv_.Pen(); }
    void LoadKeys(std::string_view Key) { Trigger_.LoadKeys(Key); }
    // The background and scale of the pictures ("Sign Param" of the pen settings); a scale of 0
    // means actual size.
    void ApplySignParams(platform::Colour backColor, int shrinkScale);

    TSignOnReceiver& SignOnRcv() { return SignOnRcv_; }
    TBmpSignReceiver& BmpRcv() { return BmpRcv_; }
    TDataTrigger& Trigger() { return Trigger_; }

private:
    void Send();

    TSignOnReceiver SignOnRcv_;
    TBmpSignReceiver BmpRcv_;
    TDataTrigger Trigger_;
};

} // namespace scribo
