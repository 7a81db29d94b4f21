// Runs one fixed operator session against the regulator stand-in on a pseudo-terminal and
// writes down, step by step, what the program did: its trace, the frames on the line, the status
// bar, the message boxes, the form's state and the files it keeps (see transcript.h). Two runs
// of one build give the same folder; `diff -r` of the folders of two builds shows where their
// behaviour differs.
//
//     QT_QPA_PLATFORM=offscreen vrk_transcript <output folder>
#include "daylogs/daylog.h"
#include "host/appfont.h"
#include "session.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char **argv)
{
    Q_INIT_RESOURCE(resources);
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: vrk_transcript <output folder>\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(out) || !QDir(out).isEmpty()) {
        std::fprintf(stderr, "vrk_transcript: %s must be a new or empty folder\n", argv[1]);
        return 2;
    }
    QApplication::setFont(applicationFont());
    // The logs are dated by a clock that stands still: the same day and time in every run.
    setLogClock([] { return QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)); });

    bool done = false;
    QString error;
    {
        Session session(out);
        done = session.run();
        error = session.error();
    }
    setLogClock({});
    if (!done) {
        std::fprintf(stderr, "vrk_transcript: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
