// PelmoCore: the proxy core the application starts as a child process. Its only argument is
// the path of the application's Unix-domain socket, which it connects to and serves.
#include "core_engine.h"
#include "core_link.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: PelmoCore <socket path>\n");
        return 2;
    }
    // SIGTERM keeps its default action: the application stops the core with it.
    pelmo::CoreEngine engine;
    pelmo::CoreLink link(QString::fromLocal8Bit(argv[1]), &engine);
    link.start();
    return QCoreApplication::exec();
}
