// A stand-in for a document that accepts pictures: a focused window that, on Ctrl+V, fetches the
// clipboard's picture from whoever owns it (another process), writes "<width> <height> <bits per
// pixel of the BMP offered>" to the file named by its first argument, saves the picture as PNG to
// its second argument, and ends. It prints "ready" once it has the focus.

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QTimer>

#include <cstdio>

namespace {

int BmpBitsPerPixel(const QByteArray& bmp) {
    // BITMAPINFOHEADER.biBitCount: bytes 28 and 29, little-endian.
    if (bmp.size() < 30 || !bmp.startsWith("BM")) return 0;
    return static_cast<unsigned char>(bmp[28]) | static_cast<unsigned char>(bmp[29]) << 8;
}

class PasteTarget : public QLabel {
public:
    PasteTarget(QString report, QString picture) : report_(std::move(report)), picture_(std::move(picture)) {
        setText("paste a picture here");
        setGeometry(40, 500, 300, 200);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() != Qt::Key_V || !(event->modifiers() & Qt::ControlModifier)) return;
        const QMimeData* offered = QApplication::clipboard()->mimeData();
        const QImage image = qvariant_cast<QImage>(offered->imageData());
        QFile out(report_);
        if (out.open(QIODevice::WriteOnly)) {
            out.write(QString("%1 %2 %3\n")
                          .arg(image.width())
                          .arg(image.height())
                          .arg(BmpBitsPerPixel(offered->data("image/bmp")))
                          .toUtf8());
        }
        image.save(picture_, "PNG");
        QApplication::quit();
    }

private:
    QString report_;
    QString picture_;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3) return 2;
    PasteTarget target(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    target.show();
    target.activateWindow();
    auto* poll = new QTimer(&app);
    QObject::connect(poll, &QTimer::timeout, [&] {
        if (!target.hasFocus() && !target.isActiveWindow()) {
            target.activateWindow();
            return;
        }
        std::puts("ready");
        std::fflush(stdout);
        poll->stop();
    });
    poll->start(20);
    return app.exec();
}
