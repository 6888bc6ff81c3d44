#include "models/setup_params.h"

#include "models/json_parse.h"
#include "models/record/define.h"
#include "models/record_codecs.h"

#include <nlohmann/json.hpp>

constexpr record::Field kSetupParamsFields[] = {
    TAVRIX_FIELD(SetupParams, config, "config"),
    TAVRIX_FIELD(SetupParams, selectedMap, "selected-map"),
    TAVRIX_FIELD(SetupParams, testUrl, "test-url"),
};
constexpr record::Table kSetupParamsTable{"SetupParams", kSetupParamsFields};

TAVRIX_RECORD_DEFINE(SetupParams, kSetupParamsTable)

PackedSetupParams PackedSetupParams::pack(const SetupParams &params)
{
    // Written straight from the params: the same text as toJson(params).dump(), without a
    // copy of the configuration as a tree first.
    return packText(record::toJsonText(params));
}

PackedSetupParams PackedSetupParams::packText(std::string_view text)
{
    PackedSetupParams packed;
    // The fastest level: a configuration is mostly repeated keys and short texts.
    packed.m_packed = qCompress(reinterpret_cast<const uchar *>(text.data()),
                                static_cast<qsizetype>(text.size()), 1);
    // qCompress writes into a buffer as large as the text and only shortens it: without this
    // the kept copy would hold the whole text's size for as long as it is kept.
    packed.m_packed.squeeze();
    return packed;
}

SetupParams PackedSetupParams::unpack() const
{
    const QByteArray text = qUncompress(m_packed);
    return fromJson<SetupParams>(parseJson(std::string_view(text.constData(), text.size())));
}
