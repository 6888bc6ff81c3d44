#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantMap>

class AppNavigator;
class Navigator;

// Answers the app navigator's requests for pages by name: a known page opens as a full
// page and answers with the value it closes with; a page the application does not have
// answers at once with nothing, so no caller waits for ever.
class PageRequests : public QObject {
    Q_OBJECT

public:
    PageRequests(AppNavigator &requests, Navigator &navigator, QObject *parent = nullptr);

private:
    void open(int requestId, const QString &page, const QVariantMap &properties);

    QPointer<AppNavigator> m_requests;
    QPointer<Navigator> m_navigator;
};
