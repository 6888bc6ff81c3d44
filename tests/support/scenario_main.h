#pragma once

// main() for tests whose every function runs the whole application in its own fresh home
// (AppFixture holds one application per process): given test functions on its command line
// (as CTest gives one), the program runs them as QTEST_MAIN would; given none, it runs itself
// once per test function and fails when any run failed.

#include <QApplication>
#include <QMetaMethod>
#include <QProcess>
#include <QtTest>

#include <cstdio>

namespace scenario {

// The test functions of `object`: its private slots other than QtTest's own.
inline QStringList testFunctions(const QMetaObject &object)
{
    static const QStringList own{QStringLiteral("initTestCase"), QStringLiteral("cleanupTestCase"),
                                 QStringLiteral("init"), QStringLiteral("cleanup")};
    QStringList out;
    for (int i = object.methodOffset(); i < object.methodCount(); ++i) {
        const QMetaMethod method = object.method(i);
        const QString name = QString::fromLatin1(method.name());
        if (method.methodType() == QMetaMethod::Slot && method.access() == QMetaMethod::Private &&
            method.parameterCount() == 0 && !own.contains(name) && !name.endsWith("_data"))
            out << name;
    }
    return out;
}

template <typename Test> int run(int argc, char *argv[])
{
    QApplication qtApp(argc, argv);
    QApplication::setAttribute(Qt::AA_Use96Dpi, true);
    Test test;
    QStringList arguments = QApplication::arguments();
    const bool named = std::any_of(arguments.begin() + 1, arguments.end(),
                                   [](const QString &a) { return !a.startsWith('-'); });
    if (named)
        return QTest::qExec(&test, argc, argv);
    int failed = 0;
    for (const QString &function : testFunctions(Test::staticMetaObject)) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QApplication::applicationFilePath(), arguments.mid(1) << function);
        if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit ||
            child.exitCode() != 0) {
            std::fprintf(stderr, "FAIL   : %s (in its own process)\n", qPrintable(function));
            ++failed;
        }
    }
    return failed;
}

} // namespace scenario

#define TAVRIX_SCENARIO_MAIN(TestObject)                                                           \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        return scenario::run<TestObject>(argc, argv);                                              \
    }
