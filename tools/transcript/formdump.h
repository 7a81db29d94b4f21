#ifndef FORMDUMP_H
#define FORMDUMP_H

#include <QStringList>

class QWidget;

// Every named widget and action of a window, one line each, sorted by objectName: its class,
// whether it is enabled and visible, and what it shows (value and range, check, text, picture,
// style sheet) where it has one; and each dial's needle, its value and scale.
QStringList formDump(const QWidget *window);

#endif // FORMDUMP_H
