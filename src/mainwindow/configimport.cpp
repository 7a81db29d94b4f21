// Import of a configuration file into the form. Nothing is sent to the device; the operator
// writes the form with write-all afterwards.
// Values it changes: import_values; the handlers it runs change theirs (formrules.cpp,
// slidercoupling.cpp).

#include "ui_mainwindow.h"
#include "device/configfile.h"
#include "device/registermap.h"
#include "host/appdir.h"
#include "mainwindow/form/registervalues.h"
#include "mainwindow/mainwindow.h"

#include <QDebug>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QStatusBar>

namespace {

// An exported file takes a few hundred bytes; anything larger is no configuration file and is
// refused before it is read.
constexpr qint64 maxConfigFileSize = 1024 * 1024;

// The whole file, or nothing when it does not exist, cannot be read or is too large.
bool readWholeFile(const QString &name, QByteArray *content)
{
    QFile in(name);
    if (!in.exists() || !in.open(QIODevice::ReadOnly) || in.size() > maxConfigFileSize)
        return false;
    // Bounded as well for a file that grows meanwhile or tells no size (a pipe, a device).
    *content = in.read(maxConfigFileSize + 1);
    return in.error() == QFileDevice::NoError && content->size() <= maxConfigFileSize;
}

} // namespace

void MainWindow::on_import_config_triggered()
{
    QMessageBox confirmation;
    confirmation.setText(QStringLiteral("Импортировать конфигурацию?"));
    confirmation.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    confirmation.setIcon(QMessageBox::Information);
    confirmation.setDefaultButton(QMessageBox::Ok);
    if (confirmation.exec() != QMessageBox::Ok)
        return;

    const QString name =
        QFileDialog::getOpenFileName(nullptr, QStringLiteral("Импорт конфигурации"), appDirPath(),
                                     QStringLiteral("Text Files (*.txt)"));
    if (name.isEmpty()) {
        ui->statusBar->showMessage(QStringLiteral("Документ не выбран"), 1000);
        return;
    }
    qDebug() << name;

    QByteArray content;
    if (!readWholeFile(name, &content)) {
        QMessageBox::critical(this, QStringLiteral("Ошибка импорта"),
                              QStringLiteral("Не удалось открыть файл ") + name);
        return;
    }

    // Only this file counts: a key it lacks must not keep the value of an earlier file.
    import_values = Device::parseConfigFile(content);
    if (!Device::hasRegisterEntry(import_values)) {
        QMessageBox::critical(this, QStringLiteral("Ошибка импорта"),
                              QStringLiteral("В файле не найдено ни одного параметра: ") + name);
        return;
    }

    // In key order, so that 0010 sets up the form before the values that depend on it, and the
    // burst period (0050) is in place when the ramp (0051) is judged against it.
    for (auto it = import_values.cbegin(); it != import_values.cend(); ++it) {
        const int index = Device::registerIndexOf(it.key());
        double half = 0.0;
        if (index == Device::reg_set_vrk_razgon) {
            half = halfBurstPeriod(*ui->spin_set_vrk_periody);
            qDebug() << "set_value_max1" << it.value() << half;
        }
        const Device::ImportCheck check = Device::checkImportValue(it.key(), it.value(), half);
        if (check.verdict == Device::ImportCheck::PassOver)
            continue;
        if (check.verdict == Device::ImportCheck::Refused
            || (index == Device::reg_parametr_out_min && check.v > importedOutputMaximum())) {
            QMessageBox::critical(this, QStringLiteral("Ошибка импорта"),
                                  QStringLiteral("Не верный параметр по адресу ") + it.key());
            return;
        }
        setRegisterControls(index, check.v, ControlSource::File);
        followImportedRegister(index, check.v);
    }
}

// The output maximum that an import leaves in force, in tenths of a percent: the file's own, or
// the form's when the file has none. The minimum is never set above it.
int MainWindow::importedOutputMaximum() const
{
    const QString key = lst_addr_all.value(Device::reg_parametr_out_max);
    if (import_values.contains(key))
        return import_values.value(key).toInt();
    return Device::encodeTenths(ui->spin_parametr_out_max->value());
}

// What the operator's own choice of an imported value would run besides setting its controls.
void MainWindow::followImportedRegister(int index, int value)
{
    switch (index) {
    case Device::reg_vhod1_type:
        checked_vhod1_clicked(value);
        ui->gr_box_485->setEnabled(false);
        break;
    case Device::reg_id_ustr:
        // The address coupling judges the form's address also when the box already held the
        // imported value.
        on_spin_set_id_ustr_valueChanged(ui->spin_set_id_ustr->value());
        break;
    case Device::reg_bouderate:
        checked_rs_485_settings(value); // the radios' judgement, which the setter does not run
        break;
    default:
        break;
    }
}
