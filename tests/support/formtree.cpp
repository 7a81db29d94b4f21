/*
 * Walks a window's object tree in two ways: formObjects recurses through children() depth first,
 * keeping named objects and skipping Qt-internal subtrees and the window's own layout.
 * formSnapshot instead uses findChildren to list spin box texts, checkable button states and
 * enabled states, one line each.
 */
#include "formtree.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QLayout>
#include <QWidget>

namespace {

void collect(QObject *object, QObject *window, QList<QObject *> &out)
{
    const auto children = object->children();
    for (QObject *child : children) {
        const QString name = child->objectName();
        // Only the layout set on the window itself is skipped, together with its subtree; layouts
        // of inner widgets are kept.
        const bool windowLayout = object == window && window->isWidgetType()
                                  && static_cast<QObject *>(static_cast<QWidget *>(window)->layout()) == child;
        if (name.startsWith(QLatin1String("qt_")) || windowLayout)
            continue;
        // Unnamed objects are not listed but are still searched, so named widgets inside them are
        // found.
        if (!name.isEmpty())
            out.append(child);
        collect(child, window, out);
    }
}

} // namespace

QStringList formSnapshot(const QWidget *window)
{
    QStringList state;
    const auto boxes = window->findChildren<QAbstractSpinBox *>();
    for (const QAbstractSpinBox *box : boxes)
        state << box->objectName() + "=" + box->text();
    const auto buttons = window->findChildren<QAbstractButton *>();
    for (const QAbstractButton *button : buttons) {
        if (button->isCheckable())
            state << button->objectName() + (button->isChecked() ? " on" : " off");
    }
    const auto widgets = window->findChildren<QWidget *>();
    for (const QWidget *widget : widgets) {
        // Only this part filters out unnamed and "qt_" widgets; the spin box and button lines
        // above are not filtered by name.
        if (!widget->objectName().isEmpty() && !widget->objectName().startsWith("qt_"))
            state << widget->objectName() + (widget->isEnabled() ? " enabled" : " disabled");
    }
    return state;
}

QList<QObject *> formObjects(QObject *window)
{
    QList<QObject *> out;
    collect(window, window, out);
    return out;
}
