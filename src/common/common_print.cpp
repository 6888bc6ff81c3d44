/*
 * Writes a log line to stdout, then hands the same prefixed text to one process-wide, replaceable
 * sink.
 */
#include "common/common_print.h"

#include <cstdio>

namespace {
CommonPrint::Sink &sink()
{
    static CommonPrint::Sink instance;
    return instance;
}
} // namespace

void CommonPrint::log(const QString &text)
{
    const QString line = prefixed(text);
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    // While no sink is set, the line goes to stdout alone.
    if (const auto &current = sink())
        current(line);
}

void CommonPrint::setSink(Sink newSink)
{
    sink() = std::move(newSink);
}
