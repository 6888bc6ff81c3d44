#pragma once

#include "common/desktop/app_navigator.h"
#include "enum/enums.h"
#include "models/group.h"
#include "models/ordered_map.h"
#include "views/dashboard/dashboard_context.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

// The node card: the group and node the traffic goes through for the outbound mode, and
// the opening of the proxies screen (each opening starts with an empty search). Does nothing
// until `context` is set.
class NodeSelectionModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DashboardContext *context READ context WRITE setContext NOTIFY contextChanged)
    Q_PROPERTY(AppNavigator *navigator MEMBER m_navigator NOTIFY navigatorChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)

public:
    explicit NodeSelectionModel(QObject *parent = nullptr);

    DashboardContext *context() const { return m_context; }
    void setContext(DashboardContext *context);
    QString text() const { return m_text; }

    // The card's text for a mode over the core's groups (GLOBAL first in global mode), the
    // current profile's choices and its current group.
    static QString nodeText(Mode mode, const std::vector<Group> &groups,
                            const OrderedMap<QString> &selectedMap,
                            const std::optional<QString> &currentGroupName);
    // The group whose choice the card names in rule mode; null when there is none.
    static const Group *ruleGroup(const std::vector<Group> &groups,
                                  const OrderedMap<QString> &selectedMap,
                                  const std::optional<QString> &currentGroupName);
    // Not empty and none of GLOBAL, DIRECT, REJECT (without regard to case).
    static bool isRealNodeName(const QString &name);

    // A click on the card: the proxies screen as a new page.
    Q_INVOKABLE void openProxies();

signals:
    void contextChanged();
    void navigatorChanged();
    void textChanged();

private:
    void update();

    QPointer<DashboardContext> m_context;
    QPointer<AppNavigator> m_navigator;
    QString m_text;
};
