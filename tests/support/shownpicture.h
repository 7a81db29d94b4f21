#ifndef SHOWNPICTURE_H
#define SHOWNPICTURE_H

#include <QString>

class QLabel;

// Which of the program's pictures a label shows: the base name of the :/images/<name>.png it
// holds ("on", "off", "errors", "ready", ...), an empty text when it shows none of them.
// Each picture is loaded as the program loads it, into a QPixmap, and both sides are read back
// through the same QPixmap-to-QImage conversion: the premultiplied round trip rounds alike on
// both, whatever SIMD path the CPU takes. The test must have registered the resources
// (Q_INIT_RESOURCE(resources)).
QString shownPicture(const QLabel *label);

#endif // SHOWNPICTURE_H
