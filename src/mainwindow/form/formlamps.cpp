// Form helper: the lamp pictures on the form (formlamps.h).

#include "mainwindow/form/formlamps.h"

#include "device/lamps.h"

#include <QLabel>
#include <QPixmap>
#include <QWidget>

void showLampPicture(QWidget &form, const Device::LampInfo &lamp, const QString &picture)
{
    if (auto *label = form.findChild<QLabel *>(lamp.lampName()))
        label->setPixmap(QPixmap(picture));
}

void showLamp(QWidget &form, const Device::LampInfo &lamp, bool lit)
{
    showLampPicture(form, lamp, lamp.picture(lit));
}
