/*
 * Works form widgets through real mouse and key events from QTest instead of setters. Each entry
 * point checks that its widget can be reached and reports whether the input was sent. The slider
 * functions rebuild the style option the slider paints with, ask the style where the handle lies,
 * and then press, move and release there. The helpers in the anonymous namespace compute those aim
 * points and send moves with the button held.
 */
#include "operatorinput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionSlider>
#include <QTest>

#include <climits>

namespace OperatorInput {

namespace {

bool reachable(const QWidget *widget)
{
    // A null widget also counts as unreachable.
    return widget && widget->isEnabled() && widget->isVisible();
}

// Where a click lands: on the indicator of a check box or radio button (their text may be far
// narrower than the widget), in the middle of anything else.
QPoint aimPoint(QAbstractButton *button)
{
    // The option is filled as the button would paint itself, so the style returns the same
    // indicator rectangle that appears on screen.
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    if (qobject_cast<QCheckBox *>(button))
        return button->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, button).center();
    if (qobject_cast<QRadioButton *>(button))
        return button->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, button).center();
    return button->rect().center();
}

// Mirrors the option the slider paints with, so subControlRect places the handle where the slider
// actually draws it.
QStyleOptionSlider sliderOption(const QSlider *slider)
{
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.subControls = QStyle::SC_None;
    option.activeSubControls = QStyle::SC_None;
    option.orientation = slider->orientation();
    option.maximum = slider->maximum();
    option.minimum = slider->minimum();
    option.tickPosition = slider->tickPosition();
    option.tickInterval = slider->tickInterval();
    // On a horizontal slider, inverted appearance and a right-to-left layout each flip the
    // direction. A vertical slider counts as upside down unless its appearance is inverted.
    option.upsideDown = slider->orientation() == Qt::Horizontal
                            ? slider->invertedAppearance() != (option.direction == Qt::RightToLeft)
                            : !slider->invertedAppearance();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    option.singleStep = slider->singleStep();
    option.pageStep = slider->pageStep();
    if (slider->orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    return option;
}

void moveHeld(QWidget *widget, const QPoint &at)
{
    // The move carries no changing button, but the left button is held, as in a real drag.
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

} // namespace

bool click(QAbstractButton *button)
{
    if (!reachable(button))
        return false;
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, aimPoint(button));
    return true;
}

bool type(QAbstractSpinBox *box, const QString &text)
{
    // A read-only box would ignore the keys, so it counts as refusing the input.
    if (!reachable(box) || box->isReadOnly())
        return false;
    box->setFocus(Qt::OtherFocusReason);
    // Ctrl+A selects the old text so that the typed keys replace it. Enter then makes the box
    // interpret the text as its value.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Enter);
    return true;
}

bool type(QDoubleSpinBox *box, double value)
{
    // The value is formatted with the box's own locale and decimals. For example, 1.2 in a
    // two-decimal box with a comma locale is typed as "1,20".
    return type(static_cast<QAbstractSpinBox *>(box),
                box->locale().toString(value, 'f', box->decimals()));
}

bool type(QSpinBox *box, int value)
{
    return type(static_cast<QAbstractSpinBox *>(box), box->locale().toString(value));
}

bool choose(QComboBox *box, const QString &text)
{
    if (!reachable(box))
        return false;
    // findText matches exactly and case-sensitively by default, so a near match counts as missing.
    const int index = box->findText(text);
    if (index < 0)
        return false;
    box->setCurrentIndex(index);
    return true;
}

int drag(QSlider *slider, int target)
{
    if (!reachable(slider))
        return INT_MIN;
    const QStyleOptionSlider option = sliderOption(slider);
    const QRect handle = slider->style()->subControlRect(QStyle::CC_Slider, &option,
                                                          QStyle::SC_SliderHandle, slider);
    QPoint at = handle.center();
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, at);
    // If the press did not grab the handle, the button is released again and INT_MIN is reported.
    if (!slider->isSliderDown()) {
        QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, at);
        return INT_MIN;
    }

    // Pixel by pixel along the groove, the way the value has to go, until it is reached or
    // passed (then the nearer of the last two positions is kept).
    const bool horizontal = slider->orientation() == Qt::Horizontal;
    const bool valueGrowsWithPixels = !option.upsideDown;
    // The pixel direction is +1 when moving the way the value grows on screen. For example, on a
    // plain vertical slider (upsideDown) standing at 10 with a target of 40, the value must rise
    // but the pixels must fall, so towards is -1 and the drag goes upward.
    const int towards = (target > slider->sliderPosition()) == valueGrowsWithPixels ? 1 : -1;
    const QPoint step = horizontal ? QPoint(towards, 0) : QPoint(0, towards);
    const int span = horizontal ? slider->width() : slider->height();
    // The limit of twice the slider's length ends the loop when the value stops changing, such as
    // at the end of the groove.
    for (int i = 0; i < 2 * span && slider->sliderPosition() != target; ++i) {
        const int before = slider->sliderPosition();
        moveHeld(slider, at + step);
        const int after = slider->sliderPosition();
        // The value can jump over the target when one pixel covers more than one value step.
        const bool passed = (before < target && after > target) || (before > target && after < target);
        if (passed) {
            // The closer of the last two positions is kept. For example, with a target of 7,
            // before 6 and after 9, the handle moves back and ends at 6 with at unchanged.
            if (qAbs(after - target) > qAbs(before - target))
                moveHeld(slider, at); // back to the nearer position
            else
                at += step;
            break;
        }
        at += step;
    }
    // The release happens where the handle was last moved to.
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, at);
    return slider->value();
}

bool clickGroove(QSlider *slider)
{
    if (!reachable(slider))
        return false;
    const QStyleOptionSlider option = sliderOption(slider);
    const QRect handle = slider->style()->subControlRect(QStyle::CC_Slider, &option,
                                                          QStyle::SC_SliderHandle, slider);
    QPoint at = handle.center();
    // Aims at the middle of the larger free stretch. For example, with a width of 200 and the
    // handle spanning 20..39, before is 20 and after is 161, so the click lands at 39 + 80 = 119.
    if (slider->orientation() == Qt::Horizontal) {
        const int before = handle.left();
        const int after = slider->width() - handle.right();
        at.setX(before > after ? before / 2 : handle.right() + after / 2);
    } else {
        const int above = handle.top();
        const int below = slider->height() - handle.bottom();
        at.setY(above > below ? above / 2 : handle.bottom() + below / 2);
    }
    QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, at);
    return true;
}

} // namespace OperatorInput
