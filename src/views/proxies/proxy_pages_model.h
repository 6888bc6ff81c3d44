#pragma once

#include <QAbstractListModel>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The groups of the tab layout whose page has been built: a group joins when its tab is shown
// for the first time and stays, with its page and scroll position, while it is among the tabs.
// Tabs never shown have no page. The page in view (`shown`, told by the view) stays when its
// group leaves the tabs, until another page is in view, so the view never shows an empty
// place while the next page is built. Role: name.
class ProxyPagesModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("ProxyPagesModel comes from ProxiesViewModel.pages")
    Q_PROPERTY(QString shown READ shown WRITE setShown NOTIFY shownChanged)

public:
    enum Role { NameRole = Qt::UserRole + 1 };

    explicit ProxyPagesModel(QObject *parent = nullptr);

    // The tab of `name` is shown: its page is made when it has none.
    void visit(const QString &name);
    // The tabs are now `tabs`: the pages of groups no longer among them go, but for the one
    // in view.
    void keepOnly(const QStringList &tabs);
    // The group whose page is in view ("" for none).
    QString shown() const { return m_shown; }
    void setShown(const QString &name);
    // The row of a group's page, -1 when it has none.
    Q_INVOKABLE int indexOf(const QString &name) const;
    const QStringList &names() const { return m_names; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void shownChanged();

private:
    void dropGone();

    QStringList m_names;
    // The tabs as last told; none told yet limits nothing.
    std::optional<QSet<QString>> m_tabs;
    QString m_shown;
};
