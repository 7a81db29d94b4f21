#include "formtree.h"

#include <QLayout>
#include <QWidget>

namespace {

void collect(QObject *object, QObject *window, QList<QObject *> &out)
{
    const auto children = object->children();
    for (QObject *child : children) {
        const QString name = child->objectName();
        const bool windowLayout = object == window && window->isWidgetType()
                                  && static_cast<QObject *>(static_cast<QWidget *>(window)->layout()) == child;
        if (name.startsWith(QLatin1String("qt_")) || windowLayout)
            continue;
        if (!name.isEmpty())
            out.append(child);
        collect(child, window, out);
    }
}

} // namespace

QList<QObject *> formObjects(QObject *window)
{
    QList<QObject *> out;
    collect(window, window, out);
    return out;
}
