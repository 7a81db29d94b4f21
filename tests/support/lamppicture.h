#ifndef LAMPPICTURE_H
#define LAMPPICTURE_H

#include <QString>

class QLabel;

// Which of the program's lamp pictures a label shows: "on", "off", "errors" or "ready" (the
// pictures :/images/<name>.png), an empty text when it shows none of them. The test must have
// registered the resources (Q_INIT_RESOURCE(resources)).
QString lampPicture(const QLabel *lamp);

#endif // LAMPPICTURE_H
