#include "dialoganswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>

namespace {
const char acceptingProperty[] = "dialogAnswererAccepting";
} // namespace

DialogAnswerer::DialogAnswerer(QObject *parent)
    : QObject(parent)
{
    m_timer.setInterval(10);
    connect(&m_timer, &QTimer::timeout, this, &DialogAnswerer::poll);
    m_timer.start();
}

void DialogAnswerer::expectMessageBox(QMessageBox::StandardButton answer)
{
    m_answers.enqueue({false, answer, QString()});
}

void DialogAnswerer::expectFileDialog(const QString &fileToChoose)
{
    m_answers.enqueue({true, QMessageBox::NoButton, fileToChoose});
}

void DialogAnswerer::clear()
{
    m_answers.clear();
    m_messages.clear();
    m_fileDialogDirectories.clear();
    m_fileDialogNameFilters.clear();
}

void DialogAnswerer::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;

    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        m_messages.append({box->windowTitle(), box->text(), box->icon()});
        QAbstractButton *button = nullptr;
        if (!m_answers.isEmpty() && !m_answers.head().fileDialog)
            button = box->button(m_answers.dequeue().button);
        if (!button)
            button = box->defaultButton() ? static_cast<QAbstractButton *>(box->defaultButton())
                                          : box->escapeButton();
        if (button)
            button->click();
        else
            box->done(QMessageBox::Cancel);
        return;
    }

    if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
        if (dialog->property(acceptingProperty).toBool())
            return;
        m_fileDialogDirectories.append(dialog->directory().absolutePath());
        m_fileDialogNameFilters.append(dialog->nameFilters());
        QString file;
        if (!m_answers.isEmpty() && m_answers.head().fileDialog)
            file = m_answers.dequeue().file;
        if (file.isEmpty()) {
            dialog->reject();
        } else {
            // selectFile leaves the name field alone while it has the focus, as it has once
            // the dialog is the active window.
            if (QWidget *focused = dialog->focusWidget())
                focused->clearFocus();
            dialog->selectFile(file);
            // selectFile() resolves a path whose folder does not exist against the dialog's own
            // folder; the operator's typed path is taken as it stands.
            if (dialog->selectedFiles().value(0) != file) {
                if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                    edit->setText(file);
            }
            // Accepted from outside this slot: accepting may open a box of its own (whether to
            // replace a file that exists), and this timer cannot fire again while its slot runs.
            dialog->setProperty(acceptingProperty, true);
            QTimer::singleShot(0, dialog, [dialog] {
                QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
                dialog->setProperty(acceptingProperty, false);
            });
        }
    }
}
