// horavane-thumbnailer -s SIZE INPUT OUTPUT: the file browser's thumbnail of a state package as a PNG of SIZE x
// SIZE pixels (a freedesktop thumbnailer, registered by share/thumbnailers/horavane.thumbnailer). Exits 0 with
// the PNG written; 1 when the package has no picture to show (nothing is written, the browser keeps its own
// icon); 2 for a wrong command line or an output that cannot be written. Reads two members of the package at
// most, writes nothing else, needs no display.
#include "quicklook/PackageReader.h"
#include "quicklook/PackageThumbnail.h"

#include <QtCore/QSaveFile>
#include <QtCore/QString>

#include <cstdio>
#include <cstring>

namespace {

int usage(const char* why) {
    std::fprintf(stderr, "horavane-thumbnailer: %s\nUsage: horavane-thumbnailer -s SIZE PACKAGE OUTPUT.png\n", why);
    return 2;
}

}   // namespace

int main(int argc, char** argv) {
    int side = 0;
    const char* input = nullptr;
    const char* output = nullptr;
    for (int i = 1; i < argc; ++i) {
        if ((std::strcmp(argv[i], "-s") == 0 || std::strcmp(argv[i], "--size") == 0) && i + 1 < argc) {
            bool ok = false;
            side = QString::fromLocal8Bit(argv[++i]).toInt(&ok);
            if (!ok || side <= 0 || side > PackageThumbnail::kMaxSide) {
                return usage("the size must be a whole number of pixels from 1 to 4096");
            }
        } else if (!input) {
            input = argv[i];
        } else if (!output) {
            output = argv[i];
        } else {
            return usage("too many arguments");
        }
    }
    if (side == 0 || !input || !output) {
        return usage("a size, a package and an output file are needed");
    }

    const QImage picture = PackageReader::image(QString::fromLocal8Bit(input));
    if (picture.isNull()) {
        return 1;
    }
    const QImage icon = PackageThumbnail::applicationIcon(side / 3.0, PackageThumbnail::iconDataFolders());
    const QImage thumbnail = PackageThumbnail::draw(picture, icon, side);
    if (thumbnail.isNull()) {
        return 1;
    }
    // Written whole or not at all: the browser never finds half a PNG.
    QSaveFile file(QString::fromLocal8Bit(output));
    if (!file.open(QIODevice::WriteOnly) || !thumbnail.save(&file, "PNG") || !file.commit()) {
        std::fprintf(stderr, "horavane-thumbnailer: cannot write %s\n", output);
        return 2;
    }
    return 0;
}
