#ifndef MAINWINDOW_FORM_CLAMPINGSPINBOX_H
#define MAINWINDOW_FORM_CLAMPINGSPINBOX_H

#include <QDoubleSpinBox>
#include <QSpinBox>

// The form's spin boxes. Qt's own drop the keystroke that takes a number past the maximum
// ("93" beside 90.0 stays "9") and put back the old value for one left below the minimum. These
// keep a plain number typed past either bound while it is being typed and make it that bound on
// Enter or when the box loses focus; the value then changes as for any other. Text that is no
// plain number, or has more decimals than the box shows, is refused as before.
class ClampingSpinBox : public QSpinBox
{
    Q_OBJECT

public:
    explicit ClampingSpinBox(QWidget *parent = nullptr);

    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;
};

class ClampingDoubleSpinBox : public QDoubleSpinBox
{
    Q_OBJECT

public:
    explicit ClampingDoubleSpinBox(QWidget *parent = nullptr);

    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;
};

#endif // MAINWINDOW_FORM_CLAMPINGSPINBOX_H
