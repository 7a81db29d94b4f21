// Import of a configuration file into the form. Nothing is sent to the device; the operator
// writes the form with write-all afterwards.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "appdir.h"
#include "exchange/configfile.h"
#include "exchange/registermap.h"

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

    const QString name = QFileDialog::getOpenFileName(nullptr, QStringLiteral("Импорт конфигурации"),
                                                      appDirPath(), QStringLiteral(".*txt"));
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
    import_values.clear();
    pairConfigParts(configFileParts(configFileLines(content)), import_values);
    if (!hasRegisterEntry(import_values)) {
        QMessageBox::critical(this, QStringLiteral("Ошибка импорта"),
                              QStringLiteral("В файле не найдено ни одного параметра: ") + name);
        return;
    }

    // In key order, so that 0010 sets up the form before the values that depend on it, and the
    // burst period (0050) is in place when the ramp (0051) is judged against it.
    for (auto it = import_values.cbegin(); it != import_values.cend(); ++it) {
        const int index = registerIndexOf(it.key());
        double half = 0.0;
        if (index == reg_set_vrk_razgon) {
            half = oneDecimal(ui->spin_set_vrk_periody->text().toDouble()) * 0.5;
            qDebug() << "set_value_max1" << it.value() << half;
        }

        const ImportCheck check = checkImportValue(it.key(), it.value(), half);
        if (check.verdict == ImportCheck::PassOver)
            continue;
        if (check.verdict == ImportCheck::Refused) {
            QMessageBox::critical(this, QStringLiteral("Ошибка импорта"),
                                  QStringLiteral("Не верный параметр по адресу ") + it.key());
            return;
        }

        const int v = check.v;
        const double d = check.d;
        switch (index) {
        case reg_vhod1_type:
            set_checked_rdb_vhod_1(v);
            checked_vhod1_clicked(v);
            ui->gr_box_485->setEnabled(false);
            break;
        case reg_set_vrk:
            set_checked_rdb_set_vrk(v);
            break;
        case reg_set_vrk_lin:
            set_checked_rdb_set_vrk_lin(v);
            break;
        case reg_set_vrk_nar:
            ui->slider_set_vrk_nar->setValue(v);
            ui->spin_set_vrk_nar->setValue(oneDecimal(d / 10));
            break;
        case reg_set_vrk_spad:
            ui->slider_set_vrk_spad->setValue(v);
            ui->spin_set_vrk_spad->setValue(oneDecimal(d / 10));
            break;
        case reg_set_vrk_periody:
            ui->slider_set_vrk_periody->setValue(v);
            ui->spin_set_vrk_periody->setValue(v);
            break;
        case reg_set_vrk_razgon:
            ui->slider_set_vrk_razgon->setMaximum(int(half * 10));
            setRampMaximum(half);
            // The slider counts tenths of a period. When the box already holds v, no change of
            // the box follows to put the slider right, so it is put at its place here.
            ui->slider_set_vrk_razgon->setValue(10 * v);
            ui->spin_set_vrk_razgon->setValue(v);
            break;
        case reg_set_vrk_perehod:
            ui->slider_set_vrk_perhod->setValue(v);
            ui->spin_set_vrk_perehod->setValue(v);
            break;
        case reg_set_vrk_kommut:
            ui->slider_set_vrk_kommut->setValue(v);
            ui->spin_set_vrk_kommut->setValue(v);
            break;
        case reg_rs_485:
            ui->spin_rs_485->setValue(d / 10);
            break;
        case reg_parametr_out_min:
            ui->slider_parametr_out_min->setMaximum(1000);
            ui->spin_parametr_out_min->setValue(d / 10);
            ui->slider_parametr_out_max->setMinimum(int(d));
            ui->spin_parametr_out_max->setMinimum(d / 10);
            ui->slider_rs_485->setMinimum(int(d));
            vivod_min = int(d);
            break;
        case reg_parametr_out_max:
            ui->slider_parametr_out_min->setMaximum(int(d));
            ui->spin_parametr_out_min->setMaximum(d / 10);
            ui->spin_parametr_out_max->setValue(d / 10);
            ui->slider_rs_485->setMaximum(int(d));
            vivod_max = int(d);
            break;
        case reg_rele:
            set_checked_rdb_rele(v);
            break;
        case reg_id_ustr:
            ui->slider_set_id_ustr->setValue(v);
            ui->spin_set_id_ustr->setValue(v);
            break;
        case reg_bouderate:
            set_checked_rdb_bouderate(v);
            break;
        default:
            break;
        }
    }
}
