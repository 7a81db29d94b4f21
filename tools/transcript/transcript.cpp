/*
 * Records what a running session does between steps, writing one numbered folder per step. The
 * constructor installs a Qt message handler that reaches this instance through a file-scope
 * pointer and files each log line into a main-thread or a worker list under a mutex. The
 * destructor restores the previous handler. record() drains those lists and uses counters to pick
 * up only the frames, message boxes and file dialogs added since the last step. It also takes the
 * status texts gathered since watch(), dumps the forms and copies the program folder. Every
 * written text passes through placeheld so run-dependent names become fixed placeholders.
 */
#include "transcript.h"

#include "dialoganswerer.h"
#include "formdump.h"
#include "vrkstandin.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QMainWindow>
#include <QMutexLocker>
#include <QStatusBar>
#include <QThread>

namespace {

// Only the most recently constructed Transcript receives log lines; while this is null, lines are
// dropped, and only fatal ones still abort.
Transcript *current = nullptr;

QString typeName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return QStringLiteral("debug");
    case QtInfoMsg: return QStringLiteral("info");
    case QtWarningMsg: return QStringLiteral("warning");
    case QtCriticalMsg: return QStringLiteral("critical");
    case QtFatalMsg: return QStringLiteral("fatal");
    }
    // Reached only for a value outside the listed enum members.
    return QStringLiteral("?");
}

// record uses a null result to skip live.txt, so that file exists only for steps taken while a
// visible "RealTimes" window is open.
QWidget *openLiveWindow()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String("RealTimes") && window->isVisible())
            return window;
    }
    return nullptr;
}

} // namespace

Transcript::Transcript(const QString &outFolder, const QString &appDir, VrkStandIn &device,
                       DialogAnswerer &answers)
    : m_out(outFolder)
    , m_appDir(appDir)
    , m_device(device)
    , m_answers(answers)
{
    current = this;
    // The previous handler is kept only so the destructor can reinstall it; messageHandler does
    // not forward to it.
    m_previousHandler = qInstallMessageHandler(&Transcript::messageHandler);
}

Transcript::~Transcript()
{
    qInstallMessageHandler(m_previousHandler);
    current = nullptr;
}

void Transcript::watch(QMainWindow *window)
{
    m_window = window;
    // The window is the context object, so the connection ends with it; texts pile up until
    // statusLines drains them.
    QObject::connect(window->statusBar(), &QStatusBar::messageChanged, window,
                     [this](const QString &text) { m_statusHistory << text; });
}

void Transcript::messageHandler(QtMsgType type, const QMessageLogContext &context,
                                const QString &message)
{
    if (current)
        current->traceLine(type, context, message);
    // Installing a handler replaces Qt's default one, so a fatal message must still end the
    // program here, after its line is traced.
    if (type == QtFatalMsg)
        abort();
}

// No file or line: a move of code between files changes those and nothing else.
void Transcript::traceLine(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QString line = typeName(type) + QLatin1Char(' ')
                         + QLatin1String(context.category ? context.category : "-")
                         + QLatin1Char(' ')
                         + QLatin1String(context.function ? context.function : "-")
                         + QStringLiteral(" | ") + message;
    // Worker threads log concurrently, hence the lock; keeping the threads apart keeps each file's
    // order fixed even when the two threads interleave differently.
    const bool mainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
    QMutexLocker locker(&m_traceLock);
    (mainThread ? m_mainTrace : m_workerTrace) << line;
}

QString Transcript::placeheld(QString text) const
{
    // Skipped while no port name is known.
    if (!m_device.portName().isEmpty())
        text.replace(m_device.portName(), QStringLiteral("<port>"));
    // For example, with appDir "/tmp/a", the text "/tmp/a/LOGS" is written as "<appdir>/LOGS".
    return text.replace(m_appDir, QStringLiteral("<appdir>"));
}

QByteArray Transcript::placeheld(QByteArray bytes) const
{
    if (!m_device.portName().isEmpty())
        bytes.replace(m_device.portName().toUtf8(), "<port>");
    return bytes.replace(m_appDir.toUtf8(), "<appdir>");
}

QStringList Transcript::takeTrace(QStringList &lines)
{
    // Swapping under the lock empties the list and hands over its lines in one step, so a line
    // logged meanwhile lands in the next step.
    QMutexLocker locker(&m_traceLock);
    QStringList taken;
    taken.swap(lines);
    return taken;
}

QStringList Transcript::newFrames()
{
    const QVector<VrkStandIn::Frame> frames = m_device.frames();
    QStringList lines;
    // For example, with m_framesDone at 5 and 8 frames now, indices 5 to 7 are written, each as
    // hex bytes separated by spaces ("01 a2").
    for (int i = m_framesDone; i < frames.size(); ++i)
        lines << QString::fromLatin1(frames.at(i).bytes.toHex(' '));
    m_framesDone = frames.size();
    return lines;
}

QStringList Transcript::newMessages()
{
    QStringList lines;
    const QList<DialogAnswerer::Message> messages = m_answers.messages();
    // Message boxes and file dialogs each keep their own counter, in the same manner as newFrames.
    for (int i = m_messagesDone; i < messages.size(); ++i)
        lines << QStringLiteral("box \"%1\": %2").arg(messages.at(i).title, messages.at(i).text);
    m_messagesDone = messages.size();
    const QStringList folders = m_answers.fileDialogDirectories();
    for (int i = m_dialogsDone; i < folders.size(); ++i)
        lines << QStringLiteral("file dialog in ") + folders.at(i);
    m_dialogsDone = folders.size();
    return lines;
}

QStringList Transcript::statusLines()
{
    QStringList lines;
    for (const QString &text : qAsConst(m_statusHistory))
        lines << QStringLiteral("shown: ") + text;
    // Cleared so each step lists only texts shown since the step before.
    m_statusHistory.clear();
    if (m_window)
        lines << QStringLiteral("now: ") + m_window->statusBar()->currentMessage();
    return lines;
}

bool Transcript::writeLines(const QDir &folder, const QString &name, const QStringList &lines)
{
    QFile file(folder.filePath(name));
    // On failure m_error names the file and record stops there; an empty list still produces an
    // empty file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_error = QStringLiteral("cannot write ") + file.fileName();
        return false;
    }
    for (const QString &line : lines)
        file.write(placeheld(line).toUtf8() + '\n');
    return true;
}

// Every file below the program folder, its content with the placeholders, in name order.
bool Transcript::copyProgramFiles(const QDir &folder)
{
    const QDir app(m_appDir);
    QStringList entries; // empty folders too: LOGS/ and CONFIG/ exist before anything is in them
    QDirIterator it(m_appDir, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << app.relativeFilePath(it.next());
    // Sorted so the copy order, and thus any failure point, is the same in every run.
    entries.sort();
    for (const QString &relative : qAsConst(entries)) {
        const QString target = folder.filePath(QStringLiteral("files/") + relative);
        if (QFileInfo(app.filePath(relative)).isDir()) {
            QDir().mkpath(target);
            continue;
        }
        QDir().mkpath(QFileInfo(target).path());
        QFile source(app.filePath(relative));
        QFile copy(target);
        if (!source.open(QIODevice::ReadOnly) || !copy.open(QIODevice::WriteOnly)) {
            m_error = QStringLiteral("cannot copy ") + relative;
            return false;
        }
        // Whole contents are read at once and placeholders are applied to the raw bytes.
        copy.write(placeheld(source.readAll()));
    }
    return true;
}

bool Transcript::record(const QString &step)
{
    ++m_steps;
    // For example, the third step "read-all" becomes "03-read-all"; from the hundredth step on,
    // the number has three digits.
    const QString name = QStringLiteral("%1-%2").arg(m_steps, 2, 10, QLatin1Char('0')).arg(step);
    if (!m_out.mkpath(name)) {
        m_error = QStringLiteral("cannot make ") + m_out.filePath(name);
        return false;
    }
    const QDir folder(m_out.filePath(name));
    QWidget *live = openLiveWindow();
    // The && chain stops at the first failure, leaving later files unwritten and m_error
    // describing that failure.
    return writeLines(folder, QStringLiteral("trace.txt"), takeTrace(m_mainTrace))
           && writeLines(folder, QStringLiteral("trace-worker.txt"), takeTrace(m_workerTrace))
           && writeLines(folder, QStringLiteral("frames.txt"), newFrames())
           && writeLines(folder, QStringLiteral("status.txt"), statusLines())
           && writeLines(folder, QStringLiteral("messages.txt"), newMessages())
           && (!m_window || writeLines(folder, QStringLiteral("form.txt"), formDump(m_window)))
           && (!live || writeLines(folder, QStringLiteral("live.txt"), formDump(live)))
           && copyProgramFiles(folder);
}
