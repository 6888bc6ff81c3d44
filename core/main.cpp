// PelmoCore: the proxy core the application starts as a child process. Its only argument is
// the path of the application's Unix-domain socket, which it connects to and serves.
#include "core_engine.h"
#include "core_link.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>

int main(int argc, char *argv[])
{
    // A headless program with nothing to share a GLib loop with: Qt's own event loop is
    // leaner per request.
    qputenv("QT_NO_GLIB", "1");
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: PelmoCore <socket path>\n");
        return 2;
    }
    // SIGTERM keeps its default action: the application stops the core with it.
    pelmo::CoreEngine engine;
    // Tests name a file that records the actions the core received.
    if (const QByteArray journal = qgetenv("PELMO_JOURNAL"); !journal.isEmpty())
        engine.setJournal(journal.toStdString());
    // Tests set a smaller allowance of work for the patterns of a job.
    if (const QByteArray work = qgetenv("PELMO_JOB_WORK"); !work.isEmpty())
        engine.setJobWork(work.toULongLong());
    pelmo::CoreLink link(QString::fromLocal8Bit(argv[1]), &engine);
    link.start();
    return QCoreApplication::exec();
}
