// Export of the form's device settings into a configuration file, with the values that
// write-all would send, in decimal. Nothing is sent to the device.
// Values it changes: transfer (the file object goes).

#include "ui_mainwindow.h"
#include "daylogs/daylog.h"
#include "device/configfile.h"
#include "device/registermap.h"
#include "host/appdir.h"
#include "mainwindow/form/registervalues.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/texts.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSaveFile>

namespace {

// Writes the text into a file beside the target that replaces it only once all of it is
// written, so that a failed export leaves the old file as it was. A target that is no regular
// file (a device) cannot be replaced by another file: it is written in place.
bool saveConfigFile(const QString &name, const QByteArray &text)
{
    const QFileInfo target(name);
    if (target.exists() && !target.isFile()) {
        QFile out(name);
        const bool written =
            out.open(QIODevice::WriteOnly) && out.write(text) == text.size() && out.flush();
        out.close();
        return written && out.error() == QFileDevice::NoError;
    }
    QSaveFile out(name);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    // Flushed here: commit() takes a buffer that went out only in part for written.
    if (out.write(text) != text.size() || !out.flush()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

// The name to save under, or an empty one when the operator cancelled. A name without a suffix
// gets ".txt", as the file dialog of the system the program was first written for gives it; the
// dialog adds it itself before it asks whether to replace a file, and the check after it covers
// a name that the dialog's own rule passes over (a dot in a folder of a typed path). A name with
// any dot in it counts as one with a suffix and is kept as it is.
QString askConfigFileName(QWidget *parent, const QString &dayFolder)
{
    QFileDialog dialog(parent, QStringLiteral("Сохранить файл конфигурации как..."), dayFolder,
                       QStringLiteral("Text Files (*.txt)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QString name = dialog.selectedFiles().value(0);
    if (name.isEmpty() || QFileInfo(name).fileName().contains(QLatin1Char('.')))
        return name;
    return name + QStringLiteral(".txt");
}

} // namespace

void MainWindow::on_export_config_triggered()
{
    QMessageBox confirmation;
    confirmation.setText(QStringLiteral("Экпортировать конфигурацию?"));
    confirmation.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    confirmation.setIcon(QMessageBox::Information);
    confirmation.setDefaultButton(QMessageBox::Ok);
    if (confirmation.exec() != QMessageBox::Ok)
        return;

    // Dated by the same clock as the logs.
    const QString dayFolder = configFolderPath() + dayFolderName(logClockNow().date());
    if (!QDir(dayFolder).exists())
        QDir().mkdir(dayFolder);

    const QString name = askConfigFileName(this, dayFolder);
    if (name.isEmpty())
        return;

    const RegisterGroups groups{grp_vhod1,       grp_vhod2, grp_set_vrk,
                                grp_set_vrk_lin, grp_rele,  grp_bouderate};
    Device::ExportState state;
    for (const Device::WriteStep &step : Device::writeOrder()) {
        if (const std::optional<int> value =
                formRegisterValue(step.index, *this, groups, range_vhod1))
            state.values.insert(step.index, *value);
    }
    state.skipRs485 = inputsInUse.setpointOut();
    state.idUstrChanged = linkState.id_ustr_changed == 1;
    state.bouderateChanged = linkState.bouderate_changed == 1;
    const QByteArray text = Device::configFileText(Device::exportConfigLines(lst_addr_all, state));

    transfer.dropFile();
    if (!saveConfigFile(name, text)) {
        QMessageBox::critical(this, QString::fromUtf8(texts::errorTitle),
                              QStringLiteral("Не удалось сохранить файл ") + name);
        return;
    }
    QMessageBox::information(this, QStringLiteral("Сообщение"),
                             QStringLiteral("Настройки конфигурации экспортированны"));
}
