/*
 * Draws the icons and backgrounds of the candidate windows with QPainter. GlyphIcon picks the
 * drawing function for a glyph and hands it to MakeIcon, which runs it once per screen density on
 * a fresh painter and collects the pixmaps. The drawing functions work in logical units around the
 * centre of the rectangle they get and have fixed dimensions, so a larger size adds margin and
 * does not enlarge the glyph. SkinPicture needs no pixmap and paints straight onto the widget.
 */
#include "candidates/forms/Artwork.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <functional>

namespace scribo::forms {
namespace {

const QColor kInk(40, 52, 84);
const QColor kAccent(226, 92, 48);

using Drawing = std::function<void(QPainter&, const QRectF&)>;

// A 20 by 20 icon at ratio 2 gets a 40 by 40 pixmap, yet draw still sees a rectangle of 20 by 20.
QIcon MakeIcon(QSize size, const Drawing& draw) {
    QIcon icon;
    for (const qreal ratio : {1.0, 2.0, 3.0}) {
        QPixmap pixmap(size * ratio);
        // Set before the painter opens, so that it scales logical units to pixels; otherwise the
        // 2x glyph would cover only half the width it should.
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter, QRectF(QPointF(0, 0), QSizeF(size)));
        icon.addPixmap(pixmap);
    }
    return icon;
}

QPen Stroke(qreal width, QColor colour = kInk) {
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A square of side s centred in r, where the glyph is drawn.
QRectF Square(const QRectF& r, qreal s) { return QRectF(r.center().x() - s / 2, r.center().y() - s / 2, s, s); }

// d is the unit vector along the shaft and n is d turned by a quarter, so each barb ends one head
// back from the tip and 0.8 head to the side. From (4,15) to (4,2) with head 3.5, the barbs end at
// (6.8,5.5) and (1.2,5.5). The two points must differ, since their distance is a divisor.
void Arrow(QPainter& p, QPointF from, QPointF to, qreal head) {
    p.drawLine(from, to);
    const QPointF d = (to - from) / std::hypot(to.x() - from.x(), to.y() - from.y());
    const QPointF n(-d.y(), d.x());
    p.drawLine(to, to - d * head + n * head * 0.8);
    p.drawLine(to, to - d * head - n * head * 0.8);
}

void DrawMenu(QPainter& p, const QRectF& r) {
    const QRectF c = Square(r, 15);
    QRadialGradient fill(c.center() - QPointF(3, 3), 10);
    fill.setColorAt(0, QColor(255, 196, 120));
    fill.setColorAt(1, kAccent);
    p.setPen(QPen(Qt::white, 1.2));
    p.setBrush(fill);
    p.drawEllipse(c.adjusted(0.6, 0.6, -0.6, -0.6));
    p.setPen(Stroke(1.6, Qt::white));
    QPainterPath stroke; // a brush stroke: the product's mark
    stroke.moveTo(c.left() + 4, c.bottom() - 5);
    stroke.cubicTo(c.left() + 6, c.top() + 3, c.right() - 6, c.bottom() - 3, c.right() - 4, c.top() + 5);
    // Without this the gradient brush would also fill the open curve.
    p.setBrush(Qt::NoBrush);
    p.drawPath(stroke);
}

void DrawNextPage(QPainter& p, const QRectF& r) {
    const QRectF s = Square(r, 16);
    p.setPen(Stroke(1.6));
    Arrow(p, QPointF(s.left() + 4, s.bottom() - 1), QPointF(s.left() + 4, s.top() + 2), 3.5);
    Arrow(p, QPointF(s.right() - 4, s.top() + 1), QPointF(s.right() - 4, s.bottom() - 2), 3.5);
}

void DrawSettings(QPainter& p, const QRectF& r) {
    const QPointF c = r.center();
    p.setPen(Stroke(2.2));
    // Eight teeth, 45 degrees apart, run from radius 5.5, where the ring drawn below covers their
    // inner ends, out to 8. With i = 2 the tooth points straight down, as y grows downwards.
    for (int i = 0; i < 8; ++i) {
        const qreal a = i * M_PI / 4;
        p.drawLine(c + QPointF(std::cos(a), std::sin(a)) * 5.5, c + QPointF(std::cos(a), std::sin(a)) * 8);
    }
    p.setPen(Stroke(1.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 5.5, 5.5);
    p.drawEllipse(c, 2, 2);
}

void DrawSignature(QPainter& p, const QRectF& r) {
    const QRectF s = Square(r, 18);
    p.setPen(Stroke(1.4));
    QPainterPath name;
    name.moveTo(s.left() + 1, s.bottom() - 5);
    name.cubicTo(s.left() + 4, s.top() + 2, s.left() + 7, s.bottom(), s.left() + 9, s.bottom() - 7);
    name.cubicTo(s.left() + 11, s.top() + 6, s.left() + 13, s.bottom() - 2, s.right() - 1, s.bottom() - 6);
    p.drawPath(name);
    p.setPen(Stroke(1, QColor(120, 130, 150)));
    p.drawLine(QPointF(s.left() + 1, s.bottom() - 1.5), QPointF(s.right() - 1, s.bottom() - 1.5));
}

void DrawMinimise(QPainter& p, const QRectF& r) {
    const QRectF s = Square(r, 14);
    p.setPen(Stroke(2.2));
    p.drawLine(QPointF(s.left() + 2, s.bottom() - 3), QPointF(s.right() - 2, s.bottom() - 3));
}

void DrawPen(QPainter& p, const QRectF& r) {
    const QRectF s = Square(r, 18);
    p.save();
    // Moving the origin first and turning second lets the pen be drawn upright around (0,0). The
    // turn is clockwise, so the tip at (0,8.5) lands at about (-6,6), lower left of the centre.
    p.translate(s.center());
    p.rotate(45);
    p.setPen(Stroke(1.2));
    p.setBrush(QColor(250, 204, 80));
    p.drawRect(QRectF(-2.5, -8.5, 5, 12));
    QPainterPath tip;
    tip.moveTo(-2.5, 3.5);
    tip.lineTo(2.5, 3.5);
    tip.lineTo(0, 8.5);
    tip.closeSubpath();
    p.setBrush(QColor(245, 222, 179));
    p.drawPath(tip);
    p.restore();
}

void DrawMouse(QPainter& p, const QRectF& r) {
    const QRectF body(r.center().x() - 5.5, r.center().y() - 8, 11, 16);
    p.setPen(Stroke(1.2));
    p.setBrush(QColor(236, 240, 248));
    p.drawRoundedRect(body, 5.5, 5.5);
    p.drawLine(QPointF(body.center().x(), body.top()), QPointF(body.center().x(), body.top() + 6));
    p.drawLine(QPointF(body.left(), body.top() + 6), QPointF(body.right(), body.top() + 6));
}

void DrawDelete(QPainter& p, const QRectF& r) {
    const QRectF s = Square(r, 8);
    p.setPen(Stroke(1.5, QColor(200, 50, 50)));
    p.drawLine(s.topLeft(), s.bottomRight());
    p.drawLine(s.topRight(), s.bottomLeft());
}

void DrawBackspace(QPainter& p, const QRectF& r) {
    const QRectF s = Square(r, 10);
    p.setPen(Stroke(1.5));
    Arrow(p, QPointF(s.right(), s.center().y()), QPointF(s.left(), s.center().y()), 3.5);
}

void DrawSpace(QPainter& p, const QRectF& r) {
    const QRectF s = Square(r, 10);
    p.setPen(Stroke(1.5));
    p.drawPolyline(QPolygonF({QPointF(s.left(), s.center().y()), QPointF(s.left(), s.bottom() - 2),
                              QPointF(s.right(), s.bottom() - 2), QPointF(s.right(), s.center().y())}));
}

void DrawReturn(QPainter& p, const QRectF& r) {
    const QRectF s = Square(r, 10);
    p.setPen(Stroke(1.5));
    p.drawLine(QPointF(s.right(), s.top()), QPointF(s.right(), s.center().y() + 2));
    Arrow(p, QPointF(s.right(), s.center().y() + 2), QPointF(s.left(), s.center().y() + 2), 3.5);
}

void DrawScroll(QPainter& p, const QRectF& r, bool up) {
    const QPointF c = r.center();
    // The apex at -3 is the upper one, because y grows downwards.
    QPolygonF triangle = up ? QPolygonF({c + QPointF(-5, 3), c + QPointF(5, 3), c + QPointF(0, -3)})
                            : QPolygonF({c + QPointF(-5, -3), c + QPointF(5, -3), c + QPointF(0, 3)});
    p.setPen(Stroke(1));
    p.setBrush(kInk);
    p.drawPolygon(triangle);
}

} // namespace

QIcon GlyphIcon(Glyph glyph, QSize size) {
    switch (glyph) {
    case Glyph::Menu: return MakeIcon(size, DrawMenu);
    case Glyph::NextPage: return MakeIcon(size, DrawNextPage);
    case Glyph::Settings: return MakeIcon(size, DrawSettings);
    case Glyph::Signature: return MakeIcon(size, DrawSignature);
    case Glyph::Minimise: return MakeIcon(size, DrawMinimise);
    case Glyph::Pen: return MakeIcon(size, DrawPen);
    case Glyph::Mouse: return MakeIcon(size, DrawMouse);
    case Glyph::Delete: return MakeIcon(size, DrawDelete);
    case Glyph::Backspace: return MakeIcon(size, DrawBackspace);
    case Glyph::Space: return MakeIcon(size, DrawSpace);
    case Glyph::Return: return MakeIcon(size, DrawReturn);
    case Glyph::ScrollUp: return MakeIcon(size, [](QPainter& p, const QRectF& r) { DrawScroll(p, r, true); });
    case Glyph::ScrollDown: return MakeIcon(size, [](QPainter& p, const QRectF& r) { DrawScroll(p, r, false); });
    }
    // Reached only by a value outside the enumerators; the icon is then null.
    return {};
}

QStringList CandidateFontFamilies() {
    return {"Noto Sans CJK SC", "WenQuanYi Micro Hei", "Noto Serif CJK SC", "WenQuanYi Zen Hei"};
}

QFont CandidateFont(int pixelSize, bool bold) {
    QFont font;
    font.setFamilies(CandidateFontFamilies());
    // Pixels rather than points, so the text height does not vary with the screen's dots per inch.
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

SkinPicture::SkinPicture(Skin skin, QWidget* parent) : QWidget(parent), skin_(skin) {
    setObjectName("QZSkin");
    // Promises Qt that paintEvent covers every pixel, so nothing is erased beforehand; the
    // fillRect over the whole widget there must stay.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SkinPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    QLinearGradient body(r.topLeft(), skin_ == Skin::Main ? r.bottomLeft() : r.bottomRight());
    body.setColorAt(0, QColor(74, 112, 178));
    body.setColorAt(1, QColor(36, 62, 116));
    p.fillRect(r, body);
    // A lighter panel behind the buttons, framed by a thin highlight.
    QRectF panel = skin_ == Skin::Main ? r.adjusted(4, 24, -4, -4) : r.adjusted(3, 24, -3, -3);
    p.setPen(QPen(QColor(255, 255, 255, 90), 1));
    p.setBrush(QColor(226, 234, 248));
    // The half-unit inset puts a one-unit line on the middle of a pixel row, so at 1x it fills
    // that row instead of smearing over two.
    p.drawRoundedRect(panel.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    p.setPen(QPen(QColor(20, 34, 70), 1));
    // The panel's brush would otherwise fill the whole widget and hide what is painted so far.
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace scribo::forms
