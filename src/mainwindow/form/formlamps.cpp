// Form helper: the lamp pictures on the form (formlamps.h).

#include "mainwindow/form/formlamps.h"

#include "device/lamps.h"

#include <QLabel>
#include <QPixmap>
#include <QStringList>
#include <QWidget>

void showLampPicture(QWidget &form, const Device::LampInfo &lamp, const QString &picture)
{
    // A lamp whose label is not found on the form is passed over without a warning.
    if (auto *label = form.findChild<QLabel *>(lamp.lampName()))
        label->setPixmap(QPixmap(picture));
}

void showLamp(QWidget &form, const Device::LampInfo &lamp, bool lit)
{
    // The lamp table's entry, not this code, picks the image for each state.
    showLampPicture(form, lamp, lamp.picture(lit));
}

void showLampNotRead(QWidget &form, const Device::LampInfo &lamp)
{
    showLampPicture(form, lamp, QString::fromLatin1(Device::lampResetPicture));
}

void showLampsNotRead(QWidget &form, const QStringList &read)
{
    for (const Device::LampInfo &lamp : Device::lampTable()) {
        // Lamps are matched by their label's objectName; a lamp named in `read` keeps whatever
        // picture it already shows.
        if (!read.contains(lamp.lampName()))
            showLampNotRead(form, lamp);
    }
}
