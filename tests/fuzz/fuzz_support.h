#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// What every fuzz target shares: a quiet Qt log (the readers log every refused input) and
// one application object for the code that needs an event loop.
namespace fuzz {

inline void quietQt()
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    qputenv("QT_LOGGING_RULES", "*=false");
}

inline QCoreApplication &application()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

inline QByteArray bytesOf(const std::uint8_t *data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

// The text a reader is given for an input: the input itself, with every block of lines
// between a line "#{ N" and a line "#}" written N times over, "@" in it standing for the
// number of the copy. Small inputs so stand for the large documents whose shape costs a
// reader time or memory out of proportion (a mapping of many keys, anchors nested hundreds of
// levels deep), which the fuzzer can then vary; the text stops at kExpandedLimit bytes.
inline constexpr std::size_t kExpandedLimit = std::size_t(1) << 20;

inline std::string expanded(std::string_view input)
{
    const auto takeLine = [&input] {
        const std::size_t end = std::min(input.find('\n'), input.size() - 1);
        const std::string_view line = input.substr(0, end + 1);
        input.remove_prefix(line.size());
        return line;
    };
    std::string out;
    while (!input.empty() && out.size() < kExpandedLimit) {
        const std::string_view line = takeLine();
        if (!line.starts_with("#{")) {
            out += line;
            continue;
        }
        std::size_t count = 0;
        std::from_chars(line.data() + 2 + (line.size() > 2 && line[2] == ' '),
                        line.data() + line.size(), count);
        const char *blockStart = input.data();
        std::size_t blockSize = 0;
        while (!input.empty()) {
            const std::string_view inner = takeLine();
            if (inner.starts_with("#}"))
                break;
            blockSize += inner.size();
        }
        const std::string_view block(blockStart, blockSize);
        if (block.empty())
            continue;
        for (std::size_t copy = 0; copy < count && out.size() < kExpandedLimit; ++copy) {
            const std::string number = std::to_string(copy);
            for (const char c : block) {
                if (c == '@')
                    out += number;
                else
                    out += c;
            }
        }
    }
    return out.substr(0, kExpandedLimit);
}

} // namespace fuzz
