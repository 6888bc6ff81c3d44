#pragma once

#include <QList>
#include <QNetworkProxy>
#include <QSslError>
#include <QUrl>

#include <functional>

// A network policy for the panel's main client. Unset, as the application leaves it, the
// main client goes direct; tests set it to route and watch its requests. Certificates are always
// verified: the rejection hook only learns of a refused certificate, it cannot accept one.
struct PanelNetworkPolicy {
    std::function<QNetworkProxy(const QUrl &url)> proxyFor;
    std::function<void(const QUrl &url, const QList<QSslError> &errors)> certificateRejected;
};
