// Child of the write-fault tests: saves the configuration or writes a profile the way the
// application does, under a limit on the size of the files it writes.
//   fault_writer preferences <file> <text> [<limit> [full]]
//   fault_writer profile <profiles dir> <scratch dir> <id> <text> [<limit> [full]]
// The configuration saved carries <text> as its node filter; the profile holds <text>.
// With a limit, a write past <limit> bytes of a file kills the process (SIGXFSZ), as a
// crash in the middle of the write would; with "full" as well, the write fails instead, as
// on a full disk. Prints "saved" or "failed: <reason>".
#include "common/config/preferences.h"
#include "common/config/secure_store.h"
#include "common/profiles/profile_store.h"

#include <QCoreApplication>

#include <QCoro/QCoroTask>

#include <sys/resource.h>

#include <csignal>
#include <exception>
#include <iostream>

namespace {

class NoSecrets : public SecureStore {
public:
    QCoro::Task<std::optional<QString>> read(QString) override { co_return std::nullopt; }
    QCoro::Task<> write(QString, QString) override { co_return; }
    QCoro::Task<> remove(QString) override { co_return; }
};

void limitFileSize(const char *limit, bool full)
{
    if (full)
        std::signal(SIGXFSZ, SIG_IGN);
    const rlim_t bytes = std::stoull(limit);
    const rlimit size{bytes, bytes};
    if (setrlimit(RLIMIT_FSIZE, &size) != 0)
        std::exit(70);
}

int savePreferences(const QString &file, const QString &text)
{
    Preferences preferences(file, std::make_shared<NoSecrets>(), [] { return AppDefaults{}; });
    if (!preferences.isInit()) {
        std::cout << "failed: not opened" << std::endl;
        return 1;
    }
    Config config = QCoro::waitFor(preferences.getConfig()).value_or(Config{});
    config.nodeExcludeFilter = text;
    const bool saved = QCoro::waitFor(preferences.saveConfig(config));
    std::cout << (saved ? "saved" : "failed: the configuration was not saved") << std::endl;
    return saved ? 0 : 1;
}

int writeProfile(const QString &profilesDir, const QString &scratchDir, const QString &id,
                 const QString &text)
{
    const ProfileStore store({profilesDir, scratchDir});
    try {
        store.writeEncrypted(id, text.toUtf8());
    } catch (const std::exception &error) {
        std::cout << "failed: " << error.what() << std::endl;
        return 1;
    }
    std::cout << "saved" << std::endl;
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString kind = args.value(1);
    const int fixed = kind == QLatin1String("preferences") ? 4 : 6;
    if (args.size() < fixed)
        return 64;
    if (args.size() > fixed)
        limitFileSize(argv[fixed], args.value(fixed + 1) == QLatin1String("full"));
    if (kind == QLatin1String("preferences"))
        return savePreferences(args[2], args[3]);
    return writeProfile(args[2], args[3], args[4], args[5]);
}
