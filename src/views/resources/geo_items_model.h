#pragma once

#include "views/resources/resources_source.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <array>

// The resources page: the four geodata files with their size and age on disk and their
// download address; editing an address and having the core download one file or all four.
// Does nothing until `source` is set.
class GeoItemsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ResourcesSource *source READ source WRITE setSource NOTIFY sourceChanged)
    // Downloading all four.
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    // A geodata file: its label, the key of its address and its file name.
    struct GeoItem {
        const char *label;
        const char *key;
        const char *fileName;
    };
    static const std::array<GeoItem, 4> &items();

    enum Role {
        LabelRole = Qt::UserRole + 1,
        UrlRole,
        HasUrlRole,
        DefaultUrlRole,
        FileDescRole,
        BusyRole,
        GeoItemsRole
    };
    Q_ENUM(Role)

    explicit GeoItemsModel(QObject *parent = nullptr);

    ResourcesSource *source() const { return m_source; }
    void setSource(ResourcesSource *source);
    bool busy() const { return m_busy; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // "1.50 MB  ·  3 Hours Ago" for a readable file, empty otherwise.
    static QString fileDesc(const QString &path, const QDateTime &now);
    static bool isUrl(const QString &text);

    // The address the edit dialog gave: the same address stores nothing, one that is no
    // URL is refused with a message titled with the item's label.
    Q_INVOKABLE void submitUrl(int row, const QString &url);
    Q_INVOKABLE void sync(int row);
    Q_INVOKABLE void syncAll();
    // A row's Edit chip: the page opens the address dialog.
    Q_INVOKABLE void requestEdit(int row) { emit editRequested(row); }
    // What the address dialog of a row takes: its title, the address and the built-in one.
    Q_INVOKABLE QVariantMap editProperties(int row) const;

signals:
    void sourceChanged();
    void busyChanged();
    void editRequested(int row);

private:
    QString url(int row) const;
    void reread(int row);
    QCoro::Task<> runSync(int row);
    QCoro::Task<> runSyncAll();

    QPointer<ResourcesSource> m_source;
    std::array<bool, 4> m_rowBusy{};
    std::array<QString, 4> m_fileDesc;
    bool m_busy = false;
};
