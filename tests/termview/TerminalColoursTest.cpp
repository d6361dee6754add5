// The terminal painted with the default colours: each kind of line shows in its own colour
// on black. Set ORVALE_TERMINAL_SHOT to a file name to keep the picture.
#include <QImage>
#include <algorithm>

#include "TerminalFixture.h"

namespace {

const char kCluster[] =
    "*** Connected to DB0ABC ***\r\n"
    "login: K1ABC\r\n"
    "Hello K1ABC, 412 nodes *** 5 users online\r\n"
    "DX de K1ABC:     14025.0  JA1XYZ       CQ CQ            1200Z\r\n"
    "WWV de W1AW <18>:   SFI=150, A=5, K=1, No Storms\r\n"
    "WCY de DK0WCY-1 <17> : K=2 expK=3 A=8 R=95 SFI=152\r\n"
    "To ALL de G3XYZ: QRV on 14.200 SSB for the next hour\r\n"
    "DX de W1AW:       7010.0  VK2ABC       tnx QSO          1201Z\r\n";

QRgb Rgb(std::uint32_t bgr) { return qRgb(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

// Glyph edges are blended into the black background, so a pixel is compared with each colour
// by the proportions of its channels; dim pixels tell too little and are skipped (-1).
int ColourOf(QRgb pixel, const QList<QRgb>& colours) {
    auto proportions = [](QRgb c, double out[3]) {
        double top = std::max({qRed(c), qGreen(c), qBlue(c)});
        out[0] = qRed(c) / top;
        out[1] = qGreen(c) / top;
        out[2] = qBlue(c) / top;
    };
    if (std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)}) < 128) return -1;
    double p[3];
    proportions(pixel, p);
    int best = -1;
    double bestDistance = 0;
    for (int i = 0; i < colours.size(); ++i) {
        double c[3];
        proportions(colours[i], c);
        double distance = 0;
        for (int k = 0; k < 3; ++k) distance += (p[k] - c[k]) * (p[k] - c[k]);
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

class TerminalColoursTest : public TerminalFixture {};

TEST_F(TerminalColoursTest, EachKindOfLineShowsInItsColourOnBlack) {
    // The default colours; a larger font than the default gives glyphs solid enough to
    // tell their colour from the blending at their edges.
    TerminalStyles colours;
    colours.fontSize = 14;
    terminal_.ApplyTerminalStyles(colours);
    parent_->resize(640, 240);
    terminal_.View()->setGeometry(1, 2, 638, 236);
    terminal_.SetAutoScroll(false);
    parent_->show();
    terminal_.AppendToTerminal(kCluster);
    QImage picture = parent_->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QString keep = qEnvironmentVariable("ORVALE_TERMINAL_SHOT");
    if (!keep.isEmpty()) picture.save(keep);

    const QRgb plain = Rgb(colours.textColor), spot = Rgb(colours.spotsColor),
               report = Rgb(colours.wwvColor), announcement = Rgb(colours.announcesColor),
               message = Rgb(colours.messageColor);
    const QRgb expected[] = {message, plain, plain, spot, report, report, announcement, spot};
    const QList<QRgb> all = {plain, spot, report, announcement, message};
    QPoint origin = terminal_.View()->mapTo(parent_.get(), QPoint(0, 0));
    for (int line = 0; line < 8; ++line) {
        long position = terminal_.Send(tessary::SCI_POSITIONFROMLINE, line);
        int top = static_cast<int>(terminal_.Send(2165 /* SCI_POINTYFROMPOSITION */, 0, position));
        int height = static_cast<int>(terminal_.Send(2279 /* SCI_TEXTHEIGHT */, line));
        int counts[5] = {};
        int total = 0;
        for (int y = top; y < top + height; ++y) {
            for (int x = 0; x < terminal_.View()->width() - 20; ++x) {
                QPoint at = origin + QPoint(x, y) + QPoint(1, 1);
                if (!picture.rect().contains(at)) continue;
                int colour = ColourOf(picture.pixel(at), all);
                if (colour < 0) continue;
                ++counts[colour];
                ++total;
            }
        }
        ASSERT_GT(total, 20) << "line " << line;
        for (int colour = 0; colour < all.size(); ++colour) {
            bool wanted = all[colour] == expected[line] || (line == 2 && all[colour] == message);
            if (wanted) {
                EXPECT_GT(counts[colour] * 10, total) << "line " << line << " colour " << colour;
            } else {
                EXPECT_LT(counts[colour] * 20, total) << "line " << line << " colour " << colour;
            }
        }
    }
    EXPECT_EQ(QColor(picture.pixel(origin + QPoint(600, 200))).rgb(), qRgb(0, 0, 0));
}

}  // namespace
