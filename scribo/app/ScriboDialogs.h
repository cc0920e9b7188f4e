#pragma once

#include "scribo/TMainDialogs.h"

#include <memory>

namespace scribo {
class TAboutForm;
class TSetForm;
} // namespace scribo

namespace scribo::app {

// The about box and the settings dialog as Qt windows, each made at its first use and kept.
class ScriboDialogs : public TMainDialogs {
public:
    ScriboDialogs();
    ~ScriboDialogs() override;

    void ShowAboutModal() override;
    bool ShowSettingsModal(TPadIni& settings) override;

private:
    std::unique_ptr<TAboutForm> about_;
    std::unique_ptr<TSetForm> settings_;
};

} // namespace scribo::app
