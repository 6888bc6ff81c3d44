// A secret service of the tests' own, for the states a real keyring cannot be put into on
// demand. It takes the name org.freedesktop.secrets on the session bus and then
//
//   --silent     answers nothing at all;
//   --locked     keeps a locked collection whose every unlock the user refuses: each unlock,
//                creation or removal asks through a prompt that is dismissed at once;
//   --no-prompt  keeps a locked collection that holds nothing yet and asks through prompts
//                that never show (no prompter in the session): searches find nothing at once,
//                and every creation or removal waits on its prompt for good.
//
// It ends when the bus goes away.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QTimer>

#include <cstdio>

namespace {

const QString kService = QStringLiteral("org.freedesktop.secrets");
const QString kCollection = QStringLiteral("/org/freedesktop/secrets/collection/login");
const QString kItem = QStringLiteral("/org/freedesktop/secrets/collection/login/1");

using Paths = QList<QDBusObjectPath>;

QVariant paths(const QStringList &list)
{
    Paths out;
    for (const QString &path : list)
        out << QDBusObjectPath(path);
    return QVariant::fromValue(out);
}

enum class Behaviour { silent, refusing, unprompted };

class FakeSecretService : public QDBusVirtualObject {
public:
    explicit FakeSecretService(Behaviour behaviour)
        : m_behaviour(behaviour)
    {
    }

    QString introspect(const QString &) const override { return {}; }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (m_behaviour == Behaviour::silent)
            return true; // taken, never answered
        QDBusConnection bus(connection);
        const QString member = message.member();
        const QString interface = message.interface();
        if (interface == QLatin1String("org.freedesktop.DBus.Properties"))
            return answer(bus, message, properties(message));
        if (member == QLatin1String("OpenSession")) {
            if (message.arguments().value(0).toString() != QLatin1String("plain"))
                return refuse(bus, message,
                              QStringLiteral("org.freedesktop.DBus.Error.NotSupported"));
            return answer(bus, message,
                          {QVariant::fromValue(QDBusVariant(QString())),
                           QVariant::fromValue(QDBusObjectPath(
                               QStringLiteral("/org/freedesktop/secrets/session/1")))});
        }
        if (member == QLatin1String("SearchItems")) {
            const QStringList locked =
                m_behaviour == Behaviour::refusing ? QStringList{kItem} : QStringList{};
            return answer(bus, message, {paths({}), paths(locked)});
        }
        if (member == QLatin1String("ReadAlias"))
            return answer(bus, message, {QVariant::fromValue(QDBusObjectPath(kCollection))});
        if (member == QLatin1String("Unlock"))
            return answer(bus, message, {paths({}), QVariant::fromValue(newPrompt(paths({})))});
        if (member == QLatin1String("CreateItem"))
            return answer(bus, message,
                          {QVariant::fromValue(QDBusObjectPath(QStringLiteral("/"))),
                           QVariant::fromValue(newPrompt(
                               QVariant::fromValue(QDBusObjectPath(QStringLiteral("/")))))});
        if (member == QLatin1String("Delete"))
            return answer(bus, message, {QVariant::fromValue(newPrompt(QString()))});
        if (member == QLatin1String("Prompt")) {
            answer(bus, message, {});
            if (m_behaviour == Behaviour::unprompted)
                return true; // shown nowhere, so never completed
            // The user closes the prompt without unlocking.
            QDBusMessage completed = QDBusMessage::createSignal(
                message.path(), QStringLiteral("org.freedesktop.Secret.Prompt"),
                QStringLiteral("Completed"));
            completed << true << QVariant::fromValue(QDBusVariant(m_results.value(message.path())));
            bus.send(completed);
            return true;
        }
        if (member == QLatin1String("Dismiss"))
            return answer(bus, message, {});
        return refuse(bus, message, QStringLiteral("org.freedesktop.Secret.Error.IsLocked"));
    }

private:
    // A prompt whose dismissal gives `result` (of the kind the operation behind it gives).
    QDBusObjectPath newPrompt(const QVariant &result)
    {
        const QString path = QStringLiteral("/org/freedesktop/secrets/prompt/p%1").arg(++m_prompts);
        m_results.insert(path, result);
        return QDBusObjectPath(path);
    }

    static QList<QVariant> properties(const QDBusMessage &message)
    {
        const bool collection = message.path().startsWith(kCollection);
        QVariantMap all;
        if (collection) {
            all.insert(QStringLiteral("Items"), paths({kItem}));
            all.insert(QStringLiteral("Label"), QStringLiteral("Login"));
            all.insert(QStringLiteral("Locked"), true);
            all.insert(QStringLiteral("Created"), quint64(0));
            all.insert(QStringLiteral("Modified"), quint64(0));
        } else {
            all.insert(QStringLiteral("Collections"), paths({kCollection}));
        }
        if (message.member() == QLatin1String("GetAll"))
            return {all};
        const QString name = message.arguments().value(1).toString();
        return {QVariant::fromValue(QDBusVariant(all.value(name)))};
    }

    static bool answer(QDBusConnection &bus, const QDBusMessage &message,
                       const QList<QVariant> &values)
    {
        bus.send(message.createReply(values));
        return true;
    }

    static bool refuse(QDBusConnection &bus, const QDBusMessage &message, const QString &error)
    {
        bus.send(message.createErrorReply(error, QStringLiteral("The collection is locked")));
        return true;
    }

    Behaviour m_behaviour;
    int m_prompts = 0;
    QMap<QString, QVariant> m_results;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    Behaviour behaviour = Behaviour::silent;
    if (arguments.contains(QStringLiteral("--locked")))
        behaviour = Behaviour::refusing;
    else if (arguments.contains(QStringLiteral("--no-prompt")))
        behaviour = Behaviour::unprompted;
    else if (!arguments.contains(QStringLiteral("--silent"))) {
        std::fprintf(stderr, "usage: fake_secret_service --silent|--locked|--no-prompt\n");
        return 2;
    }

    qDBusRegisterMetaType<Paths>();
    QDBusConnection bus = QDBusConnection::sessionBus();
    FakeSecretService service(behaviour);
    if (!bus.registerVirtualObject(QStringLiteral("/"), &service, QDBusConnection::SubPath) ||
        !bus.registerService(kService))
        return 1;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &app, [&bus] {
        if (!bus.isConnected())
            QCoreApplication::quit();
    });
    watch.start(200);
    return QCoreApplication::exec();
}
