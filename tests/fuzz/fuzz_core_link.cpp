// The core link's reading side: bytes cut into reads at points the input picks, framed
// into lines, each line read as a reply the way the link reads it.
#include "clash/line_framer.h"
#include "fuzz_support.h"
#include "models/action_result.h"
#include "models/json_parse.h"
#include "models/record/codec.h"

#include <algorithm>
#include <exception>
#include <utility>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte sets the size of the reads.
    const std::size_t chunk = data[0] % 16 + 1;
    const QByteArray bytes = fuzz::bytesOf(data + 1, size - 1);
    LineFramer framer;
    JsonParser parser;
    for (qsizetype at = 0; at < bytes.size(); at += qsizetype(chunk)) {
        const QByteArrayView read =
            QByteArrayView(bytes).sliced(at, std::min(qsizetype(chunk), bytes.size() - at));
        for (const FramedLine &framed : framer.feed(read)) {
            const QByteArray line = framed.joined();
            try {
                Json object = parser.parse(std::string_view(line.constData(), line.size()));
                if (!object.is_object())
                    continue;
                Json payload;
                if (const auto found = object.find("data"); found != object.end())
                    payload = std::exchange(*found, nullptr);
                ActionResult result = fromJson<ActionResult>(object);
                result.data = std::move(payload);
                (void)result.toResult();
                (void)result.toString();
            } catch (const std::exception &) {
            }
        }
    }
    return 0;
}
