/*
 * Ties the Ntp members to their JSON keys and lets the macro make the record's functions from that
 * table.
 */
#include "models/ntp.h"

#include "models/record/define.h"
#include "models/record_codecs.h"

constexpr record::Field kNtpFields[] = {
    TAVRIX_FIELD(Ntp, enable, "enable"),     TAVRIX_FIELD(Ntp, writeToSystem, "write-to-system"),
    TAVRIX_FIELD(Ntp, server, "server"),     TAVRIX_FIELD(Ntp, port, "port"),
    TAVRIX_FIELD(Ntp, interval, "interval"),
};
constexpr record::Table kNtpTable{"Ntp", kNtpFields};

TAVRIX_RECORD_DEFINE(Ntp, kNtpTable)
