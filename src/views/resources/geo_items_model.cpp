/*
 * Presents a fixed table of four geodata files as list rows, joining what is on disk with the
 * download addresses held in the configuration cell of the source. Addresses are read live from
 * that cell, and a handler installed by setSource turns its changes into row updates, while file
 * descriptions are cached and refreshed after each download. Downloads run as detached coroutines
 * that may outlast the model or the source, so they hold both through QPointer. One row's download
 * and the download of all four keep separate busy flags.
 */
#include "views/resources/geo_items_model.h"

#include "cells/cell_operations.h"
#include "common/async/detached_task.h"
#include "common/async/guarded_call.h"
#include "common/base/date_time_extension.h"
#include "l10n/app_localizations.h"
#include "models/file_info.h"
#include "models/geox_url.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <stdexcept>

namespace {
// Maps an item's key to a member pointer, so the same lookup serves to read the stored address,
// read the default one and write a new one. "mmdb" gives &GeoXUrl::mmdb; a key that matches none
// of the three tests gives asn, so a new item needs its own test here.
QString GeoXUrl::*addressOf(const char *key)
{
    const QLatin1String k(key);
    if (k == QLatin1String("geoip"))
        return &GeoXUrl::geoip;
    if (k == QLatin1String("geosite"))
        return &GeoXUrl::geosite;
    if (k == QLatin1String("mmdb"))
        return &GeoXUrl::mmdb;
    return &GeoXUrl::asn;
}

UpdateGeoDataParams paramsOf(const GeoItemsModel::GeoItem &item)
{
    return {QString::fromLatin1(item.label), QString::fromLatin1(item.fileName)};
}
} // namespace

// The position in this table is the row number everywhere in the model, and m_rowBusy and
// m_fileDesc are indexed by it. The literal 4 in the loops and range checks has to follow the
// table's size.
const std::array<GeoItemsModel::GeoItem, 4> &GeoItemsModel::items()
{
    static const std::array<GeoItem, 4> table{{
        {"GeoIp", "geoip", "GeoIP.dat"},
        {"GeoSite", "geosite", "GeoSite.dat"},
        {"MMDB", "mmdb", "geoip.metadb"},
        {"ASN", "asn", "ASN.mmdb"},
    }};
    return table;
}

GeoItemsModel::GeoItemsModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void GeoItemsModel::setSource(ResourcesSource *source)
{
    if (m_source == source)
        return;
    // The old cell is reachable only through m_source, so its connection must be dropped before
    // the pointer is replaced.
    if (m_source)
        disconnect(&m_source->patchClashConfig(), nullptr, this, nullptr);
    beginResetModel();
    m_source = source;
    // Filled inside the reset, so views that read again afterwards get the new descriptions; a
    // null source leaves them empty.
    for (int row = 0; row < 4; ++row)
        m_fileDesc[static_cast<std::size_t>(row)] =
            source
                ? fileDesc(
                      QDir(source->homeDir()).filePath(QString::fromLatin1(items()[row].fileName)),
                      QDateTime::currentDateTime())
                : QString();
    endResetModel();
    if (source) {
        // Only the rows whose address changed are told.
        connect(&source->patchClashConfig(), &StateCell::valueChanged, this,
                [this, shown = source->patchClashConfig().value().geoXUrl]() mutable {
                    // `shown` lives in the handler and holds the addresses last announced. If only
                    // the geosite address differs, only row 1 is told; a change elsewhere in the
                    // configuration tells no row.
                    const GeoXUrl next = m_source->patchClashConfig().value().geoXUrl;
                    for (int row = 0; row < 4; ++row) {
                        const auto member = addressOf(items()[row].key);
                        if (shown.*member != next.*member)
                            emit dataChanged(index(row), index(row), {UrlRole, HasUrlRole});
                    }
                    shown = next;
                });
    }
    emit sourceChanged();
}

int GeoItemsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 4;
}

// Does not check the row, so callers must pass 0 to 3. Without a source the address is empty,
// which also makes HasUrlRole false.
QString GeoItemsModel::url(int row) const
{
    if (!m_source)
        return {};
    return m_source->patchClashConfig().value().geoXUrl.*addressOf(items()[row].key);
}

QVariant GeoItemsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const int row = index.row();
    const auto at = static_cast<std::size_t>(row);
    switch (role) {
    case LabelRole:
        return QString::fromLatin1(items()[at].label);
    case UrlRole:
        return url(row);
    case HasUrlRole:
        return !url(row).isEmpty();
    // A default-constructed GeoXUrl carries the built-in addresses, so this needs no source.
    case DefaultUrlRole:
        return GeoXUrl{}.*addressOf(items()[at].key);
    case FileDescRole:
        return m_fileDesc[at];
    case BusyRole:
        return m_rowBusy[at];
    // Gives a delegate the model itself to call its invokable methods on; the cast is needed
    // because data() is const.
    case GeoItemsRole:
        return QVariant::fromValue(const_cast<GeoItemsModel *>(this));
    default:
        return {};
    }
}

QHash<int, QByteArray> GeoItemsModel::roleNames() const
{
    return {{LabelRole, "label"},           {UrlRole, "url"},           {HasUrlRole, "hasUrl"},
            {DefaultUrlRole, "defaultUrl"}, {FileDescRole, "fileDesc"}, {BusyRole, "busy"},
            {GeoItemsRole, "geoItems"}};
}

QVariantMap GeoItemsModel::editProperties(int row) const
{
    if (row < 0 || row >= 4)
        return {};
    const auto at = static_cast<std::size_t>(row);
    return {{QStringLiteral("title"), QString::fromLatin1(items()[at].label)},
            {QStringLiteral("url"), url(row)},
            {QStringLiteral("defaultUrl"), GeoXUrl{}.*addressOf(items()[at].key)}};
}

QString GeoItemsModel::fileDesc(const QString &path, const QDateTime &now)
{
    // The modification time first, then the length, as the file may change in between.
    const QFileInfo info(path);
    // A missing file, a folder or an unreadable file gives an empty text.
    if (!info.isFile() || !info.isReadable())
        return {};
    const QDateTime modified = info.lastModified();
    const FileInfo file{info.size(), modified};
    return file.desc(DateTimeExtension::lastUpdateTimeDesc(modified, now, [](QStringView key) {
        return appLocalizations().messageForKey(key.toString());
    }));
}

bool GeoItemsModel::isUrl(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^(http|https|ftp)://"));
    return pattern.match(text).hasMatch();
}

void GeoItemsModel::submitUrl(int row, const QString &next)
{
    // Comparing with the current address comes before the URL test, so confirming an unchanged
    // address never shows the message, even when it is empty.
    if (!m_source || row < 0 || row >= 4 || next == url(row))
        return;
    const GeoItem &item = items()[static_cast<std::size_t>(row)];
    if (!isUrl(next)) {
        m_source->showMessage(QStringLiteral("Invalid url"), QString::fromLatin1(item.label));
        return;
    }
    // The callback changes one address in the configuration it is handed and returns the whole of
    // it. No dataChanged is emitted here, as the handler from setSource does that when the cell
    // changes.
    CellOperations::updatePatchClashConfig(m_source->patchClashConfig(),
                                           [member = addressOf(item.key), next](ClashConfig c) {
                                               c.geoXUrl.*member = next;
                                               return std::optional<ClashConfig>(c);
                                           });
}

void GeoItemsModel::reread(int row)
{
    if (!m_source)
        return;
    m_fileDesc[static_cast<std::size_t>(row)] = fileDesc(
        QDir(m_source->homeDir())
            .filePath(QString::fromLatin1(items()[static_cast<std::size_t>(row)].fileName)),
        QDateTime::currentDateTime());
    emit dataChanged(index(row), index(row), {FileDescRole});
}

// A second request for a row still downloading is ignored, but different rows may download at the
// same time.
void GeoItemsModel::sync(int row)
{
    if (m_source && row >= 0 && row < 4 && !m_rowBusy[static_cast<std::size_t>(row)])
        startDetached(runSync(row), QStringLiteral("[Geo]"));
}

QCoro::Task<> GeoItemsModel::runSync(int row)
{
    QPointer<GeoItemsModel> self(this);
    QPointer<ResourcesSource> source = m_source;
    const auto at = static_cast<std::size_t>(row);
    // Runs again after the await, when the model may be gone, hence the check of `self` rather
    // than a use of `this`.
    const auto setBusy = [self, row, at](bool busy) {
        if (!self)
            return;
        self->m_rowBusy[at] = busy;
        emit self->dataChanged(self->index(row), self->index(row), {BusyRole});
    };
    if (!source)
        co_return;
    setBusy(true);
    auto download = source->safeRun([source, params = paramsOf(items()[at])]() -> QCoro::Task<> {
        if (!source)
            co_return;
        auto reply = source->updateGeoData(params);
        const QString error = co_await std::move(reply);
        // The core reports failure as a text, which is turned into an exception so that safeRun
        // treats it as a failed operation.
        if (!error.isEmpty())
            throw std::runtime_error(error.toStdString());
    });
    // The result is not used: the flag is cleared and the file read again whether or not the
    // download succeeded.
    co_await std::move(download);
    setBusy(false);
    if (self)
        self->reread(row);
}

void GeoItemsModel::syncAll()
{
    if (!m_source || m_busy)
        return;
    m_busy = true;
    emit busyChanged();
    startDetached(runSyncAll(), QStringLiteral("[Geo]"));
}

QCoro::Task<> GeoItemsModel::runSyncAll()
{
    QPointer<GeoItemsModel> self(this);
    QPointer<ResourcesSource> source = m_source;
    QString failure;
    // All four at once; their reply texts are not examined, only a raised failure is.
    std::vector<QCoro::Task<QString>> downloads;
    for (const GeoItem &item : items())
        downloads.push_back(source->updateGeoData(paramsOf(item)));
    // Awaiting each in a try block lets the remaining downloads finish after one fails. The text
    // kept is the first in table order, not in time: if GeoSite and ASN both fail, GeoSite's is
    // shown.
    for (auto &download : downloads) {
        try {
            co_await std::move(download);
        } catch (...) {
            if (failure.isEmpty())
                failure = failureText(std::current_exception());
        }
    }
    // With the model gone there are no rows or flag left to update, and the failure is not shown
    // either.
    if (!self)
        co_return;
    for (int row = 0; row < 4; ++row)
        self->reread(row);
    if (!failure.isEmpty() && source)
        source->showMessage(failure, appLocalizations().syncFailed());
    self->m_busy = false;
    emit self->busyChanged();
}
