#pragma once

#include "penfunc/SignWindows.h"
#include "penfunc/forms/TSignOnForm.h"
#include "penfunc/forms/TSignToolForm.h"

namespace scribo {

// Makes the Qt forms of signature mode. Needs a running QApplication.
class QtSignWindows : public SignWindowFactory {
public:
    std::unique_ptr<SignSurface> CreateSurface() override { return std::make_unique<TSignOnForm>(); }
    std::unique_ptr<SignToolWindow> CreateToolWindow() override { return std::make_unique<TSignToolForm>(); }
};

} // namespace scribo
