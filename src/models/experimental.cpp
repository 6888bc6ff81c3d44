/*
 * Ties the experimental switches to kebab-case keys; none is required, so a missing key leaves its
 * switch at the default from the header.
 */
#include "models/experimental.h"

#include "models/record/define.h"
#include "models/record_codecs.h"

constexpr record::Field kExperimentalFields[] = {
    TAVRIX_FIELD(Experimental, quicGoDisableGso, "quic-go-disable-gso"),
    TAVRIX_FIELD(Experimental, quicGoDisableEcn, "quic-go-disable-ecn"),
    TAVRIX_FIELD(Experimental, dialerIp4pConvert, "dialer-ip4p-convert"),
};
constexpr record::Table kExperimentalTable{"Experimental", kExperimentalFields};

TAVRIX_RECORD_DEFINE(Experimental, kExperimentalTable)
