#ifndef OPERATORINPUT_H
#define OPERATORINPUT_H

#include <QString>

class QAbstractButton;
class QAbstractSpinBox;
class QComboBox;
class QDoubleSpinBox;
class QSlider;
class QSpinBox;

// What an operator does to the form, done as the operator does it: mouse and keyboard events
// delivered to the widgets, so that a disabled widget refuses them and every signal the program
// listens to (clicked, buttonClicked, sliderMoved, valueChanged) comes from the widget itself.
namespace OperatorInput {

// A left click where the operator aims: the middle of a push button, the indicator of a check box
// or radio button. False when the widget is disabled or hidden (the click is then not sent).
bool click(QAbstractButton *button);

// Selects the whole text of the box, types `text` key by key and presses Enter. False when the
// box is disabled or read-only.
bool type(QAbstractSpinBox *box, const QString &text);
// The value as the operator types it: in the box's locale, with the box's decimals.
bool type(QDoubleSpinBox *box, double value);
bool type(QSpinBox *box, int value);

// Picks the item with that text; false when the box is disabled or has no such item.
bool choose(QComboBox *box, const QString &text);

// Presses the handle, drags it with the button held until the slider stands at `target` (or as
// near as its pixels allow) and releases it. Returns the value the slider ends at, or INT_MIN
// when the handle could not be grabbed (a disabled slider, for one).
int drag(QSlider *slider, int target);

// A left click on the groove beside the handle, on the side with more room (a page step that
// way). False when the slider is disabled or hidden.
bool clickGroove(QSlider *slider);

} // namespace OperatorInput

#endif // OPERATORINPUT_H
