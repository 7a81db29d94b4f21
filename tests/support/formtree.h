#ifndef FORMTREE_H
#define FORMTREE_H

#include <QList>
#include <QObject>
#include <QStringList>

class QWidget;

// The objects of a form built on a window: every object under it, depth first in the order of
// creation, that carries an objectName of its own. Qt's internal parts of widgets (named "qt_...")
// and the window's own layout are left out.
QList<QObject *> formObjects(QObject *window);

// The named form object of that name, or null.
template<typename T>
T *formObject(QObject *window, const char *name)
{
    return window->findChild<T *>(QString::fromLatin1(name));
}

// What the operator sees of a window's controls, one line each: the text of every spin box, the
// check of every checkable button and whether each named widget is enabled. Two snapshots
// compare equal when nothing of that changed.
QStringList formSnapshot(const QWidget *window);

#endif // FORMTREE_H
