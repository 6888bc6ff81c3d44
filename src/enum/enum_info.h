#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Every enumeration of the application is an `enum class` declared with TAVRIX_ENUM, which
// records its type name and member names in declaration order. Members are stored under
// their name unless EnumStored<E> is specialised with other texts (same order).

template <typename E> struct EnumInfo; // specialised by TAVRIX_ENUM

namespace enum_detail {
constexpr bool isNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

constexpr std::size_t countNames(std::string_view text)
{
    std::size_t count = 0;
    bool inName = false;
    for (char c : text) {
        if (isNameChar(c) && !inName)
            ++count;
        inName = isNameChar(c);
    }
    return count;
}

template <std::size_t N> constexpr std::array<std::string_view, N> splitNames(std::string_view text)
{
    std::array<std::string_view, N> names{};
    std::size_t index = 0;
    std::size_t start = 0;
    bool inName = false;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const bool nameChar = i < text.size() && isNameChar(text[i]);
        if (nameChar && !inName)
            start = i;
        if (!nameChar && inName)
            names[index++] = text.substr(start, i - start);
        inName = nameChar;
    }
    return names;
}

inline std::string join(const auto &texts)
{
    std::string out;
    for (const auto &text : texts) {
        if (!out.empty())
            out += ", ";
        out += text;
    }
    return out;
}
} // namespace enum_detail

#define TAVRIX_ENUM(Name, ...)                                                                     \
    enum class Name { __VA_ARGS__ };                                                               \
    template <> struct EnumInfo<Name> {                                                            \
        static constexpr std::string_view typeName = #Name;                                        \
        static constexpr auto names =                                                              \
            enum_detail::splitNames<enum_detail::countNames(#__VA_ARGS__)>(#__VA_ARGS__);          \
    };

// Stored texts default to the member names.
template <typename E> struct EnumStored {
    static constexpr auto texts = EnumInfo<E>::names;
};

// Thrown when a stored text names no member; the message lists the supported texts.
class EnumArgumentError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

template <typename E> constexpr std::size_t enumCount()
{
    return EnumInfo<E>::names.size();
}

template <typename E> constexpr int enumIndex(E value)
{
    return static_cast<int>(value);
}

template <typename E> constexpr std::string_view enumName(E value)
{
    return EnumInfo<E>::names[static_cast<std::size_t>(value)];
}

template <typename E> constexpr std::string_view enumStoredText(E value)
{
    return EnumStored<E>::texts[static_cast<std::size_t>(value)];
}

// "Mode.rule": the string form used in logs and record string forms.
template <typename E> std::string enumToString(E value)
{
    return std::string(EnumInfo<E>::typeName) + "." + std::string(enumName(value));
}

template <typename E> std::vector<E> enumValues()
{
    std::vector<E> values;
    for (std::size_t i = 0; i < enumCount<E>(); ++i)
        values.push_back(static_cast<E>(i));
    return values;
}

template <typename E> std::optional<E> enumTryFromName(std::string_view name)
{
    for (std::size_t i = 0; i < enumCount<E>(); ++i) {
        if (EnumInfo<E>::names[i] == name)
            return static_cast<E>(i);
    }
    return std::nullopt;
}

template <typename E> std::optional<E> enumTryFromStored(std::string_view text)
{
    for (std::size_t i = 0; i < enumCount<E>(); ++i) {
        if (EnumStored<E>::texts[i] == text)
            return static_cast<E>(i);
    }
    return std::nullopt;
}

// Strict reading of a stored text, with the error messages every record reader reports.
template <typename E> E enumFromStored(std::string_view text)
{
    if (auto value = enumTryFromStored<E>(text))
        return *value;
    throw EnumArgumentError("`" + std::string(text) + "` is not one of the supported values: " +
                            enum_detail::join(EnumStored<E>::texts));
}

template <typename E> [[noreturn]] void throwEnumValueMissing()
{
    throw EnumArgumentError("A value must be provided. Supported values: " +
                            enum_detail::join(EnumStored<E>::texts));
}
