#pragma once

#include <QFont>
#include <QIcon>
#include <QSize>
#include <QStringList>
#include <QWidget>

namespace scribo::forms {

// The pictures of the candidate windows, drawn by us as vectors: every icon carries pixmaps for
// 1x, 2x and 3x screens and the backgrounds paint at the screen's own density, so nothing is
// blurred on a high-density screen.
enum class Glyph {
    Menu,     // the badge that opens the window menu
    NextPage, // switch between the two candidate pages
    Settings,
    Signature,
    Minimise,
    Pen,   // "FPEN": handwriting mode
    Mouse, // "FMOUSE": mouse mode
    Delete,
    Backspace,
    Space,
    Return,
    ScrollUp,
    ScrollDown,
};

QIcon GlyphIcon(Glyph glyph, QSize size);

// The CJK face of the candidate windows at a pixel size (Noto CJK or WenQuanYi, whichever is
// installed), so Chinese never shows as boxes.
QFont CandidateFont(int pixelSize, bool bold = false);
// Its families, first choice first.
QStringList CandidateFontFamilies();

enum class Skin { Main, Word };

// The background picture of a candidate window; it fills the client area and is what the window
// is dragged by.
class SkinPicture : public QWidget {
public:
    SkinPicture(Skin skin, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Skin skin_;
};

} // namespace scribo::forms
