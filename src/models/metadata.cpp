/*
 * Maps the Metadata members to their JSON keys in a constant table, from which the macro at the
 * end makes the record's JSON and string functions.
 */
#include "models/metadata.h"

#include "models/record/define.h"
#include "models/record_codecs.h"

// Each entry ties a member to the key it has on the wire. Here the two are spelled alike, so
// renaming a member must leave the text in quotes as it is.
constexpr record::Field kMetadataFields[] = {
    TAVRIX_FIELD(Metadata, uid, "uid"),
    TAVRIX_FIELD(Metadata, network, "network"),
    TAVRIX_FIELD(Metadata, sourceIP, "sourceIP"),
    TAVRIX_FIELD(Metadata, sourcePort, "sourcePort"),
    TAVRIX_FIELD(Metadata, destinationIP, "destinationIP"),
    TAVRIX_FIELD(Metadata, destinationPort, "destinationPort"),
    TAVRIX_FIELD(Metadata, host, "host"),
    TAVRIX_FIELD(Metadata, dnsMode, "dnsMode"),
    TAVRIX_FIELD(Metadata, process, "process"),
    TAVRIX_FIELD(Metadata, processPath, "processPath"),
    TAVRIX_FIELD(Metadata, remoteDestination, "remoteDestination"),
    TAVRIX_FIELD(Metadata, sourceGeoIP, "sourceGeoIP"),
    TAVRIX_FIELD(Metadata, destinationGeoIP, "destinationGeoIP"),
    TAVRIX_FIELD(Metadata, destinationIPASN, "destinationIPASN"),
    TAVRIX_FIELD(Metadata, sourceIPASN, "sourceIPASN"),
    TAVRIX_FIELD(Metadata, specialRules, "specialRules"),
    TAVRIX_FIELD(Metadata, specialProxy, "specialProxy"),
};
constexpr record::Table kMetadataTable{"Metadata", kMetadataFields};

TAVRIX_RECORD_DEFINE(Metadata, kMetadataTable)
