#ifndef MAINWINDOW_FORM_LEVELBOXES_H
#define MAINWINDOW_FORM_LEVELBOXES_H

// The level boxes of an input couple to their sliders and bound each other only while their
// input is in use: while it is not, their signals are blocked.

#include <QDoubleSpinBox>

inline void blockLevelBoxes(QDoubleSpinBox *minBox, QDoubleSpinBox *maxBox, bool block)
{
    minBox->blockSignals(block);
    maxBox->blockSignals(block);
}

#endif // MAINWINDOW_FORM_LEVELBOXES_H
