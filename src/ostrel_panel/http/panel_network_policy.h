#pragma once

#include <QList>
#include <QNetworkProxy>
#include <QSslError>
#include <QUrl>

#include <functional>

// The process-wide network policy as the panel sees it. The application fills it in;
// unset, the main client goes direct. Certificates are always verified: the rejection
// hook only learns of a refused certificate, it cannot accept one.
struct PanelNetworkPolicy {
    std::function<QNetworkProxy(const QUrl &url)> proxyFor;
    std::function<void(const QUrl &url, const QList<QSslError> &errors)> certificateRejected;
};
