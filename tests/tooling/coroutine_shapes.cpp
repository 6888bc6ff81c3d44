// The shapes of coroutine code that GCC 12.2 with QCoro 0.8 gets wrong (the coroutine
// rule), each beside its named form. `coroutine_shapes <shape>` runs one faulty shape: it ends
// in an AddressSanitizer report, or prints "moved from" for co_return. `coroutine_shapes named`
// runs every named form, which must end clean.
// The coroutine check reads this file too (test coroutines.check): it must find exactly the
// lines marked "faulty: <shape>".
#include <QCoreApplication>
#include <QString>
#include <QTimer>

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>

namespace {

using namespace std::chrono_literals;

// Every coroutine here suspends once, so the awaiting statement outlives a trip through the
// event loop.
QCoro::Task<> tick()
{
    co_await QCoro::sleepFor(1ms);
}

QString made(int n)
{
    return QStringLiteral("made on the heap %1").arg(n);
}

struct Pair {
    QString first;
    QString second;
};

QCoro::Task<qsizetype> length(QString text)
{
    co_await tick();
    co_return text.size();
}

QCoro::Task<qsizetype> pairLength(Pair pair)
{
    co_await tick();
    co_return pair.first.size() + pair.second.size();
}

QCoro::Task<QString> later(int n)
{
    co_await tick();
    co_return made(n);
}

qsizetype sizeOf(const Pair &pair)
{
    return pair.first.size() + pair.second.size();
}

QCoro::Task<qsizetype> run(std::function<QCoro::Task<qsizetype>()> operation)
{
    co_await tick();
    co_return co_await operation();
}

bool choice = true;
QString kept = QStringLiteral("kept");

class Holder {
public:
    QCoro::Task<QString> faulty()
    {
        co_await tick();
        co_return m_value; // faulty: co_return
    }
    QCoro::Task<QString> named()
    {
        co_await tick();
        QString value = m_value;
        co_return value;
    }
    bool intact() const { return m_value == QStringLiteral("member"); }

private:
    QString m_value = QStringLiteral("member");
};

QCoro::Task<qsizetype> checkedHolder(bool faulty)
{
    Holder holder;
    qsizetype total = 0;
    for (int i = 0; i < 2; ++i) {
        auto reading = faulty ? holder.faulty() : holder.named();
        total += (co_await std::move(reading)).size();
    }
    if (!holder.intact())
        std::puts("moved from the member");
    co_return total;
}

using Shape = std::function<QCoro::Task<qsizetype>()>;

const std::map<QByteArray, Shape> faultyShapes = {
    {"aggregate",
     []() -> QCoro::Task<qsizetype> {
         co_return co_await pairLength(Pair{made(1), made(2)}); // faulty: aggregate
     }},
    {"lambda",
     []() -> QCoro::Task<qsizetype> {
         const QString text = made(3);
         co_return co_await run([text]() -> QCoro::Task<qsizetype> { // faulty: lambda
             co_await tick();
             co_return text.size();
         });
     }},
    {"conditional",
     []() -> QCoro::Task<qsizetype> {
         co_return co_await length(choice ? made(4) : kept); // faulty: conditional
     }},
    {"statement",
     []() -> QCoro::Task<qsizetype> {
         co_return sizeOf(Pair{made(5), co_await later(6)}); // faulty: aggregate
     }},
    {"co_return", []() { return checkedHolder(true); }},
};

const std::map<QByteArray, Shape> namedShapes = {
    {"aggregate",
     []() -> QCoro::Task<qsizetype> {
         Pair pair{made(1), made(2)};
         co_return co_await pairLength(std::move(pair));
     }},
    {"lambda",
     []() -> QCoro::Task<qsizetype> {
         const QString text = made(3);
         auto task = run([text]() -> QCoro::Task<qsizetype> {
             co_await tick();
             co_return text.size();
         });
         co_return co_await std::move(task);
     }},
    {"conditional",
     []() -> QCoro::Task<qsizetype> {
         QString text = choice ? made(4) : kept;
         co_return co_await length(std::move(text));
     }},
    {"statement",
     []() -> QCoro::Task<qsizetype> {
         QString second = co_await later(6);
         co_return sizeOf(Pair{made(5), std::move(second)});
     }},
    {"co_return", []() { return checkedHolder(false); }},
};

// Runs the shape's coroutine to its end on the event loop.
void runShape(QCoreApplication &app, const Shape &shape)
{
    QTimer::singleShot(0, &app,
                       [&]() { QCoro::connect(shape(), &app, [&](qsizetype) { app.quit(); }); });
    app.exec();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QByteArray which = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (which == "named") {
        for (const auto &[name, shape] : namedShapes)
            runShape(app, shape);
        std::puts("every named form ran clean");
        return 0;
    }
    const auto found = faultyShapes.find(which);
    if (found == faultyShapes.end()) {
        std::fprintf(stderr, "usage: coroutine_shapes named|aggregate|lambda|conditional|"
                             "statement|co_return\n");
        return 2;
    }
    runShape(app, found->second);
    return 0;
}
