// Draws Pinelume's images into the folder named on the command line; the build runs it.
// Everything is drawn from fixed seeds, so running it again gives the same pixels.

#include "appicon.h"
#include "bitmapfile.h"
#include "glyphstrip.h"
#include "treepicture.h"

#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>

namespace {

bool writeImage(const QDir &folder, const QString &name, const QImage &image)
{
    const QString path = folder.filePath(name);
    // The picture is a bitmap the program shows without decoding it, for a quick start.
    const bool written = name.endsWith(QLatin1String(".bmp")) ? writeTopDownBitmap(image, path)
                                                              : image.save(path, "PNG");
    if (written)
        return true;
    std::fprintf(stderr, "pinelume_imagegen: cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: pinelume_imagegen <output folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("icons"))) {
        std::fprintf(stderr, "pinelume_imagegen: cannot create %s\n", argv[1]);
        return 1;
    }

    // Screens at twice the density get their own pictures, named the way Qt looks for them.
    bool written = true;
    for (const int scale : { 1, 2 }) {
        const QString suffix = scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale);
        written = writeImage(folder, "tree" + suffix + ".bmp", drawTreePicture(scale)) && written;
        written = writeImage(folder, "glyphs" + suffix + ".png", drawGlyphStrip(scale)) && written;
    }
    for (const int size : IconSizes) {
        const QString name = QStringLiteral("icons/%1.png").arg(size);
        written = writeImage(folder, name, drawAppIcon(size)) && written;
    }
    return written ? 0 : 1;
}
