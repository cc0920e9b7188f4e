// Shows the "教我写字" window on its own, over the engine and dictionary of the program folder, for
// trying it out and for screenshots. What it is taught goes to a store in a temporary folder of its
// own, removed at the end: the user's store belongs to Scribo alone.
#include "recog/TRecog.h"
#include "writingpad/TeachWindow.h"

#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>

#include <cstdlib>
#include <exception>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir store;
    if (!store.isValid()) return 2;
    ::setenv("SCRIBO_CONFIG_HOME", (store.path() + "/").toLocal8Bit().constData(), 1);
    try {
        scribo::TRecog recog;
        recog.UserStore().Open();
        scribo::TeachWindow window(recog);
        window.show();
        return app.exec();
    } catch (const std::exception& error) {
        QMessageBox::critical(nullptr, QStringLiteral("Scribo"), QString::fromUtf8(error.what()));
        return 2;
    }
}
