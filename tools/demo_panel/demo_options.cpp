/*
 * Turns the demo server's command line into a DemoOptions value and decides which request paths
 * the test switches affect. Parsing runs in two steps: QCommandLineParser checks the option names
 * and their values' presence, then the values are converted and copied into the struct. Number
 * errors are gathered in one flag that is tested at the end, while a syntax error or an unreadable
 * file returns at once. The resulting scope is what switchesApplyTo() later compares paths with.
 */
#include "demo_options.h"

#include <QCommandLineParser>
#include <QFile>

#include <cstdio>

// A given scope replaces the three default prefixes instead of narrowing them, so it can also
// reach a path outside them, such as "/sub/". The comparison is plain text: "/user/order" matches
// "/user/order/fetch" and would match "/user/orders" too.
bool DemoOptions::switchesApplyTo(const QString &path) const
{
    if (!scope.isEmpty())
        return path.startsWith(scope);
    return path.startsWith(QStringLiteral("/passport/")) ||
           path.startsWith(QStringLiteral("/guest/")) || path.startsWith(QStringLiteral("/user/"));
}

// Asking for help gives nullopt just as an error does, so a caller cannot tell the two apart from
// the result.
std::optional<DemoOptions> parseDemoOptions(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("A local stand-in for the provider panel, with in-memory state."));
    parser.addHelpOption();
    // number() goes by isSet(), which ignores default values, so the default written here is not
    // what it returns. Its fallback argument below and the initialiser in DemoOptions repeat the
    // number; change all three together.
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("Port on 127.0.0.1 (0 picks a free one)."),
                                  QStringLiteral("N"), QStringLiteral("18480"));
    const QCommandLineOption email(QStringLiteral("email"), QStringLiteral("Demo account e-mail."),
                                   QStringLiteral("ADDRESS"));
    const QCommandLineOption password(QStringLiteral("password"),
                                      QStringLiteral("Demo account password."),
                                      QStringLiteral("TEXT"));
    const QCommandLineOption appVersion(QStringLiteral("app-version"),
                                        QStringLiteral("Version announced by the update route."),
                                        QStringLiteral("VERSION"));
    const QCommandLineOption openDelay(QStringLiteral("open-delay-ms"),
                                       QStringLiteral("Time a paid order stays opening."),
                                       QStringLiteral("MS"));
    const QCommandLineOption requestTime(
        QStringLiteral("request-time-ms"),
        QStringLiteral("Time a request may take to arrive whole (408 past it)."),
        QStringLiteral("MS"));
    const QCommandLineOption subscription(
        QStringLiteral("subscription"),
        QStringLiteral("Serve this file as the subscription instead of the built-in one."),
        QStringLiteral("FILE"));
    const QCommandLineOption delay(QStringLiteral("delay-ms"),
                                   QStringLiteral("Delay every affected reply."),
                                   QStringLiteral("MS"));
    const QCommandLineOption status(QStringLiteral("status"),
                                    QStringLiteral("Answer affected requests with 401 or 403."),
                                    QStringLiteral("CODE"));
    const QCommandLineOption envelope(QStringLiteral("error-envelope"),
                                      QStringLiteral("Answer 200 with a refusing envelope."));
    const QCommandLineOption wrongKinds(QStringLiteral("wrong-kinds"),
                                        QStringLiteral("Send numbers and flags as texts."));
    const QCommandLineOption drop(QStringLiteral("drop-connections"),
                                  QStringLiteral("Close the connection without an answer."));
    const QCommandLineOption lose(
        QStringLiteral("lose-replies"),
        QStringLiteral("Carry out the request, then close the connection without an answer."));
    const QCommandLineOption scope(QStringLiteral("only"),
                                   QStringLiteral("Apply the test switches only under this path."),
                                   QStringLiteral("PREFIX"));
    const QCommandLineOption nodePorts(
        QStringLiteral("node-ports"),
        QStringLiteral("Ports of the demo nodes on 127.0.0.1, in order, comma-separated."),
        QStringLiteral("N,N,..."));
    parser.addOptions({port, email, password, appVersion, openDelay, requestTime, subscription,
                       delay, status, envelope, wrongKinds, drop, lose, scope, nodePorts});
    // Unlike process(), parse() neither prints nor exits on its own, which is why errors and
    // --help are handled by hand here. It takes the first argument as the program name and skips
    // it.
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "%s\n", qPrintable(parser.errorText()));
        return std::nullopt;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        std::printf("%s", qPrintable(parser.helpText()));
        return std::nullopt;
    }

    DemoOptions options;
    bool ok = true;
    // An absent option gives the fallback and leaves ok alone. A malformed or negative value
    // clears ok for good: "1s" fails to convert, returns 0 and makes the whole parse fail at the
    // end, whatever the later options hold.
    const auto number = [&](const QCommandLineOption &option, int fallback) {
        if (!parser.isSet(option))
            return fallback;
        bool valid = false;
        const int value = parser.value(option).toInt(&valid);
        ok = ok && valid && value >= 0;
        return value;
    };
    // The narrowing comes before the range check, so 70000 is briefly stored as 4464. The next
    // line clears ok, and the struct is then discarded.
    const int portValue = number(port, 18480);
    options.port = static_cast<quint16>(portValue);
    ok = ok && portValue <= 65535;
    options.openDelayMs = number(openDelay, options.openDelayMs);
    options.requestTimeMs = number(requestTime, options.requestTimeMs);
    options.delayMs = number(delay, 0);
    options.forcedStatus = number(status, 0);
    // Zero means that no status is forced, so "--status 0" equals leaving the option out. Codes
    // such as 500 are refused.
    if (options.forcedStatus != 0 && options.forcedStatus != 401 && options.forcedStatus != 403)
        ok = false;
    if (parser.isSet(email))
        options.email = parser.value(email);
    if (parser.isSet(password))
        options.password = parser.value(password);
    if (parser.isSet(appVersion))
        options.appVersion = parser.value(appVersion);
    if (parser.isSet(subscription)) {
        // This returns before ok is tested, so with both a bad number and an unreadable file only
        // the file is reported.
        QFile file(parser.value(subscription));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(file.fileName()));
            return std::nullopt;
        }
        options.subscription = file.readAll();
    }
    options.errorEnvelope = parser.isSet(envelope);
    options.wrongKinds = parser.isSet(wrongKinds);
    options.dropConnections = parser.isSet(drop);
    options.loseReplies = parser.isSet(lose);
    // An absent option gives an empty string, which selects the default prefixes in
    // switchesApplyTo().
    options.scope = parser.value(scope);
    if (parser.isSet(nodePorts)) {
        // Spaces around a number are accepted, as in "21001, 21002". An empty item fails to
        // convert, so "21001,,21003" is refused and no position can be skipped. Zero is refused
        // too, unlike for --port.
        for (const QString &text : parser.value(nodePorts).split(QLatin1Char(','))) {
            bool valid = false;
            const int value = text.trimmed().toInt(&valid);
            ok = ok && valid && value > 0 && value <= 65535;
            options.nodePorts << static_cast<quint16>(value);
        }
    }
    if (!ok) {
        std::fprintf(stderr, "invalid number in the options\n");
        return std::nullopt;
    }
    return options;
}
