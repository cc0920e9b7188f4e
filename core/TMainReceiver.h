#pragma once

#include "core/TModeReceiver.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace scribo {

// The mode switch: routes every pen point to the receiver of the current mode, turns the tablet's
// keys into mode changes and candidate commands, and gives each mode receiver its virtual keys.
class TMainReceiver : public TBasicReceiver {
public:
    static constexpr std::uint8_t kMouse = 0;
    static constexpr std::uint8_t kHandwriting = 1;
    static constexpr std::uint8_t kSignature = 2;

    // Takes the three mode receivers over and binds them to this switch. showSignature brings up
    // the signature surface when signature mode is entered.
    TMainReceiver(std::unique_ptr<TModeReceiver> mouse, std::unique_ptr<TModeReceiver> recog,
                  std::unique_ptr<TModeReceiver> sign, std::function<void()> showSignature);
    ~TMainReceiver() override;

    void Reset() override;
    void PutPoint(int X, int Y, int State) override;
    void PutCommand(int Code) override;

    void SetMode(std::uint8_t M);
    void LoadKeys(std::string_view FileName);

    std::uint8_t Mode() const { return Mode_; }
    std::uint8_t PreviousMode() const { return PreviousMode_; }
    std::uint8_t LayoutLetter = ' ';

    TModeReceiver& MouseReceiver() { return *MouseReceiver_; }
    TModeReceiver& RecogReceiver() { return *RecogReceiver_; }
    TModeReceiver& SignReceiver() { return *SignReceiver_; }

private:
    void ResetAll();

    std::uint8_t Mode_ = kHandwriting;
    std::uint8_t PreviousMode_ = kHandwriting;
    std::unique_ptr<TModeReceiver> MouseReceiver_;
    std::unique_ptr<TModeReceiver> RecogReceiver_;
    std::unique_ptr<TModeReceiver> SignReceiver_;
    std::function<void()> showSignature_;
};

} // namespace scribo
