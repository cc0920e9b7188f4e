// Tries the candidate windows as a user would, before the main program ties them to recognition:
// the given candidate lists (one argument per written character, best candidate first, UTF-8) are
// handed to the coordinator as if just recognised, with the association files of the program
// folder. Every text the coordinator would type is printed instead.
//
//   scribo-candidates-demo [--quit-after MS] 中申甲由 国固围图 ...

#include "candidates/TUIConnector.h"
#include "candidates/forms/QtCandidateWindowFactory.h"
#include "core/CommandCodes.h"
#include "platform/Exception.h"
#include "platform/Gbk.h"
#include "platform/qt/QtEventLoop.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <string>
#include <vector>

using namespace scribo;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::vector<std::string> results;
    int quitAfterMs = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--quit-after" && i + 1 < argc) {
            quitAfterMs = std::stoi(argv[++i]);
        } else {
            results.push_back(platform::Utf8ToGbk(arg));
        }
    }
    if (results.empty()) results = {platform::Utf8ToGbk("中申甲由串"), platform::Utf8ToGbk("国固围图圆")};

    try {
        platform::qt::QtEventLoop loop;
        forms::QtCandidateWindowFactory windows;
        TUIConnector connector(loop, windows);
        connector.OnCommand = [&connector](int code) {
            const std::string text = platform::GbkToUtf8(connector.PendingText());
            if (code == cmSendText) {
                std::printf("type \"%s\"\n", text.c_str());
            } else if (code == cmReplaceText) {
                std::printf("replace with \"%s\"\n", text.c_str());
            } else if (code == cmBackspace) {
                std::printf("backspace\n");
            } else if (code == cmExitMenu) {
                QApplication::quit();
            } else if (code != cmCandidateHover) {
                std::printf("code %d\n", code);
            }
            std::fflush(stdout);
        };
        connector.PutCommand(cmShowCandidates);
        connector.ShowResults(results);
        if (quitAfterMs > 0) QTimer::singleShot(quitAfterMs, &app, &QApplication::quit);
        return QApplication::exec();
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
