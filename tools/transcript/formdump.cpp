/*
 * Turns a window's form into sorted text lines, one for each named widget, each named action and
 * each dial needle, so two states of a form can be compared as text. formDump gathers the lines
 * with their sort keys, then stable-sorts them by name. widgetLine writes the common part and
 * valueOf the part for each kind. quoted and flag keep every value on one line and in a fixed
 * spelling.
 */
#include "formdump.h"

#include "gauge/gaugeneedleitem.h"
#include "shownpicture.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QWidget>

#include <algorithm>

namespace {

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

QString quoted(const QString &text)
{
    // Newlines become a literal \n, so a multi-line text never splits a widget's line.
    return QLatin1Char('"') + QString(text).replace(QLatin1Char('\n'), QLatin1String("\\n"))
           + QLatin1Char('"');
}

QStringList comboItems(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << quoted(box->itemText(i));
    return items;
}

// What the widget shows, for the kinds that show something.
QString valueOf(const QWidget *widget)
{
    // The first cast that matches decides the description. Doubles use 10 significant digits, so a
    // maximum such as 99999.99 prints in full.
    if (auto *box = qobject_cast<const QDoubleSpinBox *>(widget))
        return QStringLiteral("text=%1 range=%2..%3 decimals=%4")
            .arg(quoted(box->text()))
            .arg(box->minimum(), 0, 'g', 10)
            .arg(box->maximum(), 0, 'g', 10)
            .arg(box->decimals());
    if (auto *box = qobject_cast<const QSpinBox *>(widget))
        return QStringLiteral("text=%1 range=%2..%3")
            .arg(quoted(box->text()))
            .arg(box->minimum())
            .arg(box->maximum());
    if (auto *slider = qobject_cast<const QAbstractSlider *>(widget))
        return QStringLiteral("value=%1 range=%2..%3")
            .arg(slider->value())
            .arg(slider->minimum())
            .arg(slider->maximum());
    // Check boxes and radio buttons land here as buttons. checked= appears only when the button is
    // checkable.
    if (auto *button = qobject_cast<const QAbstractButton *>(widget))
        return QStringLiteral("text=%1").arg(quoted(button->text()))
               + (button->isCheckable() ? QStringLiteral(" checked=") + flag(button->isChecked())
                                        : QString());
    if (auto *box = qobject_cast<const QComboBox *>(widget))
        return QStringLiteral("current=%1 items=[%2]")
            .arg(quoted(box->currentText()), comboItems(box).join(QLatin1Char(',')));
    if (auto *edit = qobject_cast<const QLineEdit *>(widget))
        return QStringLiteral("text=%1").arg(quoted(edit->text()));
    if (auto *label = qobject_cast<const QLabel *>(widget))
        return QStringLiteral("text=%1 picture=%2").arg(quoted(label->text()), shownPicture(label));
    if (auto *group = qobject_cast<const QGroupBox *>(widget))
        return QStringLiteral("title=%1").arg(quoted(group->title()))
               + (group->isCheckable() ? QStringLiteral(" checked=") + flag(group->isChecked())
                                       : QString());
    // An empty result tells widgetLine to add nothing after the flags.
    return QString();
}

QString widgetLine(const QWidget *widget)
{
    QString line = widget->objectName() + QLatin1Char(' ') + widget->metaObject()->className()
                   + QStringLiteral(" enabled=") + flag(widget->isEnabled())
                   + QStringLiteral(" visible=") + flag(widget->isVisible());
    const QString value = valueOf(widget);
    if (!value.isEmpty())
        line += QLatin1Char(' ') + value;
    // The style sheet is listed only when one is set on the widget itself.
    if (!widget->styleSheet().isEmpty())
        line += QStringLiteral(" style=") + quoted(widget->styleSheet());
    return line;
}

QString actionLine(const QAction *action)
{
    return action->objectName() + QStringLiteral(" QAction enabled=") + flag(action->isEnabled())
           + QStringLiteral(" text=") + quoted(action->text())
           + (action->isCheckable() ? QStringLiteral(" checked=") + flag(action->isChecked())
                                    : QString());
}

// A dial's needle is no widget: it goes by the name of the nearest named widget around it.
QString needleLine(const GaugeNeedleItem *needle)
{
    QString owner;
    // Climbs the parents until one has a non-empty name; if none has one, the line starts with
    // ".needle". A needle under an unnamed item inside "gauge1" becomes "gauge1.needle".
    for (const QObject *o = needle->parent(); o && owner.isEmpty(); o = o->parent())
        owner = o->objectName();
    return owner + QStringLiteral(".needle GaugeNeedleItem value=%1 range=%2..%3")
                       .arg(double(needle->value()), 0, 'g', 10)
                       .arg(double(needle->scaleMin()), 0, 'g', 10)
                       .arg(double(needle->scaleMax()), 0, 'g', 10);
}

bool named(const QObject *object)
{
    const QString name = object->objectName();
    // Names beginning with qt_ are left out, as are empty ones.
    return !name.isEmpty() && !name.startsWith(QLatin1String("qt_"));
}

} // namespace

QStringList formDump(const QWidget *window)
{
    QList<QPair<QString, QString>> lines; // objectName, line
    // findChildren searches the whole tree, not only direct children.
    for (const QWidget *widget : window->findChildren<QWidget *>()) {
        if (named(widget))
            lines.append({widget->objectName(), widgetLine(widget)});
    }
    for (const QAction *action : window->findChildren<QAction *>()) {
        if (named(action))
            lines.append({action->objectName(), actionLine(action)});
    }
    for (const GaugeNeedleItem *needle : window->findChildren<GaugeNeedleItem *>()) {
        const QString line = needleLine(needle);
        // The key is the line's first field, such as "gauge1.needle", so needles sort among the
        // widgets by their owner's name.
        lines.append({line.section(QLatin1Char(' '), 0, 0), line});
    }
    // Stable: two objects of one name keep the order in which the form made them.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    // The sort keys are dropped; only the lines are returned.
    QStringList out;
    for (const auto &line : lines)
        out << line.second;
    return out;
}
