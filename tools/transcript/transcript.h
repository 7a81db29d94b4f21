#ifndef TRANSCRIPT_H
#define TRANSCRIPT_H

#include <QByteArray>
#include <QDir>
#include <QMutex>
#include <QString>
#include <QStringList>

class DialogAnswerer;
class QMainWindow;
class VrkStandIn;

// The record of a session, one folder a step (01-connect, 02-read-all, ...), each with what
// happened since the step before:
//     trace.txt         debug and warning lines of the main thread: type, category, function, text
//     trace-worker.txt  the same of every other thread (the RS-485 worker)
//     frames.txt        the frames the stand-in received, in hex
//     status.txt        every status-bar text shown, then the one standing now
//     messages.txt      each message box (title, text) and the folder each file dialog opened in
//     form.txt          the main window's named widgets and actions (formDump)
//     live.txt          the live window's, while one is open
//     files/            every file of the program folder (settings.ini, LOGS/, CONFIG/)
// The pty's name and the temporary program folder, which differ from run to run, are written
// as <port> and <appdir>.
class Transcript
{
public:
    Transcript(const QString &outFolder, const QString &appDir, VrkStandIn &device,
               DialogAnswerer &answers);
    ~Transcript();
    Transcript(const Transcript &) = delete;
    Transcript &operator=(const Transcript &) = delete;

    void watch(QMainWindow *window); // its status bar, and its form at each step
    bool record(const QString &step); // false when the step's folder could not be written
    QString error() const { return m_error; }

private:
    static void messageHandler(QtMsgType type, const QMessageLogContext &context,
                               const QString &message);
    void traceLine(QtMsgType type, const QMessageLogContext &context, const QString &message);
    QString placeheld(QString text) const;
    QByteArray placeheld(QByteArray bytes) const;
    QStringList takeTrace(QStringList &lines);
    QStringList newFrames();
    QStringList newMessages();
    QStringList statusLines();
    bool writeLines(const QDir &folder, const QString &name, const QStringList &lines);
    bool copyProgramFiles(const QDir &folder);

    QDir m_out;
    QString m_appDir;
    VrkStandIn &m_device;
    DialogAnswerer &m_answers;
    QMainWindow *m_window = nullptr;
    int m_steps = 0;
    int m_framesDone = 0;
    int m_messagesDone = 0;
    int m_dialogsDone = 0;
    QStringList m_statusHistory;
    QMutex m_traceLock;
    QStringList m_mainTrace;
    QStringList m_workerTrace;
    QtMessageHandler m_previousHandler = nullptr;
    QString m_error;
};

#endif // TRANSCRIPT_H
