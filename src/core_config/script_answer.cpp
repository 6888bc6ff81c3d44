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
    // Of a line of further elements: the elements, for the array of the member before.
    std::optional<std::vector<Json>> elements;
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

record::JsonValue parsed(record::JsonDocument &document, std::string_view text)
{
    try {
        return document.parse(text);
    } catch (const Json::exception &error) {
        unreadable(error.what());
    }
}

record::JsonValue parsedObject(record::JsonDocument &document, std::string_view text)
{
    const record::JsonValue value = parsed(document, text);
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

// A line of further elements without its "&".
std::shared_ptr<ScriptAnswer::Members> elementsOf(std::string_view line)
{
    auto members = std::make_shared<ScriptAnswer::Members>();
    try {
        record::JsonDocument document;
        const record::JsonValue array = parsed(document, line);
        if (!array.isArray())
            unreadable("elements that are no array");
        auto &elements = members->elements.emplace();
        elements.reserve(array.size());
        array.forEachItem(
            [&elements](record::JsonValue value) { elements.push_back(value.tree()); });
    } catch (...) {
        members->failure = std::current_exception();
    }
    return members;
}

// A part line read on the calling thread: a member or further elements.
std::shared_ptr<ScriptAnswer::Members> partOf(std::string_view line)
{
    if (line.empty() || (line.front() != '+' && line.front() != '&')) {
        auto members = std::make_shared<ScriptAnswer::Members>();
        try {
            unreadable("a line before the end that is no member");
        } catch (...) {
            members->failure = std::current_exception();
        }
        return members;
    }
    return line.front() == '+' ? membersOf(line.substr(1)) : elementsOf(line.substr(1));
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
            m_last = at->second;
            if (added)
                fields.emplace_back(std::move(key), std::move(tree));
            else
                (fields.begin() + static_cast<std::ptrdiff_t>(at->second))->second =
                    std::move(tree);
        }
    }
    // Further elements of the last member's array.
    void add(ScriptAnswer::Members &&part)
    {
        if (!part.elements) {
            add(std::move(part.trees));
            return;
        }
        auto &fields = m_result.get_ref<Json::object_t &>();
        if (!m_last)
            unreadable("elements before any member");
        Json &array = (fields.begin() + static_cast<std::ptrdiff_t>(*m_last))->second;
        if (!array.is_array())
            unreadable("elements after a member that is no array");
        // No exact-size reserve here: it would undo the vector's doubling and copy the whole
        // array again for every further line of a long list.
        auto &into = array.get_ref<Json::array_t &>();
        into.insert(into.end(), std::make_move_iterator(part.elements->begin()),
                    std::make_move_iterator(part.elements->end()));
    }
    Json take() { return std::move(m_result); }

private:
    Json m_result = Json::object();
    std::unordered_map<std::string, std::size_t> m_places;
    std::optional<std::size_t> m_last;
};

// The result object of the parts in order, then the closing line's own members; `members` is
// how many members they hold together.
Json assembled(const std::vector<std::shared_ptr<ScriptAnswer::Members>> &parts,
               std::vector<std::pair<std::string, Json>> own, std::size_t members)
{
    ResultObject result;
    result.reserve(members);
    for (const auto &part : parts)
        result.add(std::move(*part));
    result.add(std::move(own));
    return result.take();
}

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
        if (!line.startsWith('+') && !line.startsWith('&')) {
            m_closing = std::move(line);
            m_pending.clear();
            return true;
        }
        m_members.push_back(
            QtConcurrent::run([line = std::move(line)] { return partOf(viewOf(line)); }));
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
    // (The implicit destructor is noexcept; clang-tidy counts the allocation inside the JSON
    // value's destructor against it.)
    struct Assembled { // NOLINT(bugprone-exception-escape)
        Json result;
        std::exception_ptr failure;
    };
    // Put together on a worker: a result of a few hundred thousand members or elements is
    // work the interface thread must not wait for.
    auto assembling =
        QtConcurrent::run([read = std::move(read), own = std::move(*closed.own), count]() mutable {
            Assembled out;
            try {
                out.result = assembled(read, std::move(own), count);
            } catch (...) {
                out.failure = std::current_exception();
            }
            return out;
        });
    Assembled done = co_await std::move(assembling);
    if (done.failure)
        std::rethrow_exception(done.failure);
    Json result = std::move(done.result);
    co_return result;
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
        read.push_back(partOf(line));
        if (read.back()->failure)
            std::rethrow_exception(read.back()->failure);
        count += read.back()->trees.size();
    }
    auto own = closingOf(output);
    if (!own)
        return std::nullopt;
    return assembled(read, std::move(*own), count + own->size());
}
