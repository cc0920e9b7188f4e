#pragma once

#include "core/TBasicReceiver.h"
#include "core/TToolAction.h"
#include "ink/render/TRGBSign.h"
#include "penfunc/SignWindows.h"
#include "platform/BitmapFactory.h"
#include "platform/Screen.h"

#include <memory>

namespace scribo {

// What the user sees of signature mode: the frozen screen with the live ink, and the tool window.
class TSignOnReceiver : public TBasicReceiver {
public:
    // screen, bitmaps and windows must outlive the receiver.
    TSignOnReceiver(const platform::Screen& screen, platform::BitmapFactory& bitmaps, SignWindowFactory& windows);

    // Wipes the ink and disables send; the windows stay as they are.
    void Reset() override;
    void PutPoint(int X, int Y, int State) override;
    void PutCommand(int Code) override;

    void ShowSurface();
    void HideSurface();

    // The signature pen, configured from the pen settings.
    TRGBSign& Pen() { return Pen_; }
    SignSurface& Surface() { return *Surface_; }
    SignToolWindow& ToolWindow() { return *ToolWindow_; }

private:
    std::unique_ptr<SignSurface> Surface_;
    std::unique_ptr<SignToolWindow> ToolWindow_;
    TRGBSign Pen_;
    TToolAction ToolAction_;
};

} // namespace scribo
