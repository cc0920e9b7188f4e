// Padwright: finds the writing area of the user's tablet and stores it for the input program.
// The input program passes its program folder as the only argument; the folder is found the
// same way here, so the argument is not read.
#include "padwright/TVirtualButtonForm.h"
#include "platform/DisplaySession.h"
#include "platform/HidDeviceControllerFactory.h"
#include "platform/Log.h"
#include "platform/qt/QtEventLoop.h"

#include <QApplication>

#include <exception>

namespace {

// Qt gives an exception thrown from a slot no way home; stop it at the event dispatch, say what
// happened and go on.
class PadwrightApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            scribo::platform::LogError("padwright", e.what());
        }
        return false;
    }
};

} // namespace

int main(int argc, char** argv) {
    if (!scribo::platform::PrepareWindowSystem("Padwright", "padwright")) return 1;
    PadwrightApplication app(argc, argv);
    scribo::platform::qt::QtEventLoop loop;
    auto hid = scribo::platform::CreateHidDeviceController(loop);
    int status = 0;
    {
        scribo::TVirtualButtonForm form(*hid, loop);
        form.show();
        status = QApplication::exec();
    }
    return status;
}
