#include "common/config/preferences_store.h"

#include "common/base/atomic_file.h"
#include "common/base/common_print.h"
#include "common/config/config_log.h"
#include "models/json_parse.h"
#include "models/record/tree.h"

#include <QFile>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

std::unique_ptr<PreferencesStore> PreferencesStore::open(const QString &filePath)
{
    QFile file(filePath);
    if (!file.exists())
        return std::unique_ptr<PreferencesStore>(new PreferencesStore(filePath, Json::object()));
    if (!file.open(QIODevice::ReadOnly))
        throw OpenError("cannot read " + filePath.toStdString() + ": " +
                        file.errorString().toStdString());
    const QByteArray bytes = file.readAll();
    if (bytes.trimmed().isEmpty())
        return std::unique_ptr<PreferencesStore>(new PreferencesStore(filePath, Json::object()));
    Json values;
    try {
        values = parseJson(std::string_view(bytes.constData(), bytes.size()));
    } catch (const Json::parse_error &error) {
        throw OpenError(filePath.toStdString() + " is not valid JSON (byte " +
                        std::to_string(error.byte) + ")");
    }
    if (!values.is_object())
        throw OpenError(filePath.toStdString() + " does not hold a JSON object");
    return std::unique_ptr<PreferencesStore>(new PreferencesStore(filePath, std::move(values)));
}

PreferencesStore::PreferencesStore(QString filePath, Json values)
    : m_filePath(std::move(filePath))
    , m_values(std::make_unique<Json>(std::move(values)))
{
    m_writer.setMaxThreadCount(1); // one writer keeps the writes in call order
}

PreferencesStore::~PreferencesStore()
{
    m_writer.waitForDone();
}

bool PreferencesStore::contains(const QString &key) const
{
    return m_values->contains(key.toStdString());
}

QStringList PreferencesStore::keys() const
{
    QStringList out;
    for (const auto &[key, value] : m_values->items())
        out << QString::fromStdString(key);
    return out;
}

std::optional<Json> PreferencesStore::value(const QString &key) const
{
    const auto it = m_values->find(key.toStdString());
    if (it == m_values->end())
        return std::nullopt;
    return *it;
}

namespace {
template <typename T> std::optional<T> readAs(const std::optional<Json> &value)
{
    if (!value)
        return std::nullopt;
    try {
        return record::readValue<T>(record::JsonValue(*value));
    } catch (const JsonTypeError &) {
        return std::nullopt;
    }
}
} // namespace

std::optional<QString> PreferencesStore::getString(const QString &key) const
{
    return readAs<QString>(value(key));
}

std::optional<bool> PreferencesStore::getBool(const QString &key) const
{
    return readAs<bool>(value(key));
}

std::optional<std::int64_t> PreferencesStore::getInt(const QString &key) const
{
    const auto stored = value(key);
    if (!stored || !stored->is_number_integer())
        return std::nullopt;
    return readAs<std::int64_t>(stored);
}

std::optional<double> PreferencesStore::getDouble(const QString &key) const
{
    return readAs<double>(value(key));
}

std::optional<QStringList> PreferencesStore::getStringList(const QString &key) const
{
    return readAs<QStringList>(value(key));
}

QCoro::Task<bool> PreferencesStore::setString(const QString &key, const QString &value)
{
    return set(key, value.toStdString());
}

QCoro::Task<bool> PreferencesStore::setBool(const QString &key, bool value)
{
    return set(key, value);
}

QCoro::Task<bool> PreferencesStore::setInt(const QString &key, std::int64_t value)
{
    return set(key, value);
}

QCoro::Task<bool> PreferencesStore::setDouble(const QString &key, double value)
{
    return set(key, value);
}

QCoro::Task<bool> PreferencesStore::setStringList(const QString &key, const QStringList &value)
{
    return set(key, record::toTree(value));
}

QCoro::Task<bool> PreferencesStore::set(const QString &key, Json value)
{
    (*m_values)[key.toStdString()] = std::move(value);
    return persist();
}

QCoro::Task<bool> PreferencesStore::remove(const QString &key)
{
    m_values->erase(key.toStdString());
    return persist();
}

QCoro::Task<bool> PreferencesStore::clear()
{
    *m_values = Json::object();
    return persist();
}

QCoro::Task<bool> PreferencesStore::persist()
{
    // The text is taken now, so a later change is never written by an earlier write.
    const QByteArray bytes =
        QByteArray::fromStdString(m_values->dump(-1, ' ', false, Json::error_handler_t::replace));
    const QString path = m_filePath;
    QFuture<QString> write = QtConcurrent::run(&m_writer, [bytes, path] {
        try {
            writeFileAtomically(path, bytes, true);
            return QString();
        } catch (const std::exception &failure) {
            return QString::fromUtf8(failure.what());
        }
    });
    const QString error = co_await write;
    if (!error.isEmpty())
        CommonPrint::log(lcConfig(), QStringLiteral("[Preferences] ") + error);
    co_return error.isEmpty();
}

QCoro::Task<> PreferencesStore::flush()
{
    QFuture<void> done = QtConcurrent::run(&m_writer, [] {});
    co_await done;
}
