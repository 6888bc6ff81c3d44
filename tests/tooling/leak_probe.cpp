// A program that leaks on purpose, the way this tree's code would: from a slot the event loop
// calls and from a method a script calls. Run under the tests' leak suppressions, each leak
// must still be reported (tests/tooling/CMakeLists.txt): the suppressions name only the
// toolkit's own allocations, never a stack that merely passes through the toolkit.
#include <QCoreApplication>
#include <QJSEngine>
#include <QObject>
#include <QTimer>

#include <cstring>

namespace {

class LeakProbe : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE void leakFromScript() { leak("script"); }
    void leakFromEventLoop() { leak("event loop"); }

private:
    static void leak(const char *where)
    {
        // Forgotten on purpose: nothing holds the copy once this returns.
        char *copy = new char[64];
        std::strncpy(copy, where, 63);
        copy[63] = '\0';
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    LeakProbe probe;
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (path == QLatin1String("script")) {
        QJSEngine engine;
        engine.globalObject().setProperty(QStringLiteral("probe"), engine.newQObject(&probe));
        QJSEngine::setObjectOwnership(&probe, QJSEngine::CppOwnership);
        engine.evaluate(QStringLiteral("probe.leakFromScript()"));
        return 0;
    }
    QTimer::singleShot(0, &probe, [&probe] {
        probe.leakFromEventLoop();
        QCoreApplication::quit();
    });
    return QCoreApplication::exec();
}

#include "leak_probe.moc"
