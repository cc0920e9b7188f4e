// textfixture OUTPUT [--multiline] [--title TITLE] [--button] [--count-changes]
//
// Shows one text field with the keyboard focus and writes its whole text (UTF-8) to OUTPUT at
// every change, through a temporary file and a rename so a reader never sees half a text. OUTPUT
// is first written (empty) once the window is shown and holds the focus: a test waits for the
// file to appear before it types. --multiline gives a multi-line editor, where Return, arrows
// and Delete show in the text. --button adds a button below the field that never takes the focus
// and types "[clicked]" into the field when clicked, for tests of the pen as a mouse.
// --count-changes keeps the number of changes so far in OUTPUT.changes, written before OUTPUT, so
// a test can tell a text committed at once from one typed a character at a time.

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

// A temporary file renamed over the output, never flushed to disk: a reader sees the old text or
// the new one whole, and the fixture answers as fast as a real editor would. Flushing added about
// 10 ms to every change, which the latency figures would have taken for the sender's.
void WriteText(const QString& path, const QString& text) {
    const QString temporary = path + ".new";
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    const QByteArray bytes = text.toUtf8();
    const bool written = file.write(bytes) == bytes.size();
    file.close();
    if (!written || std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) != 0)
        QFile::remove(temporary);
}

int Usage() {
    std::fputs("usage: textfixture OUTPUT [--multiline] [--title TITLE] [--button] [--count-changes]\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool multiline = args.removeAll("--multiline") > 0;
    const bool withButton = args.removeAll("--button") > 0;
    const bool countChanges = args.removeAll("--count-changes") > 0;
    QString title = "Text fixture";
    if (const qsizetype at = args.indexOf("--title"); at >= 0) {
        if (at + 1 >= args.size()) return Usage();
        title = args.at(at + 1);
        args.remove(at, 2);
    }
    if (args.size() != 1) return Usage();
    const QString output = args.first();
    QFile::remove(output);
    int changes = 0;
    QString last; // the field starts empty
    // QTextEdit also says its text changed when an input method only shows or clears its
    // composition (IBus does so after a commit): only a change of the text itself counts.
    auto changed = [&](const QString& text) {
        if (text == last) return;
        last = text;
        if (countChanges) WriteText(output + ".changes", QString::number(++changes));
        WriteText(output, text);
    };

    QWidget* field = nullptr;
    std::function<QString()> text;
    if (multiline) {
        auto* edit = new QTextEdit;
        edit->setAcceptRichText(false);
        QObject::connect(edit, &QTextEdit::textChanged, [=] { changed(edit->toPlainText()); });
        field = edit;
    } else {
        auto* edit = new QLineEdit;
        QObject::connect(edit, &QLineEdit::textChanged, [=](const QString& t) { changed(t); });
        field = edit;
    }
    field->setObjectName("field");
    if (withButton) {
        auto* button = new QPushButton("Click", field);
        button->setObjectName("button");
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(380, 4, 90, 30);
        QObject::connect(button, &QPushButton::clicked, [=] {
            if (auto* line = qobject_cast<QLineEdit*>(field))
                line->insert("[clicked]");
            else if (auto* editor = qobject_cast<QTextEdit*>(field))
                editor->insertPlainText("[clicked]");
        });
    }
    field->setWindowTitle(title);
    field->resize(480, multiline ? 240 : 40);
    field->move(40, 40);
    field->show();
    field->activateWindow();
    field->setFocus();

    // Ready once the window manager (if any) has given us the focus; polled, since without a
    // window manager there is no activation event to wait for.
    QTimer ready;
    QObject::connect(&ready, &QTimer::timeout, [&] {
        if (!field->hasFocus() || !field->isActiveWindow()) {
            field->activateWindow();
            return;
        }
        ready.stop();
        if (countChanges) WriteText(output + ".changes", "0");
        WriteText(output, {});
    });
    ready.start(20);
    return app.exec();
}
