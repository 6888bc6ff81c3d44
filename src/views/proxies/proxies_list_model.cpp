/*
 * Flattens the view model's shown groups into one list of headers, gaps and card rows, with
 * ProxiesListLayout doing the arithmetic. Changes in the view model, the style, the current
 * profile, the text heights or an attached card model lead to rebuild, which computes everything
 * anew, tells the views and then corrects the pinned header. m_groups and m_layout are replaced
 * together, so an item's group is a valid index into m_groups. toggle writes only to the profile;
 * the rows follow once the current profile's cell reports the change.
 */
#include "views/proxies/proxies_list_model.h"

#include "cells/cell_operations.h"
#include "cells/config_cells.h"
#include "cells/view_state.h"
#include "common/async/detached_task.h"
#include "enum/enum_info.h"
#include "views/proxies/proxy_card_rules.h"
#include "views/proxies/proxy_group_model.h"

#include <QColor>

namespace {
const QString kProxiesListTag = QStringLiteral("[ProxiesList]");
} // namespace

ProxiesListModel::ProxiesListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void ProxiesListModel::setViewModel(ProxiesViewModel *viewModel)
{
    if (m_viewModel == viewModel)
        return;
    // The two cells belong to the source, not to the view model, so disconnecting the view model
    // alone would leave them calling this list.
    if (m_viewModel) {
        disconnect(m_viewModel, nullptr, this, nullptr);
        if (ProxiesSource *source = m_viewModel->source()) {
            disconnect(source->config().proxiesStyleSetting(), nullptr, this, nullptr);
            disconnect(source->view().currentProfile(), nullptr, this, nullptr);
        }
    }
    m_viewModel = viewModel;
    if (viewModel) {
        // These signals share one slot because rebuild takes no arguments and reads the whole
        // state again, whichever part changed.
        for (auto signal :
             {&ProxiesViewModel::groupsChanged, &ProxiesViewModel::factsChanged,
              &ProxiesViewModel::orderChanged, &ProxiesViewModel::styleChanged,
              &ProxiesViewModel::columnsChanged, &ProxiesViewModel::cardHeightChanged})
            connect(viewModel, signal, this, &ProxiesListModel::rebuild);
        if (ProxiesSource *source = viewModel->source()) {
            // The icon style is not part of the items, so it needs its own signal besides the
            // rebuild.
            connect(source->config().proxiesStyleSetting(), &StateCell::valueChanged, this, [this] {
                emit iconStyleChanged();
                rebuild();
            });
            connect(source->view().currentProfile(), &StateCell::valueChanged, this,
                    &ProxiesListModel::rebuild);
        }
    }
    emit viewModelChanged();
    emit iconStyleChanged();
    rebuild();
}

void ProxiesListModel::setTitleMediumHeight(double height)
{
    // The comparison is relative: rounding noise stops here and causes no rebuild, while a change
    // from 0 to a real height passes.
    if (qFuzzyCompare(m_titleMedium, height))
        return;
    m_titleMedium = height;
    emit headerHeightChanged();
    rebuild();
}

void ProxiesListModel::setBodyMediumHeight(double height)
{
    if (qFuzzyCompare(m_bodyMedium, height))
        return;
    m_bodyMedium = height;
    emit headerHeightChanged();
    rebuild();
}

double ProxiesListModel::headerHeight() const
{
    // Line heights of 24 and 20 give 24 + 20 + 4 + 20 = 68. Layout and pinning both use this
    // value, so they agree on where a header ends.
    return ProxiesListLayout::headerHeight(m_titleMedium, m_bodyMedium);
}

QmlProxiesIconStyle::ProxiesIconStyle ProxiesListModel::iconStyle() const
{
    const ProxiesSource *source = m_viewModel ? m_viewModel->source() : nullptr;
    // The cast goes by number, so both enums must give the same value to the same style.
    return static_cast<QmlProxiesIconStyle::ProxiesIconStyle>(
        source ? source->config().proxiesStyleSetting()->value().iconStyle
               : ProxiesIconStyle::none);
}

int ProxiesListModel::columns() const
{
    return m_viewModel ? m_viewModel->columns() : 2;
}

OrderedSet<QString> ProxiesListModel::expandedNames() const
{
    const ProxiesSource *source = m_viewModel ? m_viewModel->source() : nullptr;
    if (!source)
        return {};
    const std::optional<Profile> &profile = source->view().currentProfile()->value();
    // Without a current profile no group counts as expanded, and the list shows headers and gaps
    // only.
    return profile ? profile->unfoldSet : OrderedSet<QString>{};
}

ProxyGroupModel *ProxiesListModel::groupModel(int groupIndex) const
{
    if (!m_viewModel || groupIndex < 0 || groupIndex >= static_cast<int>(m_groups.size()))
        return nullptr;
    return m_viewModel->groupModel(m_groups[static_cast<size_t>(groupIndex)].name);
}

void ProxiesListModel::attachGroupModels()
{
    // The cards of an expanded group come from its card model; the list hears its changes.
    for (const ProxiesListLayout::GroupEntry &group : m_groups) {
        // Rebuilds are frequent, and connecting a model again on each of them would run rebuild
        // several times per change. Folded groups are passed over until a rebuild finds them
        // expanded.
        if (!group.expanded || m_attached.contains(group.name))
            continue;
        ProxyGroupModel *model = m_viewModel->groupModel(group.name);
        if (!model)
            continue;
        m_attached.insert(group.name, model);
        connect(model, &QAbstractItemModel::dataChanged, this, &ProxiesListModel::rebuild);
        connect(model, &QAbstractItemModel::rowsInserted, this, &ProxiesListModel::rebuild);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &ProxiesListModel::rebuild);
        connect(model, &QAbstractItemModel::modelReset, this, &ProxiesListModel::rebuild);
    }
}

void ProxiesListModel::rebuild()
{
    std::vector<ProxiesListLayout::GroupEntry> groups;
    if (m_viewModel) {
        const OrderedSet<QString> expanded = expandedNames();
        for (const Group &group : m_viewModel->shownGroups()) {
            // The card count comes from the group itself, not from its card model, so the layout
            // can be computed before that model is attached.
            groups.push_back({.name = group.name,
                              .proxyCount = static_cast<int>(group.all.size()),
                              .expanded = expanded.contains(group.name)});
        }
    }
    const double rowHeight = m_viewModel ? m_viewModel->cardHeight() : 0;
    ProxiesListLayout::Layout layout =
        ProxiesListLayout::build(groups, columns(), headerHeight(), rowHeight);
    // Items hold kinds, indexes and sizes but no names. Two groups of equal size that swap places,
    // or a new delay, therefore leave the items equal, and the views keep their rows and only read
    // the data again. Folding a group that has proxies changes the number of items and takes the
    // reset below.
    const bool sameItems = layout.items == m_layout.items;
    if (sameItems) {
        m_groups = std::move(groups);
        m_layout = std::move(layout);
        // An empty list has no first or last index to report.
        if (rowCount() > 0)
            emit dataChanged(index(0), index(rowCount() - 1));
    } else {
        // Both members change inside the reset, so a view never reads new items against the old
        // groups.
        beginResetModel();
        m_groups = std::move(groups);
        m_layout = std::move(layout);
        endResetModel();
        emit layoutChanged();
    }
    // Comes after the swap because it walks the new m_groups.
    if (m_viewModel)
        attachGroupModels();
    // Also counts the rebuilds that left the items equal, since names or header data may have
    // changed in them.
    ++m_revision;
    emit revisionChanged();
    // The scroll position is the same but the offsets may have moved under it: folding a group
    // above can put another header at the top.
    updatePinned(m_position);
}

int ProxiesListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_layout.items.size());
}

QVariantMap ProxiesListModel::headerOf(int groupIndex) const
{
    // groupAt answers 0 for an index out of range, which is only usable when there is at least one
    // group.
    if (!m_viewModel || m_groups.empty())
        return {};
    const ProxiesListLayout::GroupEntry &entry = m_groups[groupAt(groupIndex)];
    // The group is looked up again by name, and its type and icon stay empty when the view model
    // no longer shows it.
    const Group *group = m_viewModel->shownGroup(entry.name);
    const ProxiesSource *source = m_viewModel->source();
    const QString icon =
        source && group
            ? ProxiesListLayout::groupIcon(source->config().proxiesStyleSetting()->value().iconMap,
                                           entry.name, group->icon)
            : QString();
    return {{QStringLiteral("groupName"), entry.name},
            {QStringLiteral("groupType"),
             group ? QString::fromLatin1(enumName(group->type).data(),
                                         static_cast<qsizetype>(enumName(group->type).size()))
                   : QString()},
            {QStringLiteral("selectedName"), m_viewModel->index().selectedName(entry.name)},
            {QStringLiteral("expanded"), entry.expanded},
            {QStringLiteral("icon"), icon},
            {QStringLiteral("testing"), m_testing.contains(entry.name)}};
}

QVariantList ProxiesListModel::cardsOf(const ProxiesListLayout::Item &item) const
{
    QVariantList cells;
    ProxyGroupModel *model = groupModel(item.group);
    if (!model)
        return cells;
    // A reference into the card model, used only within this call because the model may change its
    // rows later.
    const std::vector<ProxyCardRow> &rows = model->rows();
    const int perRow = columns();
    // Every cell of the row, the ones past the last card empty: each carries what its card
    // needs, with the card model to reach select() and testDelay().
    for (int cell = 0; cell < perRow; ++cell) {
        // With five proxies in two columns the last row has first 4 and one card: cell 0 shows
        // proxy 4, and cell 1 gets index 5 and stays empty.
        const int at = item.first + cell;
        QVariantMap entry{{QStringLiteral("columns"), perRow},
                          {QStringLiteral("index"), at},
                          {QStringLiteral("rows"), QVariant::fromValue(model)},
                          {QStringLiteral("cardType"), int(m_viewModel->cardType())},
                          {QStringLiteral("delayAnimation"), int(m_viewModel->delayAnimation())}};
        // The layout counted the group's proxies, while these rows belong to the card model. The
        // second test keeps the access in range if the two sizes differ for a moment.
        const bool hasCard = cell < item.cards && at < static_cast<int>(rows.size());
        entry.insert(QStringLiteral("empty"), !hasCard);
        if (hasCard) {
            const ProxyCardRow &row = rows[static_cast<size_t>(at)];
            entry.insert(QStringLiteral("name"), row.name);
            entry.insert(QStringLiteral("nameEmoji"), ProxyCardRules::hasEmoji(row.name));
            entry.insert(QStringLiteral("type"), row.type);
            entry.insert(QStringLiteral("desc"), row.desc);
            entry.insert(QStringLiteral("delayKind"), int(ProxyCardRules::delayKind(row.delay)));
            entry.insert(QStringLiteral("delayText"), ProxyCardRules::delayText(row.delay));
            entry.insert(QStringLiteral("delayColor"), ProxyCardRules::delayColor(row.delay));
            entry.insert(QStringLiteral("selected"), row.selected);
            entry.insert(QStringLiteral("fixed"), row.fixed);
        }
        cells << entry;
    }
    return cells;
}

QVariant ProxiesListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ProxiesListLayout::Item &item = m_layout.items[static_cast<size_t>(index.row())];
    switch (role) {
    case KindRole:
        return int(item.kind);
    case ExtentRole:
        return item.extent;
    case FirstRole:
        return item.first;
    case CardsRole:
        return item.cards;
    case CardDataRole:
        // Gaps and headers answer an empty list, so a delegate can read this role on any item.
        return item.kind == ProxiesListLayout::ItemKind::row ? cardsOf(item) : QVariantList();
    case RowsRole:
        return QVariant::fromValue(
            item.kind == ProxiesListLayout::ItemKind::row ? groupModel(item.group) : nullptr);
    default:
        break;
    }
    // The roles left over describe a header. A gap or a card row answers only the name of the
    // group it belongs to.
    if (item.kind != ProxiesListLayout::ItemKind::header)
        return role == GroupNameRole ? QVariant(m_groups[static_cast<size_t>(item.group)].name)
                                     : QVariant();
    const QVariantMap header = headerOf(item.group);
    const QHash<int, QByteArray> names = roleNames();
    // The role's name doubles as the key into the header map. An unknown role has an empty name,
    // finds nothing and gives an invalid QVariant.
    return header.value(QString::fromLatin1(names.value(role)));
}

QHash<int, QByteArray> ProxiesListModel::roleNames() const
{
    // The names of the header roles must equal the keys that headerOf writes; if one is renamed on
    // one side only, data answers nothing for it.
    return {{KindRole, "kind"},
            {ExtentRole, "extent"},
            {GroupNameRole, "groupName"},
            {GroupTypeRole, "groupType"},
            {SelectedNameRole, "selectedName"},
            {ExpandedRole, "expanded"},
            {IconRole, "icon"},
            {TestingRole, "testing"},
            {FirstRole, "first"},
            {CardsRole, "cards"},
            {CardDataRole, "cardData"},
            {RowsRole, "rows"}};
}

QVariantMap ProxiesListModel::header(int groupIndex) const
{
    return headerOf(groupIndex);
}

bool ProxiesListModel::isPinned(const QString &groupName) const
{
    // The index is tested before groupAt, which would turn -1 into 0 and make the first group look
    // pinned when none is.
    return m_pinned.index >= 0 && !m_groups.empty() &&
           m_groups[groupAt(m_pinned.index)].name == groupName;
}

std::size_t ProxiesListModel::groupAt(int groupIndex) const
{
    // Turns a negative index, such as the -1 of no pinned header, and one past the end into the
    // first group. Callers must make sure that m_groups is not empty.
    return groupIndex < 0 || groupIndex >= static_cast<int>(m_groups.size())
               ? 0
               : static_cast<std::size_t>(groupIndex);
}

void ProxiesListModel::toggle(const QString &groupName)
{
    ProxiesSource *source = m_viewModel ? m_viewModel->source() : nullptr;
    if (!source)
        return;
    const std::optional<Profile> &profile = source->view().currentProfile()->value();
    if (!profile)
        return;
    const OrderedSet<QString> next = ProxiesListLayout::toggled(profile->unfoldSet, groupName);
    // The change is applied to the stored profile and replaces only its unfoldSet, so its other
    // fields keep their current values. next is captured by reference, so the function must not be
    // kept beyond this call.
    CellOperations::updateProfile(*source->config().profiles(), profile->id,
                                  [&next](const Profile &current) {
                                      Profile changed = current;
                                      changed.unfoldSet = next;
                                      return changed;
                                  });
}

void ProxiesListModel::updatePinned(double position)
{
    // Kept so that rebuild can work out the pinned header again without a scroll event.
    m_position = position;
    const ProxiesListLayout::Pinned pinned =
        ProxiesListLayout::pinnedHeader(m_layout.headerOffsets, position, headerHeight());
    // Scrolling through a long group gives the same index with a push of 0 each time, and no
    // signal is sent for it.
    if (pinned == m_pinned)
        return;
    m_pinned = pinned;
    emit pinnedChanged();
}

double ProxiesListModel::scrollTarget(const QString &groupName, double maxExtent) const
{
    // -1 stands for no target, because 0 is a valid scroll position. build writes one offset per
    // group, so past this check m_groups has an entry too.
    if (!m_viewModel || m_layout.headerOffsets.empty())
        return -1;
    // An unknown name leaves this at 0 and aims at the first group.
    int at = 0;
    for (int i = 0; i < static_cast<int>(m_groups.size()); ++i) {
        if (m_groups[static_cast<size_t>(i)].name == groupName) {
            at = i;
            break;
        }
    }
    const bool expanded = m_groups[static_cast<size_t>(at)].expanded;
    const double cardHeight = m_viewModel->cardHeight();
    // A folded group has no cards: the offset of an empty grid's first row.
    const double selected = expanded ? m_viewModel->selectedOffset(groupName, cardHeight)
                                     : ProxyCardRules::selectedOffset(0, columns(), cardHeight);
    return ProxiesListLayout::scrollTarget(m_layout.headerOffsets[static_cast<size_t>(at)],
                                           selected, maxExtent)
        .value_or(-1);
}

void ProxiesListModel::delayTest(const QString &groupName)
{
    // A group runs one test at a time; a second request is dropped until the first has ended.
    if (!m_viewModel || m_testing.contains(groupName))
        return;
    const Group *group = m_viewModel->shownGroup(groupName);
    if (!group)
        return;
    // The names are copied because the view model may replace its groups while the test is still
    // running.
    std::vector<QString> names;
    for (const Proxy &proxy : group->all)
        names.push_back(proxy.name);
    startDetached(runDelayTest(groupName, std::move(names), group->testUrl), kProxiesListTag);
}

// The parameters are taken by value so that they live in the coroutine's frame; references could
// dangle once it suspends and the caller has returned.
QCoro::Task<> ProxiesListModel::runDelayTest(QString groupName, std::vector<QString> names,
                                             std::optional<QString> url)
{
    // The list can be destroyed while the test is awaited. The guarded pointer then turns null,
    // which a plain this would not show.
    QPointer<ProxiesListModel> self(this);
    ProxiesSource *source = m_viewModel->source();
    m_testing.insert(groupName);
    // The running mark is no part of the items, so this normally reports changed data and the
    // header shows the test without a reset.
    rebuild();
    // Holds a failure back until the mark is cleared. Without that step delayTest would refuse
    // this group from then on.
    std::exception_ptr failure;
    try {
        if (source) {
            auto task = source->delayTest(std::move(names), std::move(url));
            co_await std::move(task);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // After the await no member may be touched before this check.
    if (self) {
        m_testing.remove(groupName);
        rebuild();
    }
    // The failure goes on to the caller's log.
    if (failure)
        std::rethrow_exception(failure);
}
