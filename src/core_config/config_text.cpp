/*
 * Turns a JSON object into compact text, with one worker task per member, and keeps the pieces as
 * shared, unchanging chunks. of() starts every task before it awaits the first, then collects them
 * in member order, so the text does not depend on which worker ends first.
 */
#include "core_config/config_text.h"

#include "core_config/json_text.h"

#include <QFuture>
#include <QIODevice>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

#include <nlohmann/json.hpp>

QCoro::Task<ConfigText> ConfigText::of(std::shared_ptr<const Json> config)
{
    // Each member is written on a worker of its own; the futures hand their results out by
    // copy, so each text travels behind a pointer.
    std::vector<QFuture<std::shared_ptr<const Member>>> writing;
    const auto &members = config->get_ref<const Json::object_t &>();
    writing.reserve(members.size());
    for (std::size_t i = 0; i < members.size(); ++i) {
        // Each task holds its own share of `config`, so the JSON lives until the last worker is
        // done, and finds its member by index.
        writing.push_back(QtConcurrent::run([config, i]() -> std::shared_ptr<const Member> {
            const auto &[key, value] = *(config->get_ref<const Json::object_t &>().begin() +
                                         static_cast<std::ptrdiff_t>(i));
            JsonTextChunks text;
            text.appendJson(Json(key));
            text.append(':');
            text.appendJson(value);
            const qint64 bytes = text.size();
            // The key was appended as a JSON value to get its quoting, so it is taken off the
            // count again.
            const qint64 values = text.values() - 1;
            return std::make_shared<const Member>(Member{text.take(), bytes, values});
        }));
    }
    ConfigText text;
    text.m_members.reserve(writing.size());
    for (auto &member : writing) {
        std::shared_ptr<const Member> written = co_await std::move(member);
        text.m_values += written->values;
        // Every member but the first brings a comma: {"a":1,"b":2} is 2 + 5 + 6 = 13 bytes.
        text.m_bytes += written->bytes + (text.m_members.empty() ? 0 : 1);
        text.m_members.push_back(std::move(written));
    }
    co_return text;
}

void ConfigText::writeTo(QIODevice &device) const
{
    device.write("{");
    for (std::size_t i = 0; i < m_members.size(); ++i) {
        if (i > 0)
            device.write(",");
        for (const QByteArray &chunk : m_members[i]->chunks)
            device.write(chunk);
    }
    device.write("}");
}

bool ConfigText::operator==(const ConfigText &other) const
{
    if (m_bytes != other.m_bytes || m_members.size() != other.m_members.size())
        return false;
    for (std::size_t i = 0; i < m_members.size(); ++i) {
        // Copies of a text share their members, so equal pointers spare the comparison of the
        // bytes.
        if (m_members[i] != other.m_members[i] &&
            m_members[i]->chunks != other.m_members[i]->chunks)
            return false;
    }
    return true;
}
