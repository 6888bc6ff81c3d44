/*
 * Gives the WebDAV settings their JSON keys, with uri and user required and the password under a
 * rule of its own.
 */
#include "models/dav.h"

#include "models/record/define.h"
#include "models/record_codecs.h"

namespace {
// Read from older files, never written back nor shown.
struct Password : record::Plain {
    // Reading stays with the inherited Plain rule; only the output is switched off.
    static constexpr bool written = false;
    static constexpr bool shown = false;
};
} // namespace

constexpr record::Field kDavFields[] = {
    TAVRIX_FIELD(DAV, uri, "uri", rules::Required),
    TAVRIX_FIELD(DAV, user, "user", rules::Required),
    TAVRIX_FIELD(DAV, password, "password", Password),
    TAVRIX_FIELD(DAV, fileName, "fileName"),
};
constexpr record::Table kDavTable{"DAV", kDavFields};

TAVRIX_RECORD_DEFINE(DAV, kDavTable)
