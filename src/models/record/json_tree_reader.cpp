#include "models/record/json_tree_reader.h"

#include "models/record/member_index.h"

#include <nlohmann/json.hpp>

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace record {

namespace {

// Builds the tree from the parser's events, each open array or object on a stack of its own.
// (The implicit destructor is noexcept; clang-tidy counts the allocation inside the JSON
// value's destructor against it.)
class TreeBuilder { // NOLINT(bugprone-exception-escape)
public:
    bool null() { return place(Json()); }
    bool boolean(bool value) { return place(Json(value)); }
    bool number_integer(Json::number_integer_t value) { return place(Json(value)); }
    bool number_unsigned(Json::number_unsigned_t value) { return place(Json(value)); }
    bool number_float(Json::number_float_t value, const std::string &)
    {
        return place(Json(value));
    }
    bool string(std::string &value) { return place(Json(std::move(value))); }
    bool binary(Json::binary_t &value) { return place(Json::binary(std::move(value))); }
    bool start_object(std::size_t) { return open(Json::object()); }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool key(std::string &key)
    {
        m_open.back().key = std::move(key);
        return true;
    }

    template <typename Error>
    bool parse_error(std::size_t position, const std::string &, const Error &error)
    {
        if constexpr (std::is_same_v<Error, Json::parse_error>) {
            throw error;
        } else {
            // A number out of a double's range: refused as text that does not parse.
            const std::string what = error.what();
            throw Json::parse_error::create(101, position, what.substr(what.find("] ") + 2),
                                            nullptr);
        }
    }

    Json take() { return std::move(m_root); }

private:
    struct Open {
        Json value;
        MemberIndex members;
        std::string key; // an object's key that waits for its value
    };

    bool open(Json value)
    {
        m_open.push_back({std::move(value), {}, {}});
        return true;
    }

    bool close()
    {
        Json value = std::move(m_open.back().value);
        m_open.pop_back();
        return place(std::move(value));
    }

    bool place(Json value)
    {
        if (m_open.empty()) {
            m_root = std::move(value);
            return true;
        }
        Open &parent = m_open.back();
        if (parent.value.is_array())
            parent.value.get_ref<Json::array_t &>().push_back(std::move(value));
        else
            parent.members.set(parent.value, std::move(parent.key), std::move(value));
        return true;
    }

    std::vector<Open> m_open;
    Json m_root;
};

} // namespace

Json readJsonTree(std::string_view text)
{
    TreeBuilder builder;
    Json::sax_parse(text.begin(), text.end(), &builder);
    return builder.take();
}

} // namespace record
