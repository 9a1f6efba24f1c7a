// Writes Orvane's icon into a hicolor tree: scalable/apps/orvane.svg and NxN/apps/orvane.png.

#include <QDir>
#include <QFile>
#include <cstdio>

#include "app/app_icon.h"

// Failures are carried in written: once it is false, && skips the remaining steps and the exit
// code is 1. Icons saved before the failure stay on disk. Painting into a QImage needs no
// application object here.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_icons HICOLOR_FOLDER\n");
    return 2;
  }
  const QString root = QString::fromLocal8Bit(argv[1]);
  bool written = QDir().mkpath(root + QStringLiteral("/scalable/apps"));
  QFile svg(root + QStringLiteral("/scalable/apps/orvane.svg"));
  written = written && svg.open(QIODevice::WriteOnly) && svg.write(QByteArray::fromStdString(orvane::app::appIconSvg())) > 0;
  svg.close();
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    // arg fills both %1 marks, so 22 gives 22x22/apps.
    const QString folder = root + QStringLiteral("/%1x%1/apps").arg(size);
    written = written && QDir().mkpath(folder) && orvane::app::appIconImage(size).save(folder + QStringLiteral("/orvane.png"));
  }
  if (!written) std::fprintf(stderr, "make_icons: could not write the icons into %s\n", argv[1]);
  return written ? 0 : 1;
}
