// keylender TEXT
//
// Types TEXT into whatever has the focus on the direct route, again and again, until a signal ends
// it; prints "typing" once it has started. Ends on TERM, INT and HUP as Scribo does, so the tests
// can kill it in the middle of a batch and look at what it left on the keymap.

#include "output/TIMESend.h"
#include "platform/Gbk.h"
#include "platform/qt/QtEventLoop.h"
#include "platform/qtapp/TerminationSignals.h"
#include "platform/x11/X11ClipboardText.h"
#include "platform/x11/X11KeySynthesizer.h"
#include "testing/OutputFakes.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

using namespace scribo;

int main(int argc, char** argv) {
    platform::qt::TerminationSignals terminations;
    QCoreApplication app(argc, argv);
    if (argc != 2) return 2;
    terminations.QuitOn([] { QCoreApplication::quit(); });

    platform::qt::QtEventLoop loop;
    platform::x11::X11KeySynthesizer keys;
    platform::x11::X11ClipboardText clipboard;
    testing::FakePoster poster;
    testing::FakeBell bell;
    TIMESend sender({keys, clipboard, loop, {poster, loop, bell, [] { return false; }, [] { return false; }}});
    sender.SetRoute(TextRoute::Direct);

    const std::string text = platform::Utf8ToGbk(argv[1]);
    QTimer again;
    QObject::connect(&again, &QTimer::timeout, [&] {
        if (sender.Idle()) sender.SendText(text);
    });
    again.start(1);
    std::puts("typing");
    std::fflush(stdout);
    return app.exec();
}
