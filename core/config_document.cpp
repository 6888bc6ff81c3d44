#include "config_document.h"

#include <nlohmann/json.hpp>
#include <yaml-cpp/yaml.h>

#include <set>
#include <stdexcept>

namespace pelmo {
namespace {

Json scalarToJson(const YAML::Node &node)
{
    const std::string &text = node.Scalar();
    if (node.Tag() == "!")
        return text; // quoted scalars stay text
    if (text == "true" || text == "True" || text == "TRUE")
        return true;
    if (text == "false" || text == "False" || text == "FALSE")
        return false;
    if (text == "null" || text == "~" || text.empty())
        return nullptr;
    try {
        std::size_t used = 0;
        const long long number = std::stoll(text, &used, 10);
        if (used == text.size())
            return number;
    } catch (const std::exception &) {
    }
    try {
        std::size_t used = 0;
        const double number = std::stod(text, &used);
        if (used == text.size() && text.find_first_of(".eE") != std::string::npos)
            return number;
    } catch (const std::exception &) {
    }
    return text;
}

Json yamlToJson(const YAML::Node &node)
{
    switch (node.Type()) {
    case YAML::NodeType::Map: {
        Json object = Json::object();
        for (const auto &entry : node)
            object[entry.first.as<std::string>()] = yamlToJson(entry.second);
        return object;
    }
    case YAML::NodeType::Sequence: {
        Json array = Json::array();
        for (const auto &item : node)
            array.push_back(yamlToJson(item));
        return array;
    }
    case YAML::NodeType::Scalar:
        return scalarToJson(node);
    default:
        return nullptr;
    }
}

} // namespace

Json parseConfigDocument(const std::string &text)
{
    Json document;
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first != std::string::npos && text[first] == '{') {
        document = Json::parse(text, nullptr, false);
        if (document.is_discarded())
            throw std::runtime_error("config is not valid JSON");
    } else {
        try {
            document = yamlToJson(YAML::Load(text));
        } catch (const YAML::Exception &error) {
            throw std::runtime_error(std::string("yaml: ") + error.what());
        }
    }
    if (!document.is_object())
        throw std::runtime_error("config is not a mapping");
    return document;
}

std::string validateConfig(const Json &config)
{
    std::set<std::string> names{"DIRECT", "REJECT", "REJECT-DROP", "PASS", "COMPATIBLE", "GLOBAL"};
    const auto proxies = config.value("proxies", Json::array());
    if (!proxies.is_array())
        return "proxies: must be a list";
    for (const auto &proxy : proxies) {
        if (!proxy.is_object() || !proxy.contains("name") || !proxy["name"].is_string())
            return "proxy: missing name";
        if (!proxy.contains("type") || !proxy["type"].is_string())
            return "proxy " + proxy["name"].get<std::string>() + ": missing type";
        if (!names.insert(proxy["name"].get<std::string>()).second)
            return "proxy " + proxy["name"].get<std::string>() + ": duplicate name";
    }
    const auto groups = config.value("proxy-groups", Json::array());
    if (!groups.is_array())
        return "proxy-groups: must be a list";
    for (const auto &group : groups) {
        if (!group.is_object() || !group.contains("name") || !group["name"].is_string())
            return "proxy group: missing name";
        names.insert(group["name"].get<std::string>());
    }
    static const std::set<std::string> groupTypes{"select", "url-test", "fallback", "load-balance",
                                                  "relay"};
    for (const auto &group : groups) {
        const auto name = group["name"].get<std::string>();
        if (!groupTypes.count(group.value("type", std::string())))
            return "proxy group " + name + ": unsupported type";
        for (const auto &member : group.value("proxies", Json::array())) {
            if (!member.is_string() || !names.count(member.get<std::string>()))
                return "proxy group " + name + ": unknown proxy " +
                       (member.is_string() ? member.get<std::string>() : member.dump());
        }
    }
    return {};
}

} // namespace pelmo
