// Shows one of the settings windows on its own, as Scribo would, for trying them out and for
// screenshots: ShowSettingsForms settings|about|splash
#include "settings/TPadIni.h"
#include "settings/forms/TAboutForm.h"
#include "settings/forms/TSetForm.h"
#include "settings/forms/Tsplashform.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <cstring>
#include <exception>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const char* which = argc > 1 ? argv[1] : "settings";
    try {
        if (std::strcmp(which, "settings") == 0) {
            scribo::TPadIni settings;
            settings.LoadSettings();
            scribo::TSetForm form;
            form.SetPadIni(&settings);
            // Scribo empties its store here; on its own the dialog only says that it would.
            form.ForgetLearnt = [] { std::puts("忘记所学"); };
            form.LoadControls();
            return form.exec() == QDialog::Accepted ? 0 : 1;
        }
        if (std::strcmp(which, "about") == 0) return scribo::TAboutForm().exec() == QDialog::Accepted ? 0 : 1;
        if (std::strcmp(which, "splash") == 0) {
            scribo::Tsplashform splash;
            splash.show();
            return app.exec();
        }
    } catch (const std::exception& error) {
        QMessageBox::critical(nullptr, QStringLiteral("Scribo"), QString::fromUtf8(error.what()));
        return 2;
    }
    std::fprintf(stderr, "usage: %s settings|about|splash\n", argv[0]);
    return 2;
}
