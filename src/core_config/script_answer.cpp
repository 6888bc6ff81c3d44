#include "core_config/script_answer.h"

#include "core_config/script_evaluator.h"

#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

#include <nlohmann/json.hpp>

#include <exception>
#include <string>
#include <unordered_map>
#include <utility>

struct ScriptAnswer::Members {
    std::vector<std::pair<std::string, Json>> trees;
    std::exception_ptr failure;
};

namespace {

[[noreturn]] void refuse(const QString &text)
{
    throw ScriptEvaluator::Error(text.toStdString());
}

[[noreturn]] void unreadable(const char *why)
{
    refuse(QStringLiteral("ERROR: the script's result could not be read: ") +
           QString::fromUtf8(why));
}

std::string_view viewOf(const QByteArray &bytes, qsizetype from = 0)
{
    return {bytes.constData() + from, static_cast<std::size_t>(bytes.size() - from)};
}

record::JsonValue parsedObject(record::JsonDocument &document, std::string_view text)
{
    record::JsonValue value;
    try {
        value = document.parse(text);
    } catch (const Json::exception &error) {
        unreadable(error.what());
    }
    if (!value.isObject())
        unreadable("not an object");
    return value;
}

void appendTrees(record::JsonValue object, std::vector<std::pair<std::string, Json>> &trees)
{
    object.forEachMember([&trees](std::string_view key, record::JsonValue value) {
        trees.emplace_back(std::string(key), value.tree());
    });
}

// A member line without its "+": the members of the object it holds.
std::shared_ptr<ScriptAnswer::Members> membersOf(std::string_view line)
{
    auto members = std::make_shared<ScriptAnswer::Members>();
    try {
        record::JsonDocument document;
        appendTrees(parsedObject(document, line), members->trees);
    } catch (...) {
        members->failure = std::current_exception();
    }
    return members;
}

// The closing line: the result's own members after the member lines', or nothing for null.
std::optional<std::vector<std::pair<std::string, Json>>> closingOf(std::string_view line)
{
    record::JsonDocument document;
    const record::JsonValue answer = parsedObject(document, line);
    if (const record::JsonValue error = answer.find("error"); !error.absent()) {
        if (!error.isString())
            unreadable("an error that is no text");
        const std::string_view text = error.string();
        refuse(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }
    const record::JsonValue result = answer.find("result");
    if (result.absent())
        unreadable("no result");
    if (!result.present())
        return std::nullopt;
    if (!result.isObject())
        refuse(QStringLiteral("ERROR: main must return the configuration object"));
    std::vector<std::pair<std::string, Json>> own;
    appendTrees(result, own);
    return own;
}

// The object of the members in order; a key given twice keeps its first place and its last
// value, as a parsed tree keeps it.
class ResultObject {
public:
    // Room for this many members: growing the object would copy every member so far, as
    // its keys cannot be moved.
    void reserve(std::size_t members) { m_result.get_ref<Json::object_t &>().reserve(members); }

    void add(std::vector<std::pair<std::string, Json>> &&trees)
    {
        auto &fields = m_result.get_ref<Json::object_t &>();
        for (auto &[key, tree] : trees) {
            const auto [at, added] = m_places.emplace(key, fields.size());
            if (added)
                fields.emplace_back(std::move(key), std::move(tree));
            else
                (fields.begin() + static_cast<std::ptrdiff_t>(at->second))->second =
                    std::move(tree);
        }
    }
    Json take() { return std::move(m_result); }

private:
    Json m_result = Json::object();
    std::unordered_map<std::string, std::size_t> m_places;
};

} // namespace

bool ScriptAnswer::add(const QByteArray &bytes)
{
    m_size += bytes.size();
    if (whole())
        return true;
    m_pending += bytes;
    for (qsizetype at; (at = m_pending.indexOf('\n', m_scanned)) >= 0;) {
        QByteArray line;
        if (at + 1 == m_pending.size()) {
            line = std::exchange(m_pending, QByteArray());
            line.chop(1);
        } else {
            line = m_pending.left(at);
            m_pending.remove(0, at + 1);
        }
        m_scanned = 0;
        if (!line.startsWith('+')) {
            m_closing = std::move(line);
            m_pending.clear();
            return true;
        }
        m_members.push_back(
            QtConcurrent::run([line = std::move(line)] { return membersOf(viewOf(line, 1)); }));
    }
    m_scanned = m_pending.size();
    return false;
}

QCoro::Task<std::optional<Json>> ScriptAnswer::result()
{
    if (!m_closing)
        unreadable("cut short");
    struct Closing {
        std::optional<std::vector<std::pair<std::string, Json>>> own;
        std::exception_ptr failure;
    };
    auto closing = QtConcurrent::run([line = *m_closing] {
        Closing read;
        try {
            read.own = closingOf(viewOf(line));
        } catch (...) {
            read.failure = std::current_exception();
        }
        return read;
    });
    auto members = std::move(m_members);
    Closing closed = co_await std::move(closing);
    if (closed.failure)
        std::rethrow_exception(closed.failure);
    if (!closed.own)
        co_return std::nullopt;
    std::vector<std::shared_ptr<Members>> read;
    read.reserve(members.size());
    std::size_t count = closed.own->size();
    for (auto &member : members) {
        read.push_back(co_await std::move(member));
        if (read.back()->failure)
            std::rethrow_exception(read.back()->failure);
        count += read.back()->trees.size();
    }
    ResultObject result;
    result.reserve(count);
    for (const auto &member : read)
        result.add(std::move(member->trees));
    result.add(std::move(*closed.own));
    co_return result.take();
}

std::optional<Json> ScriptAnswer::read(std::string_view output)
{
    if (!output.empty() && output.back() == '\n')
        output.remove_suffix(1);
    std::vector<std::shared_ptr<Members>> read;
    std::size_t count = 0;
    for (std::size_t at; (at = output.find('\n')) != std::string_view::npos;) {
        const std::string_view line = output.substr(0, at);
        output.remove_prefix(at + 1);
        if (line.empty() || line.front() != '+')
            unreadable("a line before the end that is no member");
        read.push_back(membersOf(line.substr(1)));
        if (read.back()->failure)
            std::rethrow_exception(read.back()->failure);
        count += read.back()->trees.size();
    }
    auto own = closingOf(output);
    if (!own)
        return std::nullopt;
    ResultObject result;
    result.reserve(count + own->size());
    for (const auto &member : read)
        result.add(std::move(member->trees));
    result.add(std::move(*own));
    return result.take();
}
