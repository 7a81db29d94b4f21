/*
 * Compares a label's pixmap with each PNG in :/images, in name order, and returns the base name of
 * the first exact match.
 */
#include "shownpicture.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>

QString shownPicture(const QLabel *label)
{
    // A null label and a label without a pixmap both give an empty result.
    const QPixmap shown = label ? label->pixmap(Qt::ReturnByValue) : QPixmap();
    if (shown.isNull())
        return QString();
    const QImage image = shown.toImage();
    const QDir images(QStringLiteral(":/images"), QStringLiteral("*.png"));
    for (const QFileInfo &file : images.entryInfoList(QDir::Files, QDir::Name)) {
        // Only the pictures of the same size are worth loading.
        if (QImageReader(file.filePath()).size() != shown.size())
            continue;
        // Both sides pass through QPixmap before toImage, so the comparison is between images
        // converted the same way.
        if (QPixmap(file.filePath()).toImage() == image)
            return file.completeBaseName();
    }
    return QString();
}
