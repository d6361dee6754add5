// Writes the program's icon files from its own artwork: orvale.svg and orvale-N.png for
// each size given. Usage: make_icons FOLDER SIZE...
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <cstdio>

#include "platform/Artwork.h"

int main(int argc, char** argv) {
    // With only a folder given, the SVG is still written and no PNG is.
    if (argc < 2) {
        std::fputs("usage: make_icons FOLDER SIZE...\n", stderr);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);

    // The SVG is drawn at 64 units in a 64 by 64 view box, so it scales from the same coordinates.
    QSvgGenerator svg;
    svg.setFileName(folder + QStringLiteral("/orvale.svg"));
    svg.setSize(QSize(64, 64));
    svg.setViewBox(QRect(0, 0, 64, 64));
    svg.setTitle(QStringLiteral("Orvale"));
    svg.setDescription(QStringLiteral("A mast sending waves"));
    {
        QPainter painter(&svg);
        platform::PaintAboutPicture(painter, 64);
    }

    for (int i = 2; i < argc; ++i) {
        // A size that is not a positive number stops with code 2, and files already written stay.
        const int size = QByteArray(argv[i]).toInt();
        if (size <= 0) return 2;
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // The image starts transparent so only the artwork is opaque.
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            platform::PaintAboutPicture(painter, size);
        }
        // A failed save stops with code 1.
        if (!image.save(folder + QStringLiteral("/orvale-%1.png").arg(size))) return 1;
    }
    return 0;
}
