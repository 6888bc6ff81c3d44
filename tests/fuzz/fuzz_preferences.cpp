// The stored preferences file as it is found at start: opened, then its configuration and
// the older core-configuration overrides read.
#include "common/config/preferences.h"
#include "common/config/secure_store.h"
#include "fuzz_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <QCoro/QCoroTask>

#include <map>

namespace {

// Stands in for the secret storage with a plain map. Each input gets a new instance, so no secret
// written for one input is seen by the next.
class MemorySecrets : public SecureStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        // A missing key gives nullopt, while a stored empty string gives an optional that holds an
        // empty string.
        const auto it = m_secrets.find(key);
        co_return it == m_secrets.end() ? std::nullopt : std::optional<QString>(it->second);
    }
    QCoro::Task<> write(QString key, QString secret) override
    {
        m_secrets[key] = secret;
        co_return;
    }
    QCoro::Task<> remove(QString key) override
    {
        m_secrets.erase(key);
        co_return;
    }

private:
    std::map<QString, QString> m_secrets;
};

// Made on the first call and kept for the whole process, so all inputs reuse one directory.
QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::quietQt();
    // The application object has to exist before the first input, because waitFor below may need
    // an event loop.
    fuzz::application();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QDir dir(folder().path());
    // Copies of unreadable values land beside the file: start each input from nothing.
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden))
        dir.remove(name);
    const QString path = dir.filePath(QStringLiteral("preferences.json"));
    {
        // The inner block closes the file, and so flushes it, before Preferences opens the same
        // path.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write(fuzz::bytesOf(data, size));
    }
    {
        Preferences preferences(path, std::make_shared<MemorySecrets>(),
                                [] { return AppDefaults{}; });
        // Without successful initialisation there is nothing to read from.
        if (!preferences.isInit())
            return 0;
        // getConfig is a coroutine; waitFor runs it to its end here, so nothing of it is pending
        // when preferences is destroyed.
        if (const auto config = QCoro::waitFor(preferences.getConfig()))
            (void)config->toString();
        (void)preferences.getClashConfig();
        if (PreferencesStore *store = preferences.store()) {
            // Every key is read as each type, so a value is also asked for as types it does not
            // hold, such as a string as a number.
            for (const QString &key : store->keys()) {
                (void)store->getString(key);
                (void)store->getBool(key);
                (void)store->getInt(key);
                (void)store->getDouble(key);
                (void)store->getStringList(key);
            }
        }
    }
    return 0;
}
