// Draws the program's built-in pictures: the walking turtle of the window
// icon (whose shell is a grid of hexagons, for the hexadecimal codes), the
// three backgrounds, the two button pictures, the mouse pointer and the
// encryption window's padlock.
// Usage: zelvorin_drawassets <output folder>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <cmath>

namespace {

QPolygonF hexagon(QPointF centre, double radius)
{
    QPolygonF polygon;
    for (int i = 0; i < 6; ++i) {
        const double angle = M_PI / 3 * i + M_PI / 6;
        polygon << centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
    }
    return polygon;
}

// A turtle seen from above, head up, in a square of `size` pixels. `step`
// (0..3) swings the legs and nods the head, for the four icon frames.
void drawTurtle(QPainter &p, double size, int step)
{
    p.save();
    p.scale(size / 64.0, size / 64.0);
    const QColor skin(110, 190, 90);
    const QColor skinDark(50, 110, 45);
    const double swing = std::sin(step * M_PI / 2) * 4;
    p.setPen(QPen(skinDark, 2));
    p.setBrush(skin);
    // legs: front pair and back pair move against each other
    p.drawEllipse(QPointF(14, 22 - swing), 7, 5);
    p.drawEllipse(QPointF(50, 22 + swing), 7, 5);
    p.drawEllipse(QPointF(15, 46 + swing), 6, 5);
    p.drawEllipse(QPointF(49, 46 - swing), 6, 5);
    // tail and head
    p.drawEllipse(QPointF(32, 56), 3, 4);
    const double nod = std::cos(step * M_PI / 2) * 1.5;
    p.drawEllipse(QPointF(32, 10 - nod), 7, 8);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 30, 20));
    p.drawEllipse(QPointF(29, 8 - nod), 1.4, 1.6);
    p.drawEllipse(QPointF(35, 8 - nod), 1.4, 1.6);
    // shell
    QRadialGradient shell(QPointF(28, 28), 26);
    shell.setColorAt(0, QColor(250, 200, 90));
    shell.setColorAt(1, QColor(190, 110, 40));
    p.setPen(QPen(QColor(110, 60, 20), 2));
    p.setBrush(shell);
    p.drawEllipse(QPointF(32, 34), 19, 21);
    p.setPen(QPen(QColor(120, 70, 25), 1.6));
    p.setBrush(QColor(230, 160, 70));
    p.drawPolygon(hexagon(QPointF(32, 34), 7));
    for (int i = 0; i < 6; ++i) {
        const double angle = M_PI / 3 * i;
        p.drawPolygon(hexagon(QPointF(32 + 12.5 * std::cos(angle), 34 + 13.5 * std::sin(angle)), 5));
    }
    p.restore();
}

QImage canvas(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

bool saveIndexed(const QImage &image, const QString &path)
{
    return image.convertToFormat(QImage::Format_Indexed8, Qt::AvoidDither | Qt::ThresholdAlphaDither).save(path);
}

QImage appIcon()
{
    QImage image = canvas(64, 64);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient back(0, 0, 64, 64);
    back.setColorAt(0, QColor(90, 170, 230));
    back.setColorAt(1, QColor(40, 80, 170));
    p.setPen(Qt::NoPen);
    p.setBrush(back);
    p.drawRoundedRect(QRectF(1, 1, 62, 62), 12, 12);
    p.translate(4, 4);
    drawTurtle(p, 56, 0);
    return image;
}

QImage iconFrame(int step)
{
    QImage image = canvas(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawTurtle(p, 32, step);
    return image;
}

// The main window's labels have fixed colours, dark ones (dark blue "字符",
// dark red "输入的分隔符是半角字符") and light ones (yellow, pale yellow, light
// green, orange), and the picture is stretched to the window, so each label
// keeps to the same part of it at every size. Every background is therefore
// near black except a near-white pane in the upper left, which lies behind
// the two dark labels at the design size and at any larger size: it ends
// between them and the light labels, at half the width (where the topmost
// check box sits) and at 36% of the height (between "字符" and "10进制"). The
// usage text and "16进制" cross the pane's edge and read on both sides.
struct Theme {
    QColor darkTop;
    QColor darkBottom;
    QColor pane;
    QColor paneEdge;
    QColor pattern; // faint over the dark part; the pane has its edge colour, fainter still
};

Theme themeOf(int kind)
{
    switch (kind) {
    case 1: // dusk: a violet night with warm lamplight in the pane
        return {QColor(34, 14, 52), QColor(16, 6, 26), QColor(255, 251, 244), QColor(240, 150, 80),
                QColor(255, 190, 140)};
    case 2: // deep water with a faint hexagon grid
        return {QColor(8, 28, 54), QColor(3, 12, 28), QColor(250, 252, 255), QColor(90, 170, 220),
                QColor(110, 190, 230)};
    default: // green sea with rolling waves
        return {QColor(6, 40, 34), QColor(3, 18, 16), QColor(250, 255, 252), QColor(90, 200, 160),
                QColor(160, 235, 205)};
    }
}

// The faint shapes of each background: glowing bubbles, a hexagon grid or waves.
void drawPattern(QPainter &p, int kind, const QColor &color, int alpha, int width, int height)
{
    QRandomGenerator random(2003u + static_cast<quint32>(kind));
    QColor faint = color;
    faint.setAlpha(alpha);
    p.setBrush(Qt::NoBrush);
    switch (kind) {
    case 1:
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 40; ++i) {
            const QPointF centre(random.bounded(width), random.bounded(height));
            const double radius = 8 + random.bounded(40);
            QRadialGradient glow(centre, radius);
            glow.setColorAt(0, faint);
            glow.setColorAt(1, QColor(color.red(), color.green(), color.blue(), 0));
            p.setBrush(glow);
            p.drawEllipse(centre, radius, radius);
        }
        break;
    case 2:
        p.setPen(QPen(faint, 1.5));
        for (int row = 0; row * 26 < height + 30; ++row) {
            for (int column = 0; column * 30 < width + 30; ++column)
                p.drawPolygon(hexagon(QPointF(column * 30 + (row % 2) * 15, row * 26), 17));
        }
        break;
    default:
        p.setPen(QPen(faint, 2));
        for (int line = 0; line < 16; ++line) {
            QPainterPath wave;
            const double y = 20 + line * 25;
            const double phase = random.bounded(6.28);
            wave.moveTo(0, y);
            for (int x = 0; x <= width; x += 8)
                wave.lineTo(x, y + 7 * std::sin(x / 45.0 + phase));
            p.drawPath(wave);
        }
        break;
    }
}

QImage background(int kind)
{
    const int width = 640;
    const int height = 400;
    const Theme theme = themeOf(kind);
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient dark(0, 0, width * 0.3, height);
    dark.setColorAt(0, theme.darkTop);
    dark.setColorAt(1, theme.darkBottom);
    p.fillRect(image.rect(), dark);
    drawPattern(p, kind, theme.pattern, 28, width, height);

    // The pane: its right edge at half the width, its bottom at 36% of the
    // height, the corner between them rounded.
    QPainterPath pane;
    pane.addRoundedRect(QRectF(-40, -40, width * 0.5 + 40, height * 0.36 + 40), 28, 28);
    p.save();
    p.setClipPath(pane);
    p.fillRect(image.rect(), theme.pane);
    drawPattern(p, kind, theme.paneEdge, 8, width, height);
    p.restore();
    p.setPen(QPen(theme.paneEdge, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(pane);
    return image;
}

QImage aboutButton()
{
    QImage image = canvas(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient badge(QPointF(12, 10), 20);
    badge.setColorAt(0, QColor(120, 190, 255));
    badge.setColorAt(1, QColor(30, 90, 200));
    p.setPen(QPen(QColor(20, 60, 140), 1.5));
    p.setBrush(badge);
    p.drawEllipse(QPointF(16, 16), 14, 14);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(16, 9), 2.5, 2.5);
    p.drawRoundedRect(QRectF(13.5, 13, 5, 12), 2, 2);
    return image;
}

QImage exitButton()
{
    QImage image = canvas(22, 22);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient badge(QPointF(8, 7), 14);
    badge.setColorAt(0, QColor(255, 130, 110));
    badge.setColorAt(1, QColor(200, 30, 30));
    p.setPen(QPen(QColor(130, 20, 20), 1));
    p.setBrush(badge);
    p.drawEllipse(QPointF(11, 11), 10, 10);
    // the power sign
    QPen pen(Qt::white, 2);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(6, 6.5, 10, 10), 120 * 16, 300 * 16);
    p.drawLine(QPointF(11, 4.5), QPointF(11, 11));
    return image;
}

// The encryption window's icon: a padlock with a hexadecimal digit on its body.
QImage lockIcon()
{
    QImage image = canvas(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 100), 3.2));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(9, 3, 14, 17), 0, 180 * 16);
    p.drawLine(QPointF(9, 11.5), QPointF(9, 15));
    p.drawLine(QPointF(23, 11.5), QPointF(23, 15));
    QLinearGradient body(0, 14, 0, 31);
    body.setColorAt(0, QColor(255, 210, 90));
    body.setColorAt(1, QColor(215, 140, 20));
    p.setPen(QPen(QColor(120, 70, 10), 1));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(5, 14, 22, 17), 3, 3);
    p.setPen(QColor(110, 50, 0));
    QFont font = p.font();
    font.setPixelSize(12);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(5, 15, 22, 15), Qt::AlignCenter, QStringLiteral("A"));
    return image;
}

QImage mousePointer()
{
    QImage image = canvas(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrow;
    arrow.moveTo(1, 1);
    arrow.lineTo(1, 20);
    arrow.lineTo(6, 15.5);
    arrow.lineTo(10, 24);
    arrow.lineTo(13.5, 22.5);
    arrow.lineTo(9.5, 14);
    arrow.lineTo(16, 14);
    arrow.closeSubpath();
    QLinearGradient fill(0, 0, 16, 24);
    fill.setColorAt(0, QColor(255, 255, 255));
    fill.setColorAt(1, QColor(170, 230, 160));
    p.setPen(QPen(QColor(30, 60, 30), 1.3));
    p.setBrush(fill);
    p.drawPath(arrow);
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const QDir out(QString::fromLocal8Bit(argv[1]));
    bool ok = appIcon().save(out.filePath(QStringLiteral("appicon.png")));
    for (int n = 1; n <= 4; ++n)
        ok = saveIndexed(iconFrame(n - 1), out.filePath(QStringLiteral("icon%1.png").arg(n))) && ok;
    for (int n = 1; n <= 3; ++n)
        ok = background(n).save(out.filePath(QStringLiteral("back%1.jpg").arg(n)), "JPEG", 88) && ok;
    ok = aboutButton().save(out.filePath(QStringLiteral("about.png"))) && ok;
    ok = exitButton().save(out.filePath(QStringLiteral("exit.png"))) && ok;
    ok = mousePointer().save(out.filePath(QStringLiteral("pointer.png"))) && ok;
    ok = lockIcon().save(out.filePath(QStringLiteral("lock.png"))) && ok;
    return ok ? 0 : 1;
}
