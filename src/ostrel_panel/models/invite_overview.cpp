#include "ostrel_panel/models/invite_overview.h"

#include "ostrel_panel/api/panel_format_error.h"
#include "ostrel_panel/utils/panel_json.h"
#include "ostrel_panel/utils/record_printer.h"

#include <array>

using namespace PanelJson;

QString InviteOverview::toString() const
{
    return RecordPrinter("InviteOverview")
        .field("codes", codes)
        .field("inviteCount", inviteCount)
        .field("totalCommission", totalCommission)
        .field("pendingCommission", pendingCommission)
        .field("commissionRate", commissionRate)
        .field("commissionBalance", commissionBalance)
        .toString();
}

InviteOverview inviteOverviewFromJson(const Json &json)
{
    requireObject(json, QStringLiteral("invite overview"));
    InviteOverview overview;
    if (const Json *codes = member(json, "codes")) {
        if (!codes->is_array())
            throw PanelFormatError(QStringLiteral("\"codes\" should be a list"));
        overview.codes = readRecordList(*codes, inviteCodeFromJson);
    }
    std::array<qint64, 5> stat{};
    if (const Json *values = member(json, "stat"); values && values->is_array()) {
        size_t index = 0;
        for (const Json &value : *values) {
            qint64 number = 0;
            if (!value.is_null()) {
                const auto cut = value.is_number() ? truncatedNumber(value) : std::nullopt;
                if (!cut)
                    throw PanelFormatError(QStringLiteral("\"stat\" should hold numbers"));
                number = *cut;
            }
            if (index < stat.size())
                stat[index] = number;
            ++index;
        }
    }
    overview.inviteCount = stat[0];
    overview.totalCommission = stat[1];
    overview.pendingCommission = stat[2];
    overview.commissionRate = stat[3];
    overview.commissionBalance = stat[4];
    return overview;
}
