/*
 * Declares the picture builders, which take a pixel size and return a QImage, and the painting
 * helpers they share. drawFrontPanel instead paints into a caller's painter, so drawDevice can
 * place the label inside its own scaled layout.
 */
#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

enum class Lamp { On, Off, Error, Ready };

QImage drawLamp(Lamp lamp, int size);
QImage drawImportIcon(int size);
QImage drawExportIcon(int size);
QImage drawHelpIcon(int size);
QImage drawAppIcon(int size);
QImage drawDevice(int width, int height);
void drawFrontPanel(QPainter &p, const QRectF &panel);

// Shared painting helpers (paint.cpp).
QImage transparentImage(int width, int height);
void setUpPainter(QPainter &p);
void drawScrew(QPainter &p, QPointF centre, qreal radius);
void drawCentredText(QPainter &p, const QRectF &box, const QString &text, int pixelSize,
                     bool bold, const QColor &colour, const QString &family = "DejaVu Sans");
