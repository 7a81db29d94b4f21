#ifndef HOST_APPFONT_H
#define HOST_APPFONT_H

#include <QFont>

// The font the forms are laid out for. The forms carry a style sheet, and under a style sheet Qt
// hands no parent's font down to the children: a widget that sets no font of its own shows the
// application font, and a font that sets only a size takes its family from it.
QFont applicationFont();

#endif // HOST_APPFONT_H
