/*
 * Reads the invitation summary, whose figures arrive as one positional list instead of under keys
 * of their own. The field table sends "codes" through the record list rule and "stat" through
 * readStat, which writes straight into the five figure members.
 */
#include "ostrel_panel/models/invite_overview.h"

#include "ostrel_panel/api/panel_format_error.h"
#include "ostrel_panel/utils/panel_rules.h"

#include <array>

using namespace panel_rules;

namespace {
// "stat" holds the five figures in a row: invitations, total, pending, rate, balance. A
// value that is no list leaves them at 0; null entries are 0; other kinds fail.
void readStat(JsonValue value, void *record, const Field &, const Table &)
{
    if (!value.isArray())
        return;
    auto &overview = *static_cast<InviteOverview *>(record);
    // The order here is the wire order of "stat" and must not follow a mere reordering of the
    // struct. For example, [3, 1200, null, 10, 500] gives 3 invitations, 1200 total, 0 pending, a
    // rate of 10 and a balance of 500.
    const std::array<qint64 *, 5> figures{&overview.inviteCount, &overview.totalCommission,
                                          &overview.pendingCommission, &overview.commissionRate,
                                          &overview.commissionBalance};
    std::size_t index = 0;
    value.forEachItem([&](JsonValue item) {
        qint64 number = 0;
        if (item.present()) {
            // A fraction is cut, so 10.9 becomes 10. A number that yields no integer fails just
            // like an entry of another kind.
            const auto cut = item.isNumber() ? truncatedNumber(item) : std::nullopt;
            if (!cut)
                throw PanelFormatError(QStringLiteral("\"stat\" should hold numbers"));
            number = *cut;
        }
        // Entries past the fifth are dropped, but only after the check above, so a text in sixth
        // place still fails. A shorter list leaves the remaining figures as they were.
        if (index < figures.size())
            *figures[index] = number;
        // Advances for null entries too, which keeps later figures in their places.
        ++index;
    });
}
} // namespace

// The figures are listed with TAVRIX_SHOWN and no key, since "stat" fills them; a figure added to
// the struct needs a row here and a slot in readStat.
constexpr record::Field kInviteOverviewFields[] = {
    TAVRIX_FIELD(InviteOverview, codes, "codes", RecordList<false>),
    record::Field{"stat", "", readStat, nullptr, nullptr, nullptr},
    TAVRIX_SHOWN(InviteOverview, inviteCount),
    TAVRIX_SHOWN(InviteOverview, totalCommission),
    TAVRIX_SHOWN(InviteOverview, pendingCommission),
    TAVRIX_SHOWN(InviteOverview, commissionRate),
    TAVRIX_SHOWN(InviteOverview, commissionBalance),
};
constexpr record::Table kInviteOverviewTable{"InviteOverview", kInviteOverviewFields,
                                             panel_rules::tableNotObject, "invite overview"};

TAVRIX_PANEL_RECORD(InviteOverview, kInviteOverviewTable, inviteOverviewFromJson)
