#pragma once

#include "scribo/TMainDialogs.h"

#include <memory>

namespace scribo {
class TAboutForm;
class TSetForm;
class TeachWindow;
} // namespace scribo

namespace scribo::app {

// The about box, the settings dialog and the teaching window as Qt windows, each made at its first
// use and kept.
class ScriboDialogs : public TMainDialogs {
public:
    ScriboDialogs();
    ~ScriboDialogs() override;

    void ShowAboutModal() override;
    bool ShowSettingsModal(TPadIni& settings) override;
    void ShowTeachWindow(TRecog& recog) override;
    void DropTeachWindow() override;

private:
    std::unique_ptr<TAboutForm> about_;
    std::unique_ptr<TSetForm> settings_;
    std::unique_ptr<TeachWindow> teach_;
};

} // namespace scribo::app
