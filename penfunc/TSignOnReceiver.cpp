/*
 * Draws the live signature and joins the two windows to the command chain. Commands from the
 * surface enter PutCommand directly, those from the tool window through ToolAction_; focus
 * requests end here and the rest go to the parent.
 */
#include "penfunc/TSignOnReceiver.h"

#include "core/CommandCodes.h"

namespace scribo {

TSignOnReceiver::TSignOnReceiver(const platform::Screen& screen, platform::BitmapFactory& bitmaps,
                                 SignWindowFactory& windows)
    : Surface_(windows.CreateSurface()), ToolWindow_(windows.CreateToolWindow()), Pen_(screen, bitmaps) {
    Surface_->OnCommand = [this](int code) { PutCommand(code); };
    Pen_.SetRainBow(true);
    BindToParent(ToolAction_, *this);
    ToolWindow_->OnCommand = [this](int code) { ToolAction_.RaiseCommand(code); };
    ToolWindow_->MoveTo(screen.ScreenSize().Width - ToolWindow_->Width(), 0);
}

void TSignOnReceiver::Reset() {
    Pen_.PenUp();
    Surface_->PaintBackground();
    ToolWindow_->SetSendEnabled(false);
}

void TSignOnReceiver::PutPoint(int X, int Y, int) {
    // The first ink point enables send; a pen-up does not.
    if (!ToolWindow_->SendEnabled() && (X != 0 || Y != 0)) ToolWindow_->SetSendEnabled(true);
    Pen_.DrawPoint(X, Y);
}

void TSignOnReceiver::PutCommand(int Code) {
    if (Code == cmSignFocus) {
        ToolWindow_->BringToFront();
        return;
    }
    RaiseCommand(Code);
}

void TSignOnReceiver::ShowSurface() {
    // The capture comes before Show, or the surface would appear in its own picture.
    Surface_->CaptureScreen();
    Surface_->Show();
    Surface_->PaintBackground();
    Pen_.SetTargetCanvas(&Surface_->InkCanvas());
    ToolWindow_->Show();
}

void TSignOnReceiver::HideSurface() {
    // Hiding may destroy the ink canvas, as TSignOnForm does, so the pen drops it first.
    Pen_.SetTargetCanvas(nullptr);
    Surface_->Hide();
    ToolWindow_->Hide();
}

} // namespace scribo
