/*
 * Binds the sniffer section and its per-protocol entries to their JSON keys. Ports get a reading
 * rule of their own, because a stored list may mix numbers and texts. Member and key names differ
 * in places: Sniffer's `port` is stored as "port-whitelist", while a protocol's `ports` keeps its
 * name.
 */
#include "models/sniffer.h"

#include "models/record/define.h"
#include "models/record_codecs.h"

namespace {
// Ports may be stored as numbers or texts; every element becomes its text form.
struct Ports : record::Plain {
    static void read(record::JsonValue v, QStringList &out, const record::Field &,
                     const record::Table &)
    {
        if (!v.isArray())
            record::typeError("List<dynamic>", v);
        // The stored list replaces the one in `out` instead of adding to it. Clearing comes after
        // the kind check, so a value that is no array leaves `out` untouched.
        out.clear();
        // Texts are taken as they are, since dump() would put quotes around them: [80,
        // "8080-8880"] gives 80 and 8080-8880. Anything else is dumped, so a null becomes the text
        // "null".
        v.forEachItem([&](record::JsonValue item) {
            if (item.isString())
                out << QString::fromUtf8(item.string().data(), qsizetype(item.string().size()));
            else
                out << QString::fromStdString(item.dump());
        });
    }
};
} // namespace

constexpr record::Field kSnifferConfigFields[] = {
    TAVRIX_FIELD(SnifferConfig, ports, "ports", Ports),
    TAVRIX_FIELD(SnifferConfig, overrideDest, "override-destination"),
};
constexpr record::Table kSnifferConfigTable{"SnifferConfig", kSnifferConfigFields};

TAVRIX_RECORD_DEFINE(SnifferConfig, kSnifferConfigTable)

constexpr record::Field kSnifferFields[] = {
    TAVRIX_FIELD(Sniffer, enable, "enable"),
    TAVRIX_FIELD(Sniffer, overrideDest, "override-destination"),
    TAVRIX_FIELD(Sniffer, sniffing, "sniffing"),
    TAVRIX_FIELD(Sniffer, forceDomain, "force-domain"),
    TAVRIX_FIELD(Sniffer, skipSrcAddress, "skip-src-address"),
    TAVRIX_FIELD(Sniffer, skipDstAddress, "skip-dst-address"),
    TAVRIX_FIELD(Sniffer, skipDomain, "skip-domain"),
    TAVRIX_FIELD(Sniffer, port, "port-whitelist"),
    TAVRIX_FIELD(Sniffer, forceDnsMapping, "force-dns-mapping"),
    TAVRIX_FIELD(Sniffer, parsePureIp, "parse-pure-ip"),
    TAVRIX_FIELD(Sniffer, sniff, "sniff"),
};
constexpr record::Table kSnifferTable{"Sniffer", kSnifferFields};

TAVRIX_RECORD_DEFINE(Sniffer, kSnifferTable)
