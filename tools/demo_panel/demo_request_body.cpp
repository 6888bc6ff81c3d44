#include "demo_request_body.h"

#include <QUrlQuery>

#include <string>
#include <unordered_map>
#include <vector>

using Json = nlohmann::ordered_json;

namespace {

// Deeper nesting than any panel request has is refused.
constexpr std::size_t kMaxDepth = 64;

// The members of an object under construction, with the place of each key.
class ObjectBuilder {
public:
    explicit ObjectBuilder(Json &object)
        : m_fields(object.get_ref<Json::object_t &>())
    {
    }

    // The value under `key`: a new member at the end, or the one the key already has.
    Json &at(const std::string &key)
    {
        const auto [place, added] = m_places.emplace(key, m_fields.size());
        if (added) {
            m_fields.emplace_back(key, nullptr);
            return m_fields.back().second;
        }
        return (m_fields.begin() + static_cast<std::ptrdiff_t>(place->second))->second;
    }

private:
    Json::object_t &m_fields;
    std::unordered_map<std::string, std::size_t> m_places;
};

// Builds the tree from the parser's events. Every container is placed in its parent when it
// opens and filled in place; an object's growth copies its members, as its keys cannot be
// moved, which its hash table keeps linear overall.
class LinearTree : public nlohmann::json_sax<Json> {
public:
    explicit LinearTree(Json &root)
        : m_root(root)
    {
    }

    bool null() override { return place(nullptr); }
    bool boolean(bool value) override { return place(value); }
    bool number_integer(number_integer_t value) override { return place(value); }
    bool number_unsigned(number_unsigned_t value) override { return place(value); }
    bool number_float(number_float_t value, const string_t &) override { return place(value); }
    bool string(string_t &value) override { return place(std::move(value)); }
    bool binary(binary_t &) override { return false; }
    bool start_object(std::size_t) override { return open(Json::object()); }
    bool key(string_t &key) override
    {
        m_key = std::move(key);
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(Json::array()); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &) override
    {
        return false;
    }

private:
    struct Frame {
        Json *value;
        std::unique_ptr<ObjectBuilder> object;
    };

    // Where the next value goes: the root, the next element, or the member of the last key.
    Json &slot()
    {
        if (m_frames.empty())
            return m_root;
        Frame &frame = m_frames.back();
        if (frame.object)
            return frame.object->at(m_key);
        auto &items = frame.value->get_ref<Json::array_t &>();
        items.emplace_back();
        return items.back();
    }

    bool place(Json value)
    {
        slot() = std::move(value);
        return true;
    }

    bool open(Json container)
    {
        if (m_frames.size() >= kMaxDepth)
            return false;
        Json &value = slot();
        value = std::move(container);
        m_frames.push_back(
            {&value, value.is_object() ? std::make_unique<ObjectBuilder>(value) : nullptr});
        return true;
    }

    bool close()
    {
        m_frames.pop_back();
        return true;
    }

    Json &m_root;
    std::vector<Frame> m_frames;
    std::string m_key;
};

// The fields of a form body ("a=1&b=2"), a field given twice with its last value.
Json formFields(const QByteArray &bytes)
{
    Json form = Json::object();
    ObjectBuilder fields(form);
    const QUrlQuery query(QString::fromUtf8(bytes));
    for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded))
        fields.at(key.toStdString()) = value.toStdString();
    return form;
}

} // namespace

Json parseRequestBody(const QByteArray &bytes)
{
    if (bytes.trimmed().isEmpty())
        return Json::object();
    Json root;
    LinearTree tree(root);
    if (Json::sax_parse(bytes.begin(), bytes.end(), &tree) && root.is_object())
        return root;
    // Form bodies are accepted too, as the panel does.
    return formFields(bytes);
}
