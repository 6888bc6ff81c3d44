#include "config_document.h"

#include "group_bounds.h"
#include "group_kinds.h"
#include "json_text.h"
#include "models/record/json_limits.h"
#include "models/record/json_text_shape.h"
#include "models/record/member_index.h"
#include "pattern/pattern_limits.h"
#include "tree_budget.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string_view>
#include <unordered_set>
#include <vector>
#include <yaml.h>

namespace pelmo {
namespace {

[[noreturn]] void yamlError(const std::string &what)
{
    throw std::runtime_error("yaml: " + what);
}

// The number a plain scalar spells in full, read without exceptions (profiles hold tens of
// thousands of scalars, most of them not numbers) and whatever the process locale.
template <typename T> std::optional<T> numberOf(std::string_view text)
{
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+')
        text.remove_prefix(1);
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

Json plainScalarToJson(std::string_view text)
{
    if (text == "true" || text == "True" || text == "TRUE")
        return true;
    if (text == "false" || text == "False" || text == "FALSE")
        return false;
    if (text == "null" || text == "~" || text.empty())
        return nullptr;
    if (const auto integer = numberOf<long long>(text))
        return *integer;
    if (text.find_first_of(".eE") != std::string::npos) {
        if (const auto decimal = numberOf<double>(text))
            return *decimal;
    }
    return std::string(text);
}

// What reading a document may build in all is estimated as TreeBudget does for a JSON text,
// node by node: every node counts, whether the text writes it, an alias copies it or an anchor
// keeps a copy of it for later aliases. A few lines can otherwise name a small list a billion
// times over ("billion laughs"), and a megabyte that anchors a long list at each of hundreds
// of levels would be copied at each of them.
constexpr std::size_t kNodeCost = TreeBudget::kNodeCost;
// The members a mapping has room for when it begins.
constexpr std::size_t kMappingRoom = 4;

// The parser goes through every open bracket ([ or {) for each token it reads, so a long
// text inside many of them costs the product of the two. Profiles open a handful.
constexpr int kMaxFlowDepth = 32;
// The parser checks each tag directive (a line "%TAG ...") against every one before it.
constexpr std::size_t kMaxDirectives = 64;

// A node the reader has begun (a mapping or a sequence) and not yet ended.
struct OpenNode {
    Json value;
    std::string anchor;
    bool flow = false;              // written in brackets
    std::size_t cost = kNodeCost;   // the estimated size of the tree built so far
    int height = 1;                 // the levels of the tree built so far, this one included
    record::MemberIndex members;    // a mapping's keys
    std::optional<std::string> key; // a mapping's key that waits for its value
    bool keyIsMerge = false;        // that key is the merge key "<<"
    // The mappings merged into this one ("<<: *a" or "<<: [*a, *b]"), first one first, and
    // how many keys the mapping had when they came: the merged keys take that place.
    std::vector<Json> merged;
    std::size_t mergedAt = 0;
};

// The mapping with the keys of its merged mappings that it does not give itself. A key it
// gives wins wherever it stands; of two merged mappings, the one named first wins.
Json withMergedKeys(OpenNode &node)
{
    if (node.merged.empty())
        return std::move(node.value);
    Json out = Json::object();
    record::MemberIndex members;
    auto &own = node.value.get_ref<Json::object_t &>();
    std::size_t index = 0;
    const auto takeOwnUpTo = [&](std::size_t end) {
        for (; index < end && index < own.size(); ++index) {
            auto &member = *(own.begin() + static_cast<std::ptrdiff_t>(index));
            members.set(out, member.first, std::move(member.second));
        }
    };
    takeOwnUpTo(node.mergedAt);
    for (Json &source : node.merged) {
        for (auto &[key, value] : source.get_ref<Json::object_t &>()) {
            if (!node.members.contains(node.value, key) && !members.contains(out, key))
                members.set(out, key, std::move(value));
        }
    }
    takeOwnUpTo(own.size());
    return out;
}

// Refuses a document that gives more tag directives than a profile could need before its
// parser goes through them.
void refuseManyDirectives(std::string_view text)
{
    std::size_t directives = 0;
    std::size_t line = 0;
    for (std::size_t at = 0; at < text.size(); ++line) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view row = text.substr(at, end - at);
        if (row.starts_with("---"))
            return; // the first document begins
        if (row.starts_with('%') && ++directives > kMaxDirectives)
            yamlError("line " + std::to_string(line + 1) + ": more than " +
                      std::to_string(kMaxDirectives) + " directives");
        at = end + 1;
    }
}

// Builds the JSON tree straight from the parser's events: profiles run to megabytes, and a
// node graph built first and converted after costs several times the parse itself.
class TreeBuilder {
public:
    explicit TreeBuilder(const std::string &text)
        : m_budget(TreeBudget::limitFor(text.size()))
        , m_left(m_budget)
    {
        if (!yaml_parser_initialize(&m_parser))
            throw std::runtime_error("yaml: out of memory");
        yaml_parser_set_input_string(
            &m_parser, reinterpret_cast<const unsigned char *>(text.data()), text.size());
    }
    ~TreeBuilder() { yaml_parser_delete(&m_parser); }
    TreeBuilder(const TreeBuilder &) = delete;
    TreeBuilder &operator=(const TreeBuilder &) = delete;

    // What the tree built so far was estimated at.
    std::size_t spent() const { return m_budget - m_left; }

    // The first document of the stream; null when there is none.
    Json build()
    {
        for (;;) {
            yaml_event_t event;
            if (!yaml_parser_parse(&m_parser, &event))
                failParse();
            const std::unique_ptr<yaml_event_t, void (*)(yaml_event_t *)> owned(&event,
                                                                                yaml_event_delete);
            m_line = event.start_mark.line + 1;
            switch (event.type) {
            case YAML_SCALAR_EVENT:
                scalar(event);
                break;
            case YAML_ALIAS_EVENT:
                alias(text(event.data.alias.anchor));
                break;
            case YAML_SEQUENCE_START_EVENT:
                open(Json::array(), event.data.sequence_start.anchor,
                     event.data.sequence_start.style == YAML_FLOW_SEQUENCE_STYLE, kNodeCost);
                break;
            case YAML_MAPPING_START_EVENT:
                open(Json::object(), event.data.mapping_start.anchor,
                     event.data.mapping_start.style == YAML_FLOW_MAPPING_STYLE, kNodeCost);
                // A mapping's keys cannot be moved when its storage grows, only copied: room
                // for the few keys of a profile's entries is made at once.
                m_open.back().value.get_ref<Json::object_t &>().reserve(kMappingRoom);
                break;
            case YAML_SEQUENCE_END_EVENT:
            case YAML_MAPPING_END_EVENT: {
                OpenNode node = std::move(m_open.back());
                m_open.pop_back();
                m_flowDepth -= node.flow ? 1 : 0;
                Json value = withMergedKeys(node);
                if (!node.anchor.empty()) {
                    spend(node.cost, Built::asCopy);
                    m_anchors[node.anchor] = {value, std::nullopt, node.cost, node.height};
                }
                place(std::move(value), std::nullopt, node.cost, node.height);
                break;
            }
            case YAML_DOCUMENT_END_EVENT:
            case YAML_STREAM_END_EVENT:
                return std::move(m_root);
            default:
                break;
            }
        }
    }

private:
    // (The implicit destructor is noexcept; clang-tidy counts the allocation inside the JSON
    // value's destructor against it.)
    struct Anchored { // NOLINT(bugprone-exception-escape)
        Json value;
        std::optional<std::string> scalarText; // what a scalar said, for use as a key
        std::size_t cost = kNodeCost;
        int height = 0;
    };

    enum class Built { fromText, asCopy };

    static std::string text(const yaml_char_t *chars)
    {
        return chars ? std::string(reinterpret_cast<const char *>(chars)) : std::string();
    }

    std::string line() const { return "line " + std::to_string(m_line) + ": "; }

    [[noreturn]] void failParse() const
    {
        const std::string problem = m_parser.problem ? m_parser.problem : "cannot parse";
        yamlError("line " + std::to_string(m_parser.problem_mark.line + 1) + ": " + problem);
    }

    // The tree is printed and copied level by level, as a JSON text's is: a node of `height`
    // levels may not go below the open ones past the limit, whether the text nests it or an
    // alias copies it there.
    void checkDepth(int height) const
    {
        if (m_open.size() + static_cast<std::size_t>(height) >
            static_cast<std::size_t>(record::kMaxJsonDepth))
            yamlError(line() + "nesting deeper than " + std::to_string(record::kMaxJsonDepth) +
                      " levels");
    }

    void open(Json value, const yaml_char_t *anchor, bool flow, std::size_t cost)
    {
        checkDepth(1);
        if (flow && ++m_flowDepth > kMaxFlowDepth)
            yamlError(line() + "brackets nested deeper than " + std::to_string(kMaxFlowDepth) +
                      " levels");
        spend(cost, Built::fromText);
        m_open.push_back({std::move(value), text(anchor), flow, cost});
    }

    void spend(std::size_t cost, Built how)
    {
        if (cost <= m_left) {
            m_left -= cost;
            return;
        }
        if (how == Built::asCopy)
            yamlError("document contains excessive aliasing");
        yamlError(line() + "document too large: its tree would take more than " +
                  std::to_string(m_budget >> 20) + " MiB");
    }

    void scalar(const yaml_event_t &event)
    {
        const auto &data = event.data.scalar;
        const std::string_view raw(reinterpret_cast<const char *>(data.value), data.length);
        const std::string_view tag =
            data.tag ? std::string_view(reinterpret_cast<const char *>(data.tag)) : "";
        const bool mergeKey = raw == "<<" && (data.style == YAML_PLAIN_SCALAR_STYLE ||
                                              tag == "tag:yaml.org,2002:merge");
        // A mapping's key is only ever used as text: no value is made of it. (An anchored
        // one is kept as both, as an alias of it may stand for a value elsewhere.)
        if (!data.anchor && awaitsKey()) {
            const std::size_t cost = kNodeCost + raw.size();
            spend(cost, Built::fromText);
            OpenNode &parent = m_open.back();
            parent.cost += cost;
            parent.key = std::string(raw);
            parent.keyIsMerge = mergeKey;
            return;
        }
        // Quoted and block scalars, and those tagged as text, stay text.
        const bool isText =
            data.style != YAML_PLAIN_SCALAR_STYLE || tag == "!" || tag == "tag:yaml.org,2002:str";
        Json value = isText ? Json(std::string(raw)) : plainScalarToJson(raw);
        // A text costs its bytes besides its node, as in a JSON text; a number or a switch only
        // its node.
        const std::size_t cost = kNodeCost + (value.is_string() ? raw.size() : 0);
        spend(cost, Built::fromText);
        if (!data.anchor) {
            place(std::move(value), std::nullopt, cost, 0);
            return;
        }
        spend(cost, Built::asCopy);
        m_anchors[text(data.anchor)] = {value, std::string(raw), cost, 0};
        place(std::move(value), std::string(raw), cost, 0, mergeKey);
    }

    bool awaitsKey() const
    {
        return !m_open.empty() && m_open.back().value.is_object() && !m_open.back().key;
    }

    void alias(const std::string &name)
    {
        const auto found = m_anchors.find(name);
        if (found == m_anchors.end())
            yamlError("unknown anchor '" + name + "' referenced");
        const Anchored &anchored = found->second;
        checkDepth(anchored.height);
        spend(anchored.cost, Built::asCopy);
        place(anchored.value, anchored.scalarText, anchored.cost, anchored.height);
    }

    // Puts a finished node where it belongs: the document, a sequence's next item, a
    // mapping's key or that key's value (the last value of a key given twice wins).
    void place(Json value, std::optional<std::string> scalarText, std::size_t cost, int height,
               bool mergeKey = false)
    {
        if (m_open.empty()) {
            m_root = std::move(value);
            return;
        }
        OpenNode &parent = m_open.back();
        parent.cost += cost;
        parent.height = std::max(parent.height, height + 1);
        if (parent.value.is_array()) {
            parent.value.push_back(std::move(value));
        } else if (!parent.key) {
            if (!scalarText)
                yamlError("a mapping key must be a scalar");
            parent.key = std::move(*scalarText);
            parent.keyIsMerge = mergeKey;
        } else if (parent.keyIsMerge) {
            merge(parent, std::move(value));
            parent.key.reset();
        } else {
            parent.members.set(parent.value, std::move(*parent.key), std::move(value));
            parent.key.reset();
        }
    }

    static void merge(OpenNode &mapping, Json value)
    {
        if (mapping.merged.empty())
            mapping.mergedAt = mapping.value.size();
        if (value.is_object()) {
            mapping.merged.push_back(std::move(value));
            return;
        }
        if (value.is_array() &&
            std::ranges::all_of(value, [](const Json &item) { return item.is_object(); })) {
            for (Json &item : value)
                mapping.merged.push_back(std::move(item));
            return;
        }
        yamlError("map merge requires map or sequence of maps as the value");
    }

    yaml_parser_t m_parser{};
    const std::size_t m_budget;
    std::size_t m_left;
    std::vector<OpenNode> m_open;
    int m_flowDepth = 0;    // open nodes written in brackets
    std::size_t m_line = 1; // where the event being read starts
    std::map<std::string, Anchored> m_anchors;
    Json m_root;
};

// Groups that name each other in a ring cannot pick a proxy; a real core refuses them. The
// members are known to be texts here.
std::string groupLoopError(const Json &groups)
{
    std::unordered_map<std::string_view, std::size_t> index;
    for (const auto &group : groups)
        index.emplace(group["name"].get_ref<const std::string &>(), index.size());
    std::vector<std::vector<std::size_t>> inner(groups.size()); // each group's member groups
    for (std::size_t i = 0; i < groups.size(); ++i) {
        for (const auto &member : listOf(groups[i], "proxies")) {
            if (const auto found = index.find(member.get_ref<const std::string &>());
                found != index.end())
                inner[i].push_back(found->second);
        }
    }
    // A walk down the members, without recursion: a group met again while the walk is still
    // inside it closes a ring.
    enum class Mark { Unseen, Open, Done };
    std::vector<Mark> marks(groups.size(), Mark::Unseen);
    for (std::size_t start = 0; start < groups.size(); ++start) {
        if (marks[start] != Mark::Unseen)
            continue;
        std::vector<std::pair<std::size_t, std::size_t>> path{{start, 0}}; // group, next member
        marks[start] = Mark::Open;
        while (!path.empty()) {
            auto &[group, next] = path.back();
            if (next == inner[group].size()) {
                marks[group] = Mark::Done;
                path.pop_back();
                continue;
            }
            const std::size_t member = inner[group][next++];
            if (marks[member] == Mark::Unseen) {
                marks[member] = Mark::Open;
                path.emplace_back(member, 0);
            } else if (marks[member] == Mark::Open) {
                // The ring's first groups by name, and how many more: a ring of thousands would
                // make a message of megabytes.
                constexpr std::size_t kNamed = 10;
                std::string names;
                std::size_t inRing = 0;
                for (const auto &[step, unused] : path) {
                    if (inRing == 0 && step != member)
                        continue;
                    if (++inRing <= kNamed)
                        names +=
                            (names.empty() ? "" : " ") + groups[step]["name"].get<std::string>();
                }
                if (inRing > kNamed)
                    names += " and " + std::to_string(inRing - kNamed) + " more";
                return "loop is detected in ProxyGroup, please check following ProxyGroups: [" +
                       names + "]";
            }
        }
    }
    return {};
}

} // namespace

const Json &listOf(const Json &object, const char *key)
{
    static const Json none = Json::array();
    const auto found = object.find(key);
    return found == object.end() ? none : *found;
}

bool flagOf(const Json &object, const char *key)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_boolean() && found->get<bool>();
}

std::string textOf(const Json &object, const char *key)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

Json parseConfigDocument(const std::string &text, std::size_t *treeBytes)
{
    Json document;
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first != std::string::npos && text[first] == '{') {
        const record::JsonTextShape shape = record::shapeOf(text);
        const std::size_t estimate = estimatedJsonTree(shape);
        if (const std::size_t limit = TreeBudget::limitFor(text.size()); estimate > limit)
            throw std::runtime_error("json: document too large: its tree would take more than " +
                                     std::to_string(limit >> 20) + " MiB");
        if (treeBytes)
            *treeBytes = estimate;
        document = parseJsonText(text, shape);
        if (document.is_discarded())
            throw std::runtime_error("config is not valid JSON");
    } else {
        refuseManyDirectives(text);
        TreeBuilder builder(text);
        document = builder.build();
        if (treeBytes)
            *treeBytes = builder.spent();
    }
    if (!document.is_object())
        throw std::runtime_error("config is not a mapping");
    return document;
}

std::string validateConfig(const Json &config)
{
    // Names are looked at where they stand in the configuration, not copied.
    std::unordered_set<std::string_view> names{"DIRECT", "REJECT",     "REJECT-DROP",
                                               "PASS",   "COMPATIBLE", "GLOBAL"};
    const Json &proxies = listOf(config, "proxies");
    if (!proxies.is_array())
        return "proxies: must be a list";
    names.reserve(proxies.size() + 16);
    std::size_t position = 0;
    for (const auto &proxy : proxies) {
        ++position;
        if (!proxy.is_object() || !proxy.contains("name") || !proxy["name"].is_string())
            return "proxy: missing name";
        const auto &name = proxy["name"].get_ref<const std::string &>();
        // Named by its place: the name itself is what is too long to show.
        if (name.size() > pattern::kNameBytes)
            return "proxy " + std::to_string(position) + ": a name longer than " +
                   std::to_string(pattern::kNameBytes) + " bytes";
        if (!proxy.contains("type") || !proxy["type"].is_string())
            return "proxy " + name + ": missing type";
        if (!names.insert(name).second)
            return "proxy " + name + ": duplicate name";
    }
    const Json &groups = listOf(config, "proxy-groups");
    if (!groups.is_array())
        return "proxy-groups: must be a list";
    MemberCount listed;
    for (const auto &group : groups) {
        if (!group.is_object())
            continue;
        for (const auto &member : listOf(group, "proxies"))
            listed.add(member.is_string() ? member.get_ref<const std::string &>().size() : 0);
        if (!listed.withinBounds())
            return membersPastBounds();
    }
    // A profile may write its own GLOBAL group; any other name is taken once.
    names.erase("GLOBAL");
    position = 0;
    for (const auto &group : groups) {
        ++position;
        if (!group.is_object() || !group.contains("name") || !group["name"].is_string())
            return "proxy group: missing name";
        const auto &name = group["name"].get_ref<const std::string &>();
        // Patterns are matched against group names too ("exclude-filter" over the members).
        if (name.size() > pattern::kNameBytes)
            return "proxy group " + std::to_string(position) + ": a name longer than " +
                   std::to_string(pattern::kNameBytes) + " bytes";
        if (!names.insert(name).second)
            return "proxy group " + name + ": the duplicate name";
    }
    std::unordered_set<std::string_view> providers;
    if (const Json &section = listOf(config, "proxy-providers"); section.is_object()) {
        providers.reserve(section.size());
        for (const auto &[name, entry] : section.items())
            providers.insert(name);
    }
    for (const auto &group : groups) {
        const auto &name = group["name"].get_ref<const std::string &>();
        if (!groupKindOf(group.value("type", std::string())))
            return "proxy group " + name + ": unsupported type";
        for (const auto &member : listOf(group, "proxies")) {
            if (!member.is_string() || !names.count(member.get_ref<const std::string &>()))
                return "proxy group " + name + ": unknown proxy " +
                       (member.is_string() ? member.get<std::string>() : member.dump());
        }
        // Taking every provider replaces the group's own list of them.
        if (flagOf(group, "include-all") || flagOf(group, "include-all-providers"))
            continue;
        for (const auto &provider : listOf(group, "use")) {
            if (!provider.is_string() ||
                !providers.contains(provider.get_ref<const std::string &>()))
                return "proxy group " + name + ": proxy provider " +
                       (provider.is_string() ? provider.get<std::string>() : provider.dump()) +
                       " not found";
        }
    }
    return groupLoopError(groups);
}

} // namespace pelmo
