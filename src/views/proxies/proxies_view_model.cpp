/*
 * Turns the source's cells into the state the proxies screen binds to, and sends the screen's
 * actions back to the source. A cell change either runs a read method, which updates members and
 * emits the matching signals, or is passed on directly as a signal. The shown groups drive the tab
 * rows, the tab names, the current index and the current tab, in that order. Picks and tab changes
 * are written to the profile, whose cell then reports back through readCurrentGroupName. The two
 * long-running actions are detached coroutines, each guarded by its own flag.
 */
#include "views/proxies/proxies_view_model.h"

#include "cells/app_state_cells.h"
#include "cells/config_cells.h"
#include "cells/view_rules.h"
#include "cells/view_state.h"
#include "common/async/detached_task.h"
#include "common/async/guarded_call.h"
#include "controller/proxy_sorter.h"
#include "l10n/app_localizations.h"
#include "views/proxies/proxy_group_model.h"

#include <QLoggingCategory>
#include <QTimer>

#include <algorithm>

namespace {
Q_LOGGING_CATEGORY(lcProxies, "tavrix.views")

const QString kProxiesTag = QStringLiteral("[Proxies]");
} // namespace

ProxiesViewModel::ProxiesViewModel(QObject *parent)
    : QObject(parent)
    , m_tabs(new ProxyTabsModel(this))
    , m_pages(new ProxyPagesModel(this))
{
    // The tab is switched before groupChosen goes out, so a handler already finds currentIndex on
    // the chosen group.
    connect(m_tabs, &ProxyTabsModel::chosen, this, [this](const QString &name) {
        chooseGroup(name);
        emit groupChosen(name);
    });
}

ProxiesViewModel::~ProxiesViewModel() = default;

void ProxiesViewModel::setSource(ProxiesSource *source)
{
    if (m_source == source)
        return;
    if (m_source) {
        disconnect(&m_source->app(), nullptr, this, nullptr);
        disconnect(&m_source->config(), nullptr, this, nullptr);
        disconnect(&m_source->view(), nullptr, this, nullptr);
    }
    m_source = source;
    attach();
    emit sourceChanged();
}

void ProxiesViewModel::attach()
{
    if (!m_source)
        return;
    AppStateCells &app = m_source->app();
    ConfigCells &config = m_source->config();
    ViewState &view = m_source->view();
    // The index comes first because the tab rows take their selected names from it, and the signal
    // comes last so that listeners re-read finished state.
    const auto facts = [this] {
        readIndex();
        refreshTabs();
        emit factsChanged();
    };
    connect(app.groups(), &StateCell::valueChanged, this, facts);
    connect(view.selectedMap(), &StateCell::valueChanged, this, facts);
    connect(config.overrideTestUrl(), &StateCell::valueChanged, this, facts);
    connect(config.appSetting(), &StateCell::valueChanged, this, facts);
    connect(view.currentGroupsState(), &StateCell::valueChanged, this,
            &ProxiesViewModel::readShown);
    connect(app.delayDataSource(), &StateCell::valueChanged, this,
            &ProxiesViewModel::delaysChanged);
    connect(app.sortNum(), &StateCell::valueChanged, this, &ProxiesViewModel::orderChanged);
    connect(config.proxiesStyleSetting(), &StateCell::valueChanged, this,
            &ProxiesViewModel::readStyle);
    connect(app.providers(), &StateCell::valueChanged, this, &ProxiesViewModel::readProviders);
    connect(view.currentProfile(), &StateCell::valueChanged, this,
            &ProxiesViewModel::readCurrentGroupName);
    // The first read follows the dependencies: readShown places the tabs by the current group name
    // and fills their rows from the index, so both must be read before it.
    readStyle();
    readProviders();
    readCurrentGroupName();
    readIndex();
    readShown();
}

void ProxiesViewModel::setQuery(const QString &query)
{
    if (m_query == query)
        return;
    m_query = query;
    emit queryChanged();
    readShown();
}

void ProxiesViewModel::setViewWidth(double width)
{
    if (qFuzzyCompare(m_viewWidth, width))
        return;
    // Taken before the new width is stored, since columns() computes from m_viewWidth; a resize
    // that keeps the column count emits no columnsChanged.
    const int before = columns();
    m_viewWidth = width;
    emit viewWidthChanged();
    if (before != columns())
        emit columnsChanged();
}

int ProxiesViewModel::columns() const
{
    return ViewRules::proxiesColumns(m_viewWidth, m_style.layout);
}

void ProxiesViewModel::readStyle()
{
    const ProxiesStyle next = m_source->config().proxiesStyleSetting()->value();
    if (next == m_style)
        return;
    // The derived values must be read while m_style is still the old one. Afterwards a signal goes
    // out just for what differs: switching from the tab to the list layout alone adds
    // "iconConfiguration" and emits menuEntriesChanged, but not orderChanged.
    const int columnsBefore = columns();
    const double heightBefore = cardHeight();
    const QStringList entriesBefore = menuEntries();
    const bool reorder = next.sortType != m_style.sortType;
    m_style = next;
    emit styleChanged();
    if (columnsBefore != columns())
        emit columnsChanged();
    if (!qFuzzyCompare(heightBefore, cardHeight()))
        emit cardHeightChanged();
    if (entriesBefore != menuEntries())
        emit menuEntriesChanged();
    if (reorder)
        emit orderChanged();
}

void ProxiesViewModel::readProviders()
{
    const bool has = !m_source->app().providers()->value().empty();
    if (has == m_hasProviders)
        return;
    m_hasProviders = has;
    emit hasProvidersChanged();
    emit menuEntriesChanged();
}

void ProxiesViewModel::readCurrentGroupName()
{
    const std::optional<Profile> &profile = m_source->view().currentProfile()->value();
    // Set before the early return below: two profiles can have the same current group name, and
    // the scroll keys must still move to the new profile.
    m_profileId = profile ? std::optional<QString>(profile->id) : std::nullopt;
    const std::optional<QString> name = profile ? profile->currentGroupName : std::nullopt;
    if (name == m_currentGroupName)
        return;
    m_currentGroupName = name;
    // Marks the current group in the tab model but leaves currentIndex alone, so a change of the
    // profile's group does not by itself switch the shown tab.
    m_tabs->setCurrent(currentGroupName());
    emit currentGroupNameChanged();
}

void ProxiesViewModel::readIndex()
{
    const ConfigCells &config = m_source->config();
    m_index.reset(m_source->app().groups()->value(), m_source->view().selectedMap()->value(),
                  {config.overrideTestUrl()->value(), config.appSetting()->value().testUrl});
}

void ProxiesViewModel::readShown()
{
    m_shown =
        ViewRules::filterGroups(m_source->view().currentGroupsState()->value(), m_query).value;
    // The positions point into m_shown and must be rebuilt whenever it is replaced. If a name
    // occurs twice, the later position wins.
    m_shownAt.clear();
    m_shownAt.reserve(static_cast<qsizetype>(m_shown.size()));
    QStringList names;
    names.reserve(static_cast<qsizetype>(m_shown.size()));
    for (std::size_t i = 0; i < m_shown.size(); ++i) {
        m_shownAt.insert(m_shown[i].name, static_cast<int>(i));
        names << m_shown[i].name;
    }
    refreshTabs();
    // Names and their order are compared, not members: a group that merely gains a proxy keeps the
    // shown tab, while a reordered list places the tab anew.
    const bool namesChanged = names != m_tabNames;
    m_tabNames = std::move(names);
    if (namesChanged)
        m_pages->keepOnly(m_tabNames);
    emit groupsChanged();
    placeTabs(namesChanged);
    // Needed even after placeTabs, because the index can stay equal while its name changes. With
    // tab A at 0 and a new list B, C, the index remains 0 and setCurrentIndex returns early; this
    // call then moves currentTab from A to B.
    readCurrentTab();
}

void ProxiesViewModel::refreshTabs()
{
    // Depends on both m_shown and m_index, so it runs after a change of either. The count is that
    // of the members left by the search.
    std::vector<ProxyTabRow> rows;
    rows.reserve(m_shown.size());
    for (const Group &group : m_shown) {
        rows.push_back(ProxyTabRow{group.name, group.type, m_index.selectedName(group.name),
                                   group.icon, static_cast<int>(group.all.size())});
    }
    m_tabs->setRows(std::move(rows));
}

void ProxiesViewModel::placeTabs(bool namesChanged)
{
    if (!namesChanged)
        return;
    // Without tabs the stored current group is left untouched, so a search that matches nothing
    // does not clear it.
    if (m_tabNames.isEmpty()) {
        setCurrentIndex(-1);
        return;
    }
    // A new list of tabs starts at the current group, else at the first tab, and that tab's
    // group becomes the current one.
    const int at = static_cast<int>(std::max<qsizetype>(0, m_tabNames.indexOf(currentGroupName())));
    // For example, with current group C and a search that leaves A and B, indexOf gives -1, the
    // maximum makes it 0, and A is shown and stored as the current group.
    setCurrentIndex(at);
    storeCurrentGroup(m_tabNames.at(at));
}

void ProxiesViewModel::setCurrentIndex(int index)
{
    if (m_currentIndex == index)
        return;
    m_currentIndex = index;
    emit currentIndexChanged();
    readCurrentTab();
}

void ProxiesViewModel::readCurrentTab()
{
    // An index outside the list, such as -1 without groups, gives an empty name.
    const QString name = m_currentIndex >= 0 && m_currentIndex < m_tabNames.size()
                             ? m_tabNames.at(m_currentIndex)
                             : QString();
    if (name == m_currentTab)
        return;
    m_currentTab = name;
    // The page exists before the tab is reported, so a view can show it at once.
    m_pages->visit(name);
    emit currentTabChanged();
}

void ProxiesViewModel::storeCurrentGroup(const QString &name)
{
    if (name == currentGroupName() || !m_source)
        return;
    // After the cells have settled: the store changes the profile the tab state reads.
    QTimer::singleShot(0, this, [this, name] {
        // The source is checked again because it can go away before the timer fires. The name is
        // captured by value, as the caller's reference may point into m_tabNames, and the timer is
        // dropped if this object is destroyed first.
        if (m_source)
            m_source->updateCurrentGroupName(name);
    });
}

void ProxiesViewModel::selectTab(int row)
{
    if (row < 0 || row >= m_tabNames.size())
        return;
    setCurrentIndex(row);
    storeCurrentGroup(m_tabNames.at(row));
}

void ProxiesViewModel::chooseGroup(const QString &name)
{
    // An unknown name gives -1, which selectTab ignores.
    selectTab(static_cast<int>(m_tabNames.indexOf(name)));
}

// The pointer leads into m_shown and is valid only until the next readShown; callers must not keep
// it across a change of the groups or the search.
const Group *ProxiesViewModel::shownGroup(const QString &name) const
{
    const auto found = m_shownAt.constFind(name);
    return found == m_shownAt.cend() ? nullptr : &m_shown[static_cast<std::size_t>(*found)];
}

const DelayMap &ProxiesViewModel::delays() const
{
    // A shared empty map, so that a reference can be returned without a source.
    static const DelayMap kNone;
    return m_source ? m_source->app().delayDataSource()->value() : kNone;
}

// Sorts anew on each call and returns copies, so nothing here holds the order steady: a caller
// that wants stable cards keeps the result until groupsChanged or orderChanged. An unknown group
// gives an empty list.
std::vector<Proxy> ProxiesViewModel::sortedProxies(const QString &groupName) const
{
    const Group *group = shownGroup(groupName);
    if (!group)
        return {};
    switch (m_style.sortType) {
    case ProxiesSortType::delay: {
        const DelayMap &delayMap = delays();
        const std::optional<QString> url = group->testUrl;
        return ProxySorter::byDelay(group->all, [this, &delayMap, &url](const QString &name) {
            return m_index.delay(name, url, delayMap);
        });
    }
    case ProxiesSortType::name:
        return ProxySorter::byName(group->all);
    case ProxiesSortType::none:
        break;
    }
    // Without sorting, the members keep the order they have in the group.
    return {group->all.cbegin(), group->all.cend()};
}

void ProxiesViewModel::select(const QString &groupName, const QString &proxyName)
{
    if (!m_source)
        return;
    // The index is asked first, then the shown groups; a group found in neither is treated as a
    // Selector.
    const Group *group = m_index.group(groupName);
    if (!group)
        group = shownGroup(groupName);
    const GroupType type = group ? group->type : GroupType::Selector;
    const std::optional<QString> name =
        ProxyCardRules::selectionFor(type, proxyName, m_index.storedPick(groupName));
    // Only a missing value means the pick is refused, which shows the notice and leaves the page
    // open. An empty string is a valid result that clears a fixed pick, so this must not become a
    // test for emptiness.
    if (!name) {
        m_source->showNotice(AppLocalizations::instance().notSelectedTip());
        return;
    }
    m_source->selectProxy(groupName, *name);
    emit closeRequested();
}

void ProxiesViewModel::returnToDashboard()
{
    if (m_source)
        m_source->toDashboard();
}

void ProxiesViewModel::testProxy(const QString &groupName, const QString &proxyName)
{
    if (!m_source)
        return;
    const Group *group = shownGroup(groupName);
    // A group that is not shown passes no test URL of its own.
    m_source->proxyDelayTest(proxyName, group ? group->testUrl : std::nullopt);
}

QStringList ProxiesViewModel::menuEntries() const
{
    QStringList entries{QStringLiteral("settings")};
    if (m_hasProviders)
        entries << QStringLiteral("providers");
    entries << QStringLiteral("advancedSettings");
    if (!tabLayout())
        entries << QStringLiteral("iconConfiguration");
    return entries;
}

void ProxiesViewModel::setBodyMediumHeight(double height)
{
    setLineHeight(m_lines.bodyMedium, height);
}

void ProxiesViewModel::setBodySmallHeight(double height)
{
    setLineHeight(m_lines.bodySmall, height);
}

void ProxiesViewModel::setLabelSmallHeight(double height)
{
    setLineHeight(m_lines.labelSmall, height);
}

void ProxiesViewModel::setLineHeight(double &slot, double height)
{
    if (qFuzzyCompare(slot, height))
        return;
    // `slot` is a field of m_lines, from which cardHeight() computes, so the old height must be
    // read before the assignment.
    const double before = cardHeight();
    slot = height;
    emit lineHeightsChanged();
    if (!qFuzzyCompare(before, cardHeight()))
        emit cardHeightChanged();
}

double ProxiesViewModel::cardHeight() const
{
    return ProxyCardRules::itemHeight(m_style.cardType, m_lines);
}

ProxyGroupModel *ProxiesViewModel::groupModel(const QString &groupName)
{
    // The lookup inserts a null entry for a new name, which is then filled through the reference.
    // The model is a child of this object, so the hash does not own it, and a group that
    // disappears keeps its model for its return.
    ProxyGroupModel *&model = m_groupModels[groupName];
    if (!model) {
        model = new ProxyGroupModel(this);
        model->setViewModel(this);
        model->setGroupName(groupName);
    }
    return model;
}

void ProxiesViewModel::updateNodes()
{
    if (m_updating || !m_source)
        return;
    // The coroutine runs up to its first suspension at once, so m_updating is already set when
    // this returns and a second call is turned away.
    startDetached(runUpdateNodes(), kProxiesTag);
}

QCoro::Task<> ProxiesViewModel::runUpdateNodes()
{
    // The screen can be closed during the download. After the co_await no member may be touched
    // until this pointer has been checked.
    QPointer<ProxiesViewModel> self(this);
    m_updating = true;
    emit updatingChanged();
    bool ok = false;
    try {
        auto task = m_source->importSubscription();
        ok = co_await std::move(task);
    } catch (...) {
        ok = false;
    }
    if (!self)
        co_return;
    if (m_source)
        m_source->showNotice(ok ? QStringLiteral("节点更新成功") : QStringLiteral("节点更新失败"));
    m_updating = false;
    emit updatingChanged();
}

void ProxiesViewModel::delayTestCurrentGroup()
{
    if (m_testing || !m_source || m_tabNames.isEmpty())
        return;
    QString name = currentGroupName();
    // Covers a profile without a current group as well as one whose group is not among the tabs.
    // The index is forced into range: -1 becomes 0, and 5 with three tabs would become 2.
    if (!m_currentGroupName || !m_tabNames.contains(name)) {
        const int at =
            std::clamp(std::max(m_currentIndex, 0), 0, static_cast<int>(m_tabNames.size()) - 1);
        name = m_tabNames.at(at);
        m_source->updateCurrentGroupName(name);
    }
    std::vector<QString> names;
    // The names come from the shown members in sort order, so an active search limits the test to
    // the matching proxies.
    for (const Proxy &proxy : sortedProxies(name))
        names.push_back(proxy.name);
    // Looked up only after the group was stored, since that may refresh m_shown and invalidate an
    // earlier pointer. The URL is copied into the coroutine's parameter, so the test does not
    // depend on this pointer.
    const Group *group = shownGroup(name);
    startDetached(runDelayTest(std::move(names), group ? group->testUrl : std::nullopt),
                  kProxiesTag);
}

QCoro::Task<> ProxiesViewModel::runDelayTest(std::vector<QString> names, std::optional<QString> url)
{
    QPointer<ProxiesViewModel> self(this);
    m_testing = true;
    emit testingChanged();
    try {
        if (m_source) {
            auto task = m_source->delayTest(std::move(names), std::move(url));
            co_await std::move(task);
        }
    } catch (...) {
        // A failure is only logged, and execution goes on to reset m_testing, without which no
        // further test could start. No member is used here, because the object may already be
        // gone.
        qCWarning(lcProxies).noquote()
            << "[DelayTestButton] onClick failed:" << failureText(std::current_exception());
    }
    if (!self)
        co_return;
    m_testing = false;
    emit testingChanged();
}

double ProxiesViewModel::selectedOffset(const QString &groupName, double cardHeight) const
{
    const std::vector<Proxy> proxies = sortedProxies(groupName);
    const QString selected = m_index.selectedName(groupName);
    const auto found = std::ranges::find_if(
        proxies, [&selected](const Proxy &proxy) { return proxy.name == selected; });
    // A selection that is missing from the shown members, for example hidden by the search, counts
    // as the first card.
    const int index = found == proxies.end() ? 0 : static_cast<int>(found - proxies.begin());
    // The `cardHeight` here is the argument, which hides the method of that name.
    return ProxyCardRules::selectedOffset(index, columns(), cardHeight);
}

QString ProxiesViewModel::scrollKey(const QString &groupName) const
{
    // Profile "p1" and group "Auto" give "p1_proxiesTabList_Auto"; without a profile the key
    // starts with "null", so equal group names in different profiles keep separate positions.
    return m_profileId.value_or(QStringLiteral("null")) + QStringLiteral("_proxiesTabList_") +
           groupName;
}

double ProxiesViewModel::savedScroll(const QString &groupName) const
{
    return m_scroll.value(scrollKey(groupName), 0);
}

void ProxiesViewModel::saveScroll(const QString &groupName, double contentY)
{
    // Positions are held in memory by this object alone and end with it.
    m_scroll.insert(scrollKey(groupName), contentY);
}
