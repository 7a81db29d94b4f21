/*
 * Builds a new Arial font at 8 points on every call.
 */
#include "host/appfont.h"

QFont applicationFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    return font;
}
