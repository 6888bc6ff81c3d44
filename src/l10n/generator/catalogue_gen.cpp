// Build-time generator: reads the message catalogues (messages_<locale>.json) and writes
//  - the header of AppLocalizations with one property or accessor per key,
//  - the accessor bodies, each carrying its English text as the default,
//  - the compiled-in catalogue tables that MessageLookup turns into hash maps.
// The English catalogue is the template: its "@key" entries say who reads a key
// ("reader": "accessor" by default, "messageForKey" or "none") and name the placeholders
// of parametrised texts. Any inconsistency between the catalogues fails the build.

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

struct Key {
    std::string name;
    std::string english;
    std::string reader = "accessor";
    std::vector<std::string> placeholders;
    std::string accessorName;
};

struct Catalogue {
    std::string locale;
    std::vector<std::pair<std::string, std::string>> texts; // in file order
};

[[noreturn]] void fail(const std::string &message)
{
    throw std::runtime_error(message);
}

std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        fail("cannot read " + path);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeFile(const std::string &path, const std::string &content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        fail("cannot write " + path);
    out << content;
}

// Parses a catalogue file and rejects duplicate keys, which JSON parsers drop silently.
Json parseCatalogue(const std::string &path)
{
    std::vector<std::set<std::string>> seen;
    std::string duplicate;
    auto callback = [&](int depth, Json::parse_event_t event, Json &parsed) {
        if (event == Json::parse_event_t::object_start) {
            seen.emplace_back();
        } else if (event == Json::parse_event_t::object_end) {
            seen.pop_back();
        } else if (event == Json::parse_event_t::key && depth >= 1) {
            const auto key = parsed.get<std::string>();
            if (!seen.back().insert(key).second && duplicate.empty())
                duplicate = key;
        }
        return true;
    };
    Json json;
    try {
        json = Json::parse(readFile(path), callback);
    } catch (const Json::parse_error &error) {
        fail(path + ": " + error.what());
    }
    if (!duplicate.empty())
        fail(path + ": duplicate key \"" + duplicate + "\"");
    if (!json.is_object())
        fail(path + ": not a JSON object");
    return json;
}

// Placeholders are written {name}; returns the names in order of appearance.
std::vector<std::string> placeholdersIn(const std::string &text)
{
    std::vector<std::string> names;
    for (size_t pos = text.find('{'); pos != std::string::npos; pos = text.find('{', pos + 1)) {
        const auto end = text.find('}', pos);
        if (end == std::string::npos)
            break;
        names.push_back(text.substr(pos + 1, end - pos - 1));
    }
    return names;
}

bool samePlaceholders(std::vector<std::string> a, std::vector<std::string> b)
{
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

bool isReservedWord(const std::string &name)
{
    // C++ keywords and words that JavaScript reserves, which cannot name a member or a
    // QML property; such keys get the suffix "Text" in their accessor name.
    static const std::set<std::string> reserved = {
        "alignas",    "alignof",    "and",      "asm",    "auto",     "bool",      "break",
        "case",       "catch",      "char",     "class",  "const",    "continue",  "default",
        "delete",     "do",         "double",   "else",   "enum",     "explicit",  "export",
        "extern",     "false",      "float",    "for",    "friend",   "goto",      "if",
        "import",     "inline",     "int",      "long",   "mutable",  "namespace", "new",
        "not",        "null",       "operator", "or",     "private",  "protected", "public",
        "register",   "return",     "short",    "signed", "sizeof",   "static",    "struct",
        "switch",     "template",   "this",     "throw",  "true",     "try",       "typedef",
        "typeid",     "typename",   "typeof",   "union",  "unsigned", "using",     "var",
        "virtual",    "void",       "volatile", "while",  "with",     "yield",     "function",
        "in",         "instanceof", "let",      "super",  "debugger", "finally",   "extends",
        "implements", "interface",  "package",  "await",  "module",   "concept",   "requires",
    };
    return reserved.count(name) > 0;
}

std::string cppString(const std::string &text)
{
    std::string out = "u\"";
    for (unsigned char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\x%02x", c);
                out += buffer;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

std::string literal(const std::string &text)
{
    return "QStringLiteral(" + cppString(text).substr(1) + ")";
}

std::vector<Key> readTemplate(const Json &english)
{
    std::vector<Key> keys;
    std::map<std::string, Json> metadata;
    for (const auto &[name, value] : english.items()) {
        if (name.rfind("@@", 0) == 0)
            continue;
        if (name.rfind('@', 0) == 0) {
            if (!value.is_object())
                fail("messages_en: \"" + name + "\" must be an object");
            metadata[name.substr(1)] = value;
            continue;
        }
        if (!value.is_string())
            fail("messages_en: \"" + name + "\" must be a text");
        Key key;
        key.name = name;
        key.english = value.get<std::string>();
        keys.push_back(key);
    }
    std::set<std::string> names;
    for (const auto &key : keys)
        names.insert(key.name);
    for (const auto &[name, meta] : metadata) {
        if (!names.count(name))
            fail("messages_en: metadata for unknown key \"" + name + "\"");
    }
    std::set<std::string> accessorNames;
    for (auto &key : keys) {
        const auto found = metadata.find(key.name);
        if (found != metadata.end()) {
            const auto &meta = found->second;
            if (meta.contains("reader")) {
                if (!meta["reader"].is_string())
                    fail("messages_en: reader of \"" + key.name + "\" must be a text");
                key.reader = meta["reader"].get<std::string>();
            }
            if (meta.contains("placeholders")) {
                if (!meta["placeholders"].is_object())
                    fail("messages_en: placeholders of \"" + key.name + "\" must be an object");
                for (const auto &[placeholder, unused] : meta["placeholders"].items())
                    key.placeholders.push_back(placeholder);
            }
        }
        if (key.reader != "accessor" && key.reader != "messageForKey" && key.reader != "none")
            fail("messages_en: unknown reader \"" + key.reader + "\" of \"" + key.name + "\"");
        if (key.placeholders.size() > 2)
            fail("messages_en: \"" + key.name + "\" takes at most two arguments");
        if (key.reader == "accessor" && key.placeholders.size() > 1)
            fail("messages_en: accessor \"" + key.name + "\" may take one argument at most");
        if (!key.placeholders.empty() &&
            !samePlaceholders(placeholdersIn(key.english), key.placeholders))
            fail("messages_en: placeholders of \"" + key.name + "\" do not match its text");
        if (key.reader == "accessor") {
            key.accessorName = isReservedWord(key.name) ? key.name + "Text" : key.name;
            const bool otherKey = key.accessorName != key.name && names.count(key.accessorName);
            if (!accessorNames.insert(key.accessorName).second || otherKey)
                fail("messages_en: accessor name \"" + key.accessorName + "\" is taken twice");
        }
    }
    return keys;
}

Catalogue readCatalogue(const Json &json, const std::string &path, const std::vector<Key> &keys)
{
    Catalogue catalogue;
    if (!json.contains("@@locale") || !json["@@locale"].is_string())
        fail(path + ": \"@@locale\" missing");
    catalogue.locale = json["@@locale"].get<std::string>();
    std::map<std::string, const Key *> byName;
    for (const auto &key : keys)
        byName[key.name] = &key;
    for (const auto &[name, value] : json.items()) {
        if (name.rfind('@', 0) == 0)
            continue;
        const auto found = byName.find(name);
        if (found == byName.end())
            fail(path + ": key \"" + name + "\" is not in the English catalogue");
        if (!value.is_string())
            fail(path + ": \"" + name + "\" must be a text");
        const auto text = value.get<std::string>();
        if (!found->second->placeholders.empty() &&
            !samePlaceholders(placeholdersIn(text), found->second->placeholders))
            fail(path + ": placeholders of \"" + name + "\" differ from the English text");
        catalogue.texts.emplace_back(name, text);
    }
    return catalogue;
}

std::string replaceAll(std::string text, const std::string &marker, const std::string &content)
{
    const auto pos = text.find(marker);
    if (pos == std::string::npos)
        fail("template marker " + marker + " missing");
    text.replace(pos, marker.size(), content);
    return text;
}

std::string generateHeader(const std::string &headerTemplate, const std::vector<Key> &keys)
{
    std::string properties;
    std::string accessors;
    for (const auto &key : keys) {
        if (key.reader != "accessor")
            continue;
        if (key.placeholders.empty()) {
            properties += "    Q_PROPERTY(QString " + key.accessorName + " READ " +
                          key.accessorName + " NOTIFY languageChanged FINAL)\n";
            accessors += "    QString " + key.accessorName + "() const;\n";
        } else {
            accessors += "    QString " + key.accessorName + "(const QString &" +
                         key.placeholders.front() + ") const;\n";
        }
    }
    auto header = replaceAll(headerTemplate, "@PROPERTIES@", properties);
    return replaceAll(header, "@ACCESSORS@", accessors);
}

// Splits a parametrised English text into a concatenation of literals and arguments.
std::string defaultExpression(const Key &key)
{
    std::string expression;
    const auto &text = key.english;
    size_t pos = 0;
    while (pos < text.size()) {
        const auto open = text.find('{', pos);
        const auto close = open == std::string::npos ? open : text.find('}', open);
        const auto literalEnd = close == std::string::npos ? text.size() : open;
        if (literalEnd > pos) {
            if (!expression.empty())
                expression += " + ";
            expression += literal(text.substr(pos, literalEnd - pos));
        }
        if (close == std::string::npos)
            break;
        if (!expression.empty())
            expression += " + ";
        expression += text.substr(open + 1, close - open - 1);
        pos = close + 1;
    }
    return expression.empty() ? "QString()" : expression;
}

std::string generateAccessors(const std::vector<Key> &keys)
{
    std::string out = "// Generated from the message catalogues; do not edit.\n"
                      "#include \"l10n/app_localizations.h\"\n\n";
    for (const auto &key : keys) {
        if (key.reader != "accessor")
            continue;
        if (key.placeholders.empty()) {
            out += "QString AppLocalizations::" + key.accessorName + "() const\n{\n    return " +
                   "lookup(" + literal(key.english) + ", " + literal(key.name) + ");\n}\n\n";
        } else {
            const auto &argument = key.placeholders.front();
            out += "QString AppLocalizations::" + key.accessorName + "(const QString &" + argument +
                   ") const\n{\n    return lookup(" + defaultExpression(key) + ", " +
                   literal(key.name) + ", {" + argument + "});\n}\n\n";
        }
    }
    out += "QString AppLocalizations::argumentMessage(const QString &key, const QString "
           "&argument) const\n{\n";
    for (const auto &key : keys) {
        if (key.reader == "accessor" && !key.placeholders.empty()) {
            out += "    if (key == u" + cppString(key.name).substr(1) + ")\n        return " +
                   key.accessorName + "(argument);\n";
        }
    }
    out += "    return {};\n}\n";
    return out;
}

std::string generateData(const std::vector<Key> &keys, const std::vector<Catalogue> &catalogues)
{
    std::string out = "// Generated from the message catalogues; do not edit.\n"
                      "#include \"l10n/intl/catalogue_data.h\"\n\n"
                      "namespace {\n\n";
    for (const auto &catalogue : catalogues) {
        out += "constexpr CatalogueEntry k_" + catalogue.locale + "[] = {\n";
        for (const auto &[name, text] : catalogue.texts)
            out += "    {" + cppString(name) + ", " + cppString(text) + "},\n";
        out += "};\n\n";
    }
    out += "constexpr CatalogueKey kKeys[] = {\n";
    for (const auto &key : keys) {
        const auto reader = key.reader == "accessor"        ? "MessageReader::Accessor"
                            : key.reader == "messageForKey" ? "MessageReader::MessageForKey"
                                                            : "MessageReader::None";
        out += "    {" + cppString(key.name) + ", " + reader + ", " + cppString(key.accessorName) +
               ", " + cppString(key.placeholders.size() > 0 ? key.placeholders[0] : "") + ", " +
               cppString(key.placeholders.size() > 1 ? key.placeholders[1] : "") + "},\n";
    }
    out += "};\n\n} // namespace\n\n";
    out += "std::span<const CatalogueKey> catalogueKeys()\n{\n    return kKeys;\n}\n\n";
    out += "std::span<const CatalogueEntry> catalogueEntries(std::u16string_view localeName)\n{\n";
    for (const auto &catalogue : catalogues) {
        out += "    if (localeName == " + cppString(catalogue.locale) + ")\n        return k_" +
               catalogue.locale + ";\n";
    }
    out += "    return {};\n}\n";
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    // catalogue_gen <header template> <out header> <out accessors> <out data> <en> [other...]
    if (argc < 6) {
        std::cerr
            << "usage: catalogue_gen TEMPLATE HEADER ACCESSORS DATA EN.json [LOCALE.json...]\n";
        return 2;
    }
    try {
        const auto english = parseCatalogue(argv[5]);
        const auto keys = readTemplate(english);
        std::vector<Catalogue> catalogues;
        for (int i = 5; i < argc; ++i) {
            const auto json = i == 5 ? english : parseCatalogue(argv[i]);
            catalogues.push_back(readCatalogue(json, argv[i], keys));
        }
        if (catalogues.front().locale != "en")
            fail("the first catalogue must be the English one");
        writeFile(argv[2], generateHeader(readFile(argv[1]), keys));
        writeFile(argv[3], generateAccessors(keys));
        writeFile(argv[4], generateData(keys, catalogues));
    } catch (const std::exception &error) {
        std::cerr << "catalogue_gen: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
