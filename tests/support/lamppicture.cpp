/*
 * Finds which known lamp picture a label shows by comparing its pixmap, pixel for pixel, with each
 * resource image in turn.
 */
#include "lamppicture.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>

QString lampPicture(const QLabel *lamp)
{
    const QPixmap shown = lamp->pixmap(Qt::ReturnByValue);
    if (shown.isNull())
        return QString();
    // Both images are converted to ARGB32, so a difference in format alone cannot make equal
    // pictures compare unequal.
    const QImage image = shown.toImage().convertToFormat(QImage::Format_ARGB32);
    for (const char *name : {"on", "off", "errors", "ready"}) {
        const QImage picture = QImage(QStringLiteral(":/images/%1.png").arg(QLatin1String(name)))
                                   .convertToFormat(QImage::Format_ARGB32);
        // A resource that fails to load is null and is skipped, not matched.
        if (!picture.isNull() && picture == image)
            return QLatin1String(name);
    }
    return QString();
}
