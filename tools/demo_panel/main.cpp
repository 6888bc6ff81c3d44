// tavrix-demo-panel: a loopback stand-in for the provider panel, for development and tests.
#include "demo_options.h"
#include "demo_panel.h"
#include "demo_panel_server.h"

#include <QCoreApplication>
#include <QHostAddress>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tavrix-demo-panel"));
    const auto options = parseDemoOptions(QCoreApplication::arguments());
    // The exit code tells the two cases apart: 0 when --help was given, 2 for any other refusal.
    if (!options)
        return QCoreApplication::arguments().contains(QStringLiteral("--help")) ? 0 : 2;

    DemoPanel panel(*options);
    DemoPanelServer server(panel);
    DemoIntake intake{std::chrono::milliseconds(options->requestTimeMs)};
    // The port is read back from the listener, so a requested port 0, for which Qt picks a free
    // one, still gives a usable base URL. A result of 0 therefore means that listening failed.
    const quint16 port =
        intake.listen(QHostAddress::LocalHost, options->port) ? intake.serverPort() : 0;
    if (port != 0)
        server.bind(&intake);
    if (port == 0) {
        std::fprintf(stderr, "tavrix-demo-panel: cannot listen on 127.0.0.1:%u\n",
                     unsigned(options->port));
        return 1;
    }
    const QString baseUrl = QStringLiteral("http://127.0.0.1:%1").arg(port);
    panel.setBaseUrl(baseUrl);
    std::printf("Tavrix demo panel listening on %s\n", qPrintable(baseUrl));
    std::printf("Demo account: %s / %s\n", qPrintable(options->email),
                qPrintable(options->password));
    // stdout is buffered when it goes to a pipe and exec() blocks, so without the flush a parent
    // process would wait for the address in vain.
    std::fflush(stdout);
    return app.exec();
}
