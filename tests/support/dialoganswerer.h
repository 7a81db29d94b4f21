#ifndef DIALOGANSWERER_H
#define DIALOGANSWERER_H

#include <QMessageBox>
#include <QObject>
#include <QQueue>
#include <QStringList>
#include <QTimer>

// Answers the modal message boxes and file dialogs that the program opens, from a timer that
// runs inside their nested event loops, and records what each message box said.
//
//   DialogAnswerer answers;
//   answers.expectMessageBox(QMessageBox::Ok);
//   answers.expectFileDialog("/tmp/x/out.txt");  // or QString() to cancel it
//   ... trigger the action ...
//   QCOMPARE(answers.messages().first().title, QString("Ошибка"));
//
// A message box that comes without an expected answer is answered with its default (or escape)
// button, and still recorded, so that a test never hangs on an unexpected box.
class DialogAnswerer : public QObject
{
    Q_OBJECT

public:
    struct Message
    {
        QString title;
        QString text;
        QMessageBox::Icon icon;
    };

    explicit DialogAnswerer(QObject *parent = nullptr);

    void expectMessageBox(QMessageBox::StandardButton answer);
    void expectFileDialog(const QString &fileToChoose);

    QList<Message> messages() const { return m_messages; }
    QStringList fileDialogDirectories() const { return m_fileDialogDirectories; }
    QList<QStringList> fileDialogNameFilters() const { return m_fileDialogNameFilters; }
    int pendingAnswers() const { return m_answers.size(); }
    void clear();

private:
    void poll();

    struct Answer
    {
        bool fileDialog;
        QMessageBox::StandardButton button;
        QString file;
    };

    QTimer m_timer;
    QQueue<Answer> m_answers;
    QList<Message> m_messages;
    QStringList m_fileDialogDirectories;
    QList<QStringList> m_fileDialogNameFilters;
};

#endif // DIALOGANSWERER_H
