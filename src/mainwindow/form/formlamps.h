#ifndef MAINWINDOW_FORM_FORMLAMPS_H
#define MAINWINDOW_FORM_FORMLAMPS_H

// Form helper: the pictures of the lamps on the form. The lamp table (device/lamps.h) names
// each lamp's label and its pictures.

#include <QStringList>

class QWidget;
namespace Device {
struct LampInfo;
}

// Puts a picture on a lamp of the form (found by the objectName the register map gives it).
void showLampPicture(QWidget &form, const Device::LampInfo &lamp, const QString &picture);
// The lamp lit or not, with the picture of that state.
void showLamp(QWidget &form, const Device::LampInfo &lamp, bool lit);
// The lamp dark, as one not read shows: its register got no answer.
void showLampNotRead(QWidget &form, const Device::LampInfo &lamp);
// Every lamp dark but those named in `read` (objectNames): no device connected, or one that
// gave no answer for the others.
void showLampsNotRead(QWidget &form, const QStringList &read = QStringList());

#endif // MAINWINDOW_FORM_FORMLAMPS_H
