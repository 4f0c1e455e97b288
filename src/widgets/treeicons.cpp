/*
 * Draws the control tree's icons and the program's icon in code, from colours, shapes and
 * one-letter signs. A table of Picture entries is rendered by draw at 16 and 32 pixels, and each
 * pair becomes one QIcon. The icons are returned in the table's order, so an item's position in
 * that table decides which tree item shows it. The program icon is drawn separately at five sizes.
 */
#include "treeicons.h"

#include <QPainter>
#include <QPixmap>

using namespace Qt::Literals::StringLiterals;

namespace kivra::widgets {

namespace {

// Each picture is drawn, not loaded: a coloured shape with a sign that tells the kind apart
// even without colour.
struct Picture
{
    // Body colour; the outline is the same colour 170% darker.
    QColor fill;
    QString sign;
    // Picks the outline that draw paints before the sign.
    enum Shape { Box, Round, Page, Window, Folder } shape;
};

// Paints the shape, then the sign centred over it, on a transparent square of the given size.
QPixmap draw(const Picture& p, int size)
{
    QPixmap pix(size, size);
    pix.fill(Qt::transparent);
    QPainter g(&pix);
    g.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel so the 1-pixel pen falls on pixel centres and stays inside the square;
    // at 16 pixels the shape spans 0.5 to 15.5.
    const QRectF r(0.5, 0.5, size - 1.0, size - 1.0);
    g.setPen(QPen(p.fill.darker(170), 1));
    g.setBrush(p.fill);
    switch (p.shape) {
    case Picture::Box:
        g.drawRoundedRect(r, 2, 2);
        break;
    case Picture::Round:
        g.drawEllipse(r);
        break;
    case Picture::Page: {
        // The dog-ear is a quarter of the side: 4 pixels at 16, 8 at 32.
        const qreal fold = size / 4.0;
        QPolygonF page{{r.left(), r.top()},
                       {r.right() - fold, r.top()},
                       {r.right(), r.top() + fold},
                       {r.right(), r.bottom()},
                       {r.left(), r.bottom()}};
        g.drawPolygon(page);
        break;
    }
    case Picture::Window:
        g.drawRect(r);
        g.setBrush(p.fill.darker(140));
        // A darker title bar, a quarter of the height, drawn over the body.
        g.drawRect(QRectF(r.left(), r.top(), r.width(), size / 4.0));
        break;
    case Picture::Folder:
        // The body starts a fifth of the way down, leaving room for the tab drawn next, which is
        // half as wide; at 16 pixels that is 3.2 pixels.
        g.drawRect(QRectF(r.left(), r.top() + size / 5.0, r.width(), r.height() - size / 5.0));
        g.drawRect(QRectF(r.left(), r.top(), r.width() / 2.0, size / 5.0));
        break;
    }
    QFont font = g.font();
    // The sign is 60% of the side: int(9.6) gives 9 pixels at 16, and int(19.2) gives 19 at 32.
    font.setPixelSize(int(size * 0.6));
    font.setBold(true);
    g.setFont(font);
    g.setPen(Qt::black);
    // The text box starts 12% down, which moves the sign slightly below the true centre.
    g.drawText(QRectF(0, size * 0.12, size, size * 0.88), Qt::AlignCenter, p.sign);
    return pix;
}

} // namespace

std::vector<QIcon> treeIcons()
{
    // The order here is the order of the returned icons.
    const Picture pictures[] = {
        {QColor(0xf2, 0xc1, 0x4e), u"P"_s, Picture::Folder}, // project root
        {QColor(0xd8, 0xe8, 0xf8), u"B"_s, Picture::Page},   // code module
        {QColor(0xc8, 0xe6, 0xc9), u"F"_s, Picture::Window}, // form
        {QColor(0xe0, 0xe0, 0xe0), u"?"_s, Picture::Box},    // unknown control
        {QColor(0xbb, 0xde, 0xfb), u"C"_s, Picture::Box},    // command button
        {QColor(0xff, 0xcc, 0x80), u"D"_s, Picture::Box},    // data-bound control
        {QColor(0xff, 0xf5, 0x9d), u"T"_s, Picture::Round},  // timer
        {QColor(0xf5, 0xf5, 0xf5), u"["_s, Picture::Box},    // frame
        {QColor(0xff, 0xff, 0xff), u"a"_s, Picture::Box},    // text box
        {QColor(0xe1, 0xbe, 0xe7), u"L"_s, Picture::Box},    // list box
        {QColor(0xb2, 0xeb, 0xf2), u"o"_s, Picture::Round},  // option button
        {QColor(0xc5, 0xe1, 0xa5), u"v"_s, Picture::Box},    // check box
        {QColor(0xf8, 0xbb, 0xd0), u"v"_s, Picture::Window}, // combo box
        {QColor(0xfa, 0xfa, 0xfa), u"A"_s, Picture::Page},   // label
        {QColor(0xd7, 0xcc, 0xc8), u"…"_s, Picture::Window}, // common dialog
        {QColor(0xb3, 0xe5, 0xfc), u"#"_s, Picture::Box},    // grid
        {QColor(0xa5, 0xd6, 0xa7), u"~"_s, Picture::Box},    // picture box
        {QColor(0xff, 0xe0, 0xb2), u"≡"_s, Picture::Window}, // menu
        {QColor(0xc5, 0xca, 0xe9), u"C"_s, Picture::Page},   // class module
        {QColor(0xb2, 0xdf, 0xdb), u"U"_s, Picture::Window}, // user control, property page, document, designer
    };
    std::vector<QIcon> icons;
    for (const Picture& p : pictures) {
        QIcon icon;
        // Two sizes in one icon, so a view takes the nearer one instead of scaling a single
        // picture.
        icon.addPixmap(draw(p, 16));
        icon.addPixmap(draw(p, 32));
        icons.push_back(icon);
    }
    return icons;
}

QIcon programIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128}) {
        QPixmap pix(size, size);
        pix.fill(Qt::transparent);
        QPainter g(&pix);
        g.setRenderHint(QPainter::Antialiasing);
        // The outline grows with the size but is never under 1 pixel: 1 at 16, 4 at 64, 8 at 128.
        g.setPen(QPen(QColor(0x1e, 0x4e, 0x79), qMax(1, size / 16)));
        g.setBrush(QColor(0x4f, 0x8f, 0xc6));
        // The rounded square is inset 6% on each side, with corners of an eighth of the size: 16
        // pixels at 128.
        g.drawRoundedRect(QRectF(size * 0.06, size * 0.06, size * 0.88, size * 0.88), size / 8.0, size / 8.0);
        g.setPen(Qt::white);
        QFont font = g.font();
        font.setPixelSize(int(size * 0.62));
        font.setBold(true);
        g.setFont(font);
        g.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, u"K"_s);
        icon.addPixmap(pix);
    }
    return icon;
}

} // namespace kivra::widgets
