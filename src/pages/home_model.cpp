#include "pages/home_model.h"

#include "cells/app_state_cells.h"
#include "cells/config_cells.h"
#include "cells/view_state.h"
#include "state/state.h"
#include "widgets/navigation/page_table.h"

#include <QJSEngine>
#include <QQmlEngine>

#include <algorithm>

namespace {
// The icon font has one style: an "_outlined" name draws as its plain ligature.
QString ligature(const QString &icon)
{
    static const QString kOutlined = QStringLiteral("_outlined");
    return icon.endsWith(kOutlined) ? icon.chopped(kOutlined.size()) : icon;
}

QString labelName(PageLabel label)
{
    const std::string_view name = enumName(label);
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// A page whose screen is not there yet shows the empty page with its title.
QUrl pageSource(const QString &view)
{
    const QUrl url = PageTable::url(view);
    return url.isEmpty() ? QUrl(QStringLiteral("qrc:/qt/qml/Tavrix/Pages/EmptyPage.qml")) : url;
}

// What the page is created with: the empty page takes the name of its page label.
QVariantMap pageProperties(const QString &view, const QString &labelName)
{
    if (!PageTable::url(view).isEmpty())
        return {};
    return {{QStringLiteral("name"), labelName}};
}
} // namespace

// The cells of a model that has no application around it.
struct HomeModel::Standalone {
    GlobalState state;
    AppStateCells app{state};
    ConfigCells config{state};
    ViewState view{state, app, config, [] { return true; }};
};

HomeModel::HomeModel(ViewState &view, AppStateCells &app, ConfigCells &config, QObject *parent)
    : QAbstractListModel(parent)
    , m_view(&view)
    , m_app(&app)
    , m_config(&config)
{
    connect(view.navigationState(), &StateCell::valueChanged, this, &HomeModel::sync);
    connect(config.appSetting(), &StateCell::valueChanged, this, &HomeModel::settingsChanged);
    sync();
}

HomeModel::~HomeModel() = default;

HomeModel *HomeModel::create(QQmlEngine *engine, QJSEngine *)
{
    return qmlInstance(engine, [](QQmlEngine *parent) {
        auto standalone = std::make_unique<Standalone>();
        auto *model = new HomeModel(standalone->view, standalone->app, standalone->config, parent);
        model->m_standalone = std::move(standalone);
        return model;
    });
}

void HomeModel::sync()
{
    const NavigationState &state = m_view->navigationState()->value();
    const std::vector<NavigationItem> &next = state.navigationItems;
    const std::size_t before = m_items.size();
    bool itemsChanged = false;

    // Both lists keep the order of the one page table: drop the rows that went, then add
    // the ones that came, so the rows of the pages that stay are left alone.
    for (int row = static_cast<int>(m_items.size()) - 1; row >= 0; --row) {
        const PageLabel label = m_items[static_cast<std::size_t>(row)].label;
        if (std::ranges::find(next, label, &NavigationItem::label) == next.end()) {
            beginRemoveRows({}, row, row);
            m_items.erase(m_items.begin() + row);
            endRemoveRows();
            itemsChanged = true;
        }
    }
    for (std::size_t row = 0; row < next.size(); ++row) {
        if (row < m_items.size() && m_items[row].label == next[row].label) {
            if (!(m_items[row] == next[row])) {
                m_items[row] = next[row];
                emit dataChanged(index(int(row)), index(int(row)));
                itemsChanged = true;
            }
            continue;
        }
        beginInsertRows({}, int(row), int(row));
        m_items.insert(m_items.begin() + std::ptrdiff_t(row), next[row]);
        endInsertRows();
        itemsChanged = true;
    }
    if (m_items.size() != before)
        emit countChanged();
    // Only when the entries changed: the bars build their entries from this list, and a page
    // change alone must leave them in place.
    if (itemsChanged)
        emit barItemsChanged();

    const bool mobile = state.viewMode == ViewMode::mobile;
    if (m_mobile != mobile) {
        m_mobile = mobile;
        emit mobileChanged();
    }
    // Always announced: the current page may have moved to another row. A current page this
    // layout does not offer (tickets in a narrow window) shows the first entry's page, which is
    // the entry the bar marks then: the page drawn and the entry marked always agree. The
    // current page label stays, so widening the window brings its page back.
    m_currentIndex = state.currentIndex;
    const auto shown = std::ranges::find(m_items, state.pageLabel, &NavigationItem::label);
    m_pageIndex = shown != m_items.end() ? static_cast<int>(shown - m_items.begin()) : 0;
    emit currentIndexChanged();
}

int HomeModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_items.size());
}

QVariant HomeModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const NavigationItem &item = m_items[static_cast<std::size_t>(index.row())];
    switch (role) {
    case LabelRole:
        return static_cast<int>(item.label);
    case NameRole:
        return labelName(item.label);
    case IconRole:
        return ligature(item.icon);
    case KeepRole:
        return item.keep;
    case SourceRole:
        return pageSource(item.builder);
    case PropertiesRole:
        return pageProperties(item.builder, labelName(item.label));
    default:
        return {};
    }
}

QHash<int, QByteArray> HomeModel::roleNames() const
{
    return {{LabelRole, "label"}, {NameRole, "name"},     {IconRole, "icon"},
            {KeepRole, "keep"},   {SourceRole, "source"}, {PropertiesRole, "properties"}};
}

QmlPageLabel::PageLabel HomeModel::pageLabel() const
{
    return static_cast<QmlPageLabel::PageLabel>(m_app->currentPageLabel()->value());
}

bool HomeModel::animateToPage() const
{
    return m_config->appSetting()->value().isAnimateToPage;
}

bool HomeModel::showLabel() const
{
    return m_config->appSetting()->value().showLabel;
}

QVariantList HomeModel::barItems() const
{
    QVariantList items;
    for (const NavigationItem &item : m_items)
        items.append(QVariantMap{{QStringLiteral("label"), labelName(item.label)},
                                 {QStringLiteral("icon"), ligature(item.icon)}});
    return items;
}

void HomeModel::toPage(int label)
{
    m_app->currentPageLabel()->setValue(static_cast<PageLabel>(label));
}

void HomeModel::toPageAt(int row)
{
    if (row >= 0 && row < rowCount())
        toPage(static_cast<int>(m_items[static_cast<std::size_t>(row)].label));
}

void HomeModel::setViewSize(double width, double height)
{
    m_app->viewSize()->setValue(ViewSize{width, height});
}
