#pragma once

#include <QObject>
#include <QQmlParserStatus>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// Decides when a list that follows its end must scroll: when following is switched on (a
// fast scroll), and while it is on, whenever the data changes element by element. Nothing
// happens for the values it is created with.
class FollowEndTracker : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool enable READ enable WRITE setEnable NOTIFY enableChanged)
    Q_PROPERTY(QVariant dataSource READ dataSource WRITE setDataSource NOTIFY dataSourceChanged)

public:
    explicit FollowEndTracker(QObject *parent = nullptr);

    bool enable() const { return m_enable; }
    void setEnable(bool enable);
    QVariant dataSource() const { return m_data; }
    void setDataSource(const QVariant &data);

    // Lets a view that lays out lazily (a ListView) place a change at once.
    Q_INVOKABLE static void layOut(QObject *view);

    void classBegin() override {}
    void componentComplete() override { m_complete = true; }

signals:
    void enableChanged();
    void dataSourceChanged();
    // `fast`: the scroll that follows switching following on.
    void scrollToEnd(bool fast);

private:
    bool m_complete = false;
    bool m_enable = false;
    QVariant m_data;
    QVariantList m_elements;
};
