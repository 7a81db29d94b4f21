// The wheel goes to a spin box or slider of the form only while it has the keyboard focus.

#include "mainwindow/form/wheelwithfocus.h"

#include <QAbstractSpinBox>
#include <QEvent>
#include <QSlider>
#include <QWidget>

namespace {

class WheelNeedsFocus : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Wheel || static_cast<QWidget *>(watched)->hasFocus())
            return false;
        // Filtered out and not accepted: Qt offers the wheel to the parents in turn, up to the
        // scroll area.
        event->ignore();
        return true;
    }
};

} // namespace

void takeWheelOnlyWithFocus(QWidget &form)
{
    auto *filter = new WheelNeedsFocus(&form);
    const auto boxes = form.findChildren<QAbstractSpinBox *>();
    for (QAbstractSpinBox *box : boxes)
        box->installEventFilter(filter);
    const auto sliders = form.findChildren<QSlider *>();
    for (QSlider *slider : sliders)
        slider->installEventFilter(filter);
}
