/*
 * Turns the state of a ProxiesViewModel for one group into card rows. Changes arrive by three
 * paths of rising cost: refreshDelays patches delays in place, refresh rebuilds the rows in the
 * order kept in m_order, and reorder fetches that order again before it refreshes. Both rebuilding
 * paths end in setRows, which compares old and new rows and signals the differences. Taps go the
 * other way, from select and testDelay to the view model by group and proxy name.
 */
#include "views/proxies/proxy_group_model.h"

#include "views/proxies/proxy_card_rules.h"

ProxyGroupModel::ProxyGroupModel(QObject *parent)
    : RowListModel<ProxyCardRow>(parent)
{
}

void ProxyGroupModel::setViewModel(ProxiesViewModel *viewModel)
{
    if (m_viewModel == viewModel)
        return;
    if (m_viewModel)
        disconnect(m_viewModel, nullptr, this, nullptr);
    m_viewModel = viewModel;
    if (viewModel) {
        // Wraps a reading method so that it is skipped while the group is not shown, which leaves
        // the present rows alone. The check runs at each signal, not at connection time, so
        // updates resume when the group returns.
        const auto unlessGone = [this](void (ProxyGroupModel::*read)()) {
            return [this, read] {
                if (!groupGone())
                    (this->*read)();
            };
        };
        connect(viewModel, &ProxiesViewModel::groupsChanged, this,
                unlessGone(&ProxyGroupModel::reorder));
        connect(viewModel, &ProxiesViewModel::orderChanged, this,
                unlessGone(&ProxyGroupModel::reorder));
        connect(viewModel, &ProxiesViewModel::factsChanged, this,
                unlessGone(&ProxyGroupModel::refresh));
        // Connected without the wrapper because refreshDelays makes the same check itself when the
        // queued call runs.
        connect(viewModel, &ProxiesViewModel::delaysChanged, this,
                &ProxyGroupModel::queueDelayRefresh);
    }
    emit viewModelChanged();
    // Called directly, without the check for a gone group: cards of the previous view model must
    // not stay, and a null one empties the list.
    reorder();
}

void ProxyGroupModel::setGroupName(const QString &name)
{
    if (m_groupName == name)
        return;
    m_groupName = name;
    emit groupNameChanged();
    reorder();
}

bool ProxyGroupModel::groupGone() const
{
    // False without a view model, so that case is not mistaken for a group that left.
    return m_viewModel && !m_viewModel->shownGroup(m_groupName);
}

void ProxyGroupModel::reorder()
{
    // Kept as a member so that refresh can rebuild the rows without sorting again, which would let
    // new delays move cards.
    m_order = m_viewModel ? m_viewModel->sortedProxies(m_groupName) : std::vector<Proxy>();
    refresh();
}

void ProxyGroupModel::refresh()
{
    setRows(buildRows());
}

std::vector<ProxyCardRow> ProxyGroupModel::buildRows() const
{
    std::vector<ProxyCardRow> rows;
    if (!m_viewModel)
        return rows;
    const ProxyIndex &index = m_viewModel->index();
    const Group *group = m_viewModel->shownGroup(m_groupName);
    const std::optional<QString> url = group ? group->testUrl : std::nullopt;
    const bool computed = group && ProxyCardRules::isComputedSelected(group->type);
    const QString selected = index.selectedName(m_groupName);
    // In a computed group the pick can differ from the selected name, so one card may be fixed
    // while another is selected. In other groups a stored pick does not mark a card as fixed.
    const std::optional<QString> pick = index.storedPick(m_groupName);
    const DelayMap &delays = m_viewModel->delays();
    rows.reserve(m_order.size());
    for (const Proxy &proxy : m_order) {
        rows.push_back(ProxyCardRow{
            .name = proxy.name,
            .type = proxy.type,
            .desc = index.desc(proxy),
            .delay = index.delay(proxy.name, url, delays),
            .selected = proxy.name == selected,
            .fixed = computed && pick == proxy.name,
        });
    }
    return rows;
}

void ProxyGroupModel::setRows(std::vector<ProxyCardRow> rows)
{
    // Taken before the sync, as the old count is needed afterwards to decide on countChanged.
    const int before = rowCount();
    // The name serves as the key of a row, so the comparison below leaves out NameRole and
    // NameEmojiRole, which depend on the name alone. A new field of ProxyCardRow that a role shows
    // needs its own test here, or its change goes unreported.
    syncByKey(
        std::move(rows), [](const ProxyCardRow &row) { return row.name; },
        [](const ProxyCardRow &before, const ProxyCardRow &after) {
            RoleMask roles = 0;
            if (before.type != after.type)
                roles |= roleBit(TypeRole);
            if (before.desc != after.desc)
                roles |= roleBit(DescRole);
            // Three roles derive from the one delay, so they are reported together.
            if (before.delay != after.delay)
                roles |= roleBit(DelayKindRole) | roleBit(DelayTextRole) | roleBit(DelayColorRole);
            if (before.selected != after.selected)
                roles |= roleBit(SelectedRole);
            if (before.fixed != after.fixed)
                roles |= roleBit(FixedRole);
            return roles;
        });
    int selected = -1;
    for (std::size_t i = 0; i < m_rows.size() && selected < 0; ++i) {
        if (m_rows[i].selected)
            selected = static_cast<int>(i);
    }
    if (before != rowCount())
        emit countChanged();
    // Compared even when no row changed its selected flag, since a reordering alone can move the
    // choice from row 2 to row 0.
    if (selected != m_selectedIndex) {
        m_selectedIndex = selected;
        emit selectedIndexChanged();
    }
}

void ProxyGroupModel::queueDelayRefresh()
{
    if (m_delayRefreshQueued)
        return;
    // Three delaysChanged signals in one event lead to a single refreshDelays, run once control is
    // back in the event loop.
    m_delayRefreshQueued = true;
    QMetaObject::invokeMethod(this, &ProxyGroupModel::refreshDelays, Qt::QueuedConnection);
}

void ProxyGroupModel::refreshDelays()
{
    // Cleared before the early return; otherwise one skipped pass would block later ones from
    // being queued.
    m_delayRefreshQueued = false;
    // The group or view model may have gone between queueing and this call, so both are checked
    // again.
    if (!m_viewModel || m_rows.empty() || groupGone())
        return;
    const ProxyIndex &index = m_viewModel->index();
    const Group *group = m_viewModel->shownGroup(m_groupName);
    const std::optional<QString> url = group ? group->testUrl : std::nullopt;
    const DelayMap &delays = m_viewModel->delays();
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const std::optional<int> delay = index.delay(m_rows[i].name, url, delays);
        if (delay == m_rows[i].delay)
            continue;
        // Stored before dataChanged is emitted, because listeners read data() from within the
        // signal.
        m_rows[i].delay = delay;
        const QModelIndex at = this->index(static_cast<int>(i));
        emit dataChanged(at, at, {DelayKindRole, DelayTextRole, DelayColorRole});
    }
}

void ProxyGroupModel::select(int row)
{
    // The row comes from QML and may be stale or -1, so it is checked before it indexes m_rows.
    if (m_viewModel && row >= 0 && row < rowCount())
        m_viewModel->select(m_groupName, m_rows[static_cast<std::size_t>(row)].name);
}

void ProxyGroupModel::testDelay(int row)
{
    if (m_viewModel && row >= 0 && row < rowCount())
        m_viewModel->testProxy(m_groupName, m_rows[static_cast<std::size_t>(row)].name);
}

QVariant ProxyGroupModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const ProxyCardRow &row = m_rows[static_cast<std::size_t>(index.row())];
    switch (role) {
    case NameRole:
        return row.name;
    case NameEmojiRole:
        // Worked out at each read, not stored in the row.
        return ProxyCardRules::hasEmoji(row.name);
    case TypeRole:
        return row.type;
    case DescRole:
        return row.desc;
    case DelayKindRole:
        return static_cast<int>(ProxyCardRules::delayKind(row.delay));
    case DelayTextRole:
        return ProxyCardRules::delayText(row.delay);
    case DelayColorRole:
        return ProxyCardRules::delayColor(row.delay);
    case SelectedRole:
        return row.selected;
    case FixedRole:
        return row.fixed;
    case RowsRole:
        // data() is const, but a card calls select() and testDelay() on this pointer, so constness
        // is cast away.
        return QVariant::fromValue(const_cast<ProxyGroupModel *>(this));
    default:
        return {};
    }
}

QHash<int, QByteArray> ProxyGroupModel::roleNames() const
{
    // Delegates bind to these strings, so renaming one breaks them without a compile error.
    return {
        {NameRole, "name"},
        {NameEmojiRole, "nameEmoji"},
        {TypeRole, "type"},
        {DescRole, "desc"},
        {DelayKindRole, "delayKind"},
        {DelayTextRole, "delayText"},
        {DelayColorRole, "delayColor"},
        {SelectedRole, "selected"},
        {FixedRole, "fixed"},
        {RowsRole, "rows"},
    };
}
