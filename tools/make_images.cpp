// Draws the launcher's own pictures: the window icon, the button images, the
// About banner, badge and link pointer. Run once after changing a drawing:
//   tools/make_images <resources directory>
#include <QApplication>
#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <functional>

namespace {

// Runs one drawing callback on a blank w by h image and writes the result to dir/name, the file
// format following from the name's extension. Each call makes a new painter, so a callback starts
// with the default pen, brush and font, and no setting carries over from one picture to the next.
void save(const QString& dir, const QString& name, int w, int h,
          const std::function<void(QPainter&)>& draw, bool opaque = false) {
    QImage img(w, h, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so whatever the callback leaves unpainted must get
    // a defined colour here.
    img.fill(opaque ? Qt::black : Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    // The painter has to let go of the image before it is replaced or written below.
    p.end();
    if (opaque) img = img.convertToFormat(QImage::Format_RGB888);
    img.save(dir + QLatin1Char('/') + name);
}

// Round caps reach half the pen's width past a line's end points: a 2.5 wide stroke from 8 to 16
// also covers 1.25 beyond each end. Shapes near an image's edge need that much room.
QPen pen(const QColor& c, qreal w) {
    return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

} // namespace

int main(int argc, char** argv) {
    // Fonts need a running GUI application, and the banner and the badge draw text.
    QApplication app(argc, argv);
    // Without an argument the path is relative to the current directory, not to the program.
    const QString root = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("resources");
    const QString icons = root + QStringLiteral("/icons");
    const QString images = root + QStringLiteral("/images");
    // Saving an image creates no directories, so they must exist first; mkpath also makes missing
    // parents and accepts a directory that is already there.
    QDir().mkpath(icons);
    QDir().mkpath(images);

    // Window icon: a dark crimson shield with a white M, drawn on a 32-pixel
    // grid and scaled for the desktop's icon sizes.
    const auto appIcon = [](QPainter& p) {
        QPainterPath shield;
        shield.moveTo(3, 3);
        shield.lineTo(29, 3);
        shield.lineTo(29, 16);
        shield.cubicTo(29, 24, 22, 28, 16, 30);
        // Mirrors the curve above about x = 16: each x becomes 32 - x, so control points 29 and 22
        // turn into 3 and 10. Change both curves together to keep the shield even.
        shield.cubicTo(10, 28, 3, 24, 3, 16);
        shield.closeSubpath();
        QLinearGradient g(0, 0, 0, 32);
        g.setColorAt(0, QColor(170, 30, 30));
        g.setColorAt(1, QColor(80, 10, 10));
        p.fillPath(shield, g);
        p.setPen(pen(QColor(40, 0, 0), 1.5));
        // No brush is set, so this draws the outline only; a brush set earlier would paint over
        // the gradient.
        p.drawPath(shield);
        p.setPen(pen(Qt::white, 3));
        p.drawPolyline(QPolygonF({{9, 21}, {9, 9}, {16, 16}, {23, 9}, {23, 21}}));
    };
    save(icons, "app.png", 32, 32, appIcon);
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        // arg replaces both %1 marks, so 48 gives hicolor/48x48/apps.
        const QString dir = root + QStringLiteral("/hicolor/%1x%1/apps").arg(size);
        QDir().mkpath(dir);
        save(dir, "morvane-launcher.png", size, size, [&](QPainter& p) {
            // Must come before the drawing. Dividing by 32.0 keeps the fraction: 16 gives 0.5 and
            // 48 gives 1.5, where integer division would give 0 and 1. Pen widths scale too, so
            // the M's stroke of 3 becomes 24 at size 256.
            p.scale(size / 32.0, size / 32.0);
            appIcon(p);
        });
    }
    // Quit: a red circle with a white cross.
    save(icons, "quit.png", 24, 24, [](QPainter& p) {
        p.setBrush(QColor(200, 40, 40));
        p.setPen(pen(QColor(120, 20, 20), 1));
        p.drawEllipse(QRectF(2, 2, 20, 20));
        p.setPen(pen(Qt::white, 2.5));
        p.drawLine(QPointF(8, 8), QPointF(16, 16));
        p.drawLine(QPointF(16, 8), QPointF(8, 16));
    });
    // About: a blue circle with an i.
    save(icons, "about.png", 24, 24, [](QPainter& p) {
        p.setBrush(QColor(40, 100, 200));
        p.setPen(pen(QColor(20, 50, 120), 1));
        p.drawEllipse(QRectF(2, 2, 20, 20));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(10.5, 5.5, 3, 3));
        p.drawRoundedRect(QRectF(10.5, 10, 3, 8.5), 1, 1);
    });
    // Website: a globe.
    save(icons, "website.png", 24, 24, [](QPainter& p) {
        // The light centre sits up and left of the disc's centre at (12, 12), which makes the
        // globe look round.
        QRadialGradient g(9, 9, 14);
        g.setColorAt(0, QColor(120, 200, 255));
        g.setColorAt(1, QColor(20, 110, 190));
        p.setBrush(g);
        p.setPen(pen(QColor(10, 60, 120), 1.2));
        p.drawEllipse(QRectF(2, 2, 20, 20));
        // Without this the inner ellipse would be filled with the gradient as well.
        p.setBrush(Qt::NoBrush);
        p.setPen(pen(QColor(235, 245, 255), 1.1));
        p.drawEllipse(QRectF(7.5, 2, 9, 20));
        p.drawLine(QPointF(12, 2), QPointF(12, 22));
        p.drawLine(QPointF(2, 12), QPointF(22, 12));
        // Five units off the centre the disc is about 8.66 wide on each side; 8 plus the round
        // cap's 0.55 just stays inside.
        p.drawLine(QPointF(4, 7), QPointF(20, 7));
        p.drawLine(QPointF(4, 17), QPointF(20, 17));
    });
    // Show command line: a terminal window with a prompt.
    save(icons, "commandline.png", 24, 24, [](QPainter& p) {
        p.setBrush(QColor(30, 30, 36));
        p.setPen(pen(QColor(90, 90, 100), 1));
        // With a 1-wide pen, edges on half pixels cover whole pixels: the left one at 1.5 fills 1
        // to 2, so it stays sharp.
        p.drawRoundedRect(QRectF(1.5, 3.5, 21, 17), 2, 2);
        p.fillRect(QRectF(2, 4, 20, 3), QColor(90, 90, 110));
        p.setPen(pen(QColor(120, 230, 120), 1.8));
        p.drawPolyline(QPolygonF({{5, 10}, {8, 13}, {5, 16}}));
        p.drawLine(QPointF(10, 16.5), QPointF(16, 16.5));
    });
    // Run game: a green play triangle.
    save(icons, "run.png", 24, 24, [](QPainter& p) {
        QLinearGradient g(0, 0, 0, 24);
        g.setColorAt(0, QColor(90, 210, 90));
        g.setColorAt(1, QColor(20, 130, 30));
        p.setBrush(g);
        p.setPen(pen(QColor(10, 80, 10), 1.2));
        p.drawPolygon(QPolygonF({{6, 3}, {21, 12}, {6, 21}}));
    });
    // Save (game directory window): a tick in a green box, 21 by 23.
    save(icons, "save.png", 21, 23, [](QPainter& p) {
        p.setBrush(QColor(40, 150, 60));
        p.setPen(pen(QColor(20, 90, 30), 1));
        p.drawRoundedRect(QRectF(1.5, 2.5, 18, 18), 3, 3);
        p.setPen(pen(Qt::white, 2.5));
        p.drawPolyline(QPolygonF({{5.5, 11.5}, {9, 15}, {15.5, 7.5}}));
    });
    // Back: an arrow pointing left.
    save(icons, "back.png", 24, 24, [](QPainter& p) {
        p.setBrush(QColor(230, 150, 30));
        p.setPen(pen(QColor(140, 80, 10), 1.2));
        p.drawPolygon(
            QPolygonF({{2, 12}, {11, 3}, {11, 8}, {22, 8}, {22, 16}, {11, 16}, {11, 21}}));
    });
    const auto folder = [](bool open) {
        // Captures open by value, because the returned function runs after this call has ended.
        return [open](QPainter& p) {
            p.setPen(pen(QColor(150, 110, 20), 1));
            p.setBrush(QColor(240, 200, 80));
            p.drawPolygon(
                QPolygonF({{1.5, 3.5}, {6, 3.5}, {7.5, 5}, {14.5, 5}, {14.5, 13.5}, {1.5, 13.5}}));
            // Drawn second, so the front flap covers the lower part of the folder's body.
            if (open) {
                p.setBrush(QColor(250, 225, 130));
                p.drawPolygon(QPolygonF({{3.5, 7.5}, {15.5, 7.5}, {13.5, 13.5}, {1.5, 13.5}}));
            }
        };
    };
    save(icons, "folder.png", 16, 16, folder(false));
    save(icons, "folder-open.png", 16, 16, folder(true));

    // About banner, 364 by 165: a night sky over dark hills with the name.
    save(
        images, "banner.png", 364, 165,
        [](QPainter& p) {
            QLinearGradient sky(0, 0, 0, 165);
            sky.setColorAt(0, QColor(8, 10, 30));
            sky.setColorAt(0.7, QColor(70, 20, 40));
            sky.setColorAt(1, QColor(20, 5, 10));
            p.fillRect(QRect(0, 0, 364, 165), sky);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 240, 200));
            // Scatters the stars by remainders instead of random numbers, so every run gives the
            // same sky. For i = 4, x is 388 % 364 = 24, y is 212 % 90 = 32 and the radius is 0.75.
            // As y stays below 90, no star reaches the hills.
            for (int i = 0; i < 60; ++i) {
                const int x = (i * 97) % 364;
                const int y = (i * 53) % 90;
                p.drawEllipse(QPointF(x, y), (i % 3) * 0.35 + 0.4, (i % 3) * 0.35 + 0.4);
            }
            p.setBrush(QColor(230, 220, 190));
            p.drawEllipse(QPointF(300, 38), 16, 16);
            QPainterPath hills;
            hills.moveTo(0, 165);
            hills.lineTo(0, 120);
            hills.cubicTo(60, 95, 110, 130, 170, 112);
            hills.cubicTo(230, 92, 290, 128, 364, 105);
            hills.lineTo(364, 165);
            p.fillPath(hills, QColor(12, 6, 10));
            QFont title(QStringLiteral("DejaVu Sans"));
            // A size in pixels does not depend on the screen's resolution, so the text keeps its
            // proportion to the fixed banner. If the font is not installed Qt picks another, and
            // the picture changes.
            title.setPixelSize(44);
            title.setBold(true);
            title.setLetterSpacing(QFont::AbsoluteSpacing, 6);
            p.setFont(title);
            p.setPen(QColor(200, 40, 40));
            p.drawText(QRect(0, 28, 364, 56), Qt::AlignCenter, QStringLiteral("MORVANE"));
            p.setPen(QColor(255, 200, 120));
            QFont sub(QStringLiteral("DejaVu Sans"));
            sub.setPixelSize(15);
            sub.setLetterSpacing(QFont::AbsoluteSpacing, 4);
            p.setFont(sub);
            p.drawText(QRect(0, 80, 364, 22), Qt::AlignCenter, QStringLiteral("L A U N C H E R"));
        },
        true);
    // Badge, 55 by 30, 24 bits per pixel.
    save(
        images, "badge.png", 55, 30,
        [](QPainter& p) {
            // Colours the corners outside the rounded frame, which would otherwise keep the black
            // fill of an opaque image.
            p.fillRect(QRect(0, 0, 55, 30), QColor(20, 5, 10));
            p.setBrush(QColor(200, 40, 40));
            p.setPen(pen(QColor(255, 200, 120), 1.5));
            p.drawRoundedRect(QRectF(2, 3, 51, 24), 6, 6);
            QFont f(QStringLiteral("DejaVu Sans"));
            f.setPixelSize(12);
            f.setBold(true);
            p.setFont(f);
            p.setPen(Qt::white);
            p.drawText(QRect(2, 3, 51, 24), Qt::AlignCenter, QStringLiteral("ML"));
        },
        true);
    // Link pointer, 98 by 97: a pointing arrow with a small globe; the hot
    // spot is the arrow's tip at (8, 4).
    save(images, "pointer.png", 98, 97, [](QPainter& p) {
        QPainterPath arrow;
        arrow.moveTo(8, 4);
        arrow.lineTo(8, 60);
        arrow.lineTo(21, 48);
        arrow.lineTo(31, 70);
        arrow.lineTo(40, 66);
        arrow.lineTo(30, 44);
        arrow.lineTo(47, 44);
        arrow.closeSubpath();
        // The outline is centred on the path, so it reaches 1.5 pixels beyond the tip; moving the
        // first point moves the hot spot too.
        p.setPen(pen(Qt::black, 3));
        p.setBrush(Qt::white);
        p.drawPath(arrow);
        QRadialGradient g(66, 66, 26);
        g.setColorAt(0, QColor(120, 200, 255));
        g.setColorAt(1, QColor(20, 110, 190));
        p.setBrush(g);
        p.setPen(pen(QColor(10, 60, 120), 2));
        p.drawEllipse(QRectF(50, 50, 40, 40));
        p.setBrush(Qt::NoBrush);
        p.setPen(pen(Qt::white, 1.5));
        p.drawEllipse(QRectF(62, 50, 16, 40));
        p.drawLine(QPointF(50, 70), QPointF(90, 70));
    });
    return 0;
}
