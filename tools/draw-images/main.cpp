// Writes every picture of the program into the folder given as the first argument, and the
// program icon at the sizes the .ico holds into the folder given as the second argument.
#include "draw.h"

#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

namespace {

bool save(const QImage &image, const QString &path)
{
    if (image.save(path, "PNG"))
        return true;
    QTextStream(stderr) << "cannot write " << path << '\n';
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        QTextStream(stderr) << "usage: draw_images <images folder> <icon sizes folder>\n";
        return 2;
    }
    const QDir images(QString::fromLocal8Bit(argv[1]));
    const QDir iconSizes(QString::fromLocal8Bit(argv[2]));

    bool ok = save(drawLamp(Lamp::On, 128), images.filePath("on.png"))
            & save(drawLamp(Lamp::Off, 128), images.filePath("off.png"))
            & save(drawLamp(Lamp::Error, 128), images.filePath("errors.png"))
            & save(drawLamp(Lamp::Ready, 128), images.filePath("ready.png"))
            & save(drawImportIcon(256), images.filePath("import.png"))
            & save(drawExportIcon(256), images.filePath("export.png"))
            & save(drawHelpIcon(256), images.filePath("help.png"))
            & save(drawAppIcon(256), images.filePath("icons.png"))
            & save(drawDevice(700, 1138), images.filePath("VRK-5P-400 2018.png"));
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        ok &= save(drawAppIcon(size), iconSizes.filePath(QString("icon-%1.png").arg(size, 3, 10, QChar('0'))));
    return ok ? 0 : 1;
}
