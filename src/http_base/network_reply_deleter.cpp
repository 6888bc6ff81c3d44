#include "http_base/network_reply_deleter.h"

#include <QMetaMethod>
#include <QNetworkReply>

void NetworkReplyDeleter::operator()(QNetworkReply *reply) const
{
    if (!reply)
        return;
    // Only the signals a user of QNetworkReply can connect to are cut (destroyed stays, for
    // guards that watch it): the reply's implementation talks to Qt's network thread through
    // signals of its own, and the abort below travels on them.
    const QMetaObject &meta = QNetworkReply::staticMetaObject;
    const QMetaMethod destroyed = QMetaMethod::fromSignal(&QObject::destroyed);
    for (int i = 0; i < meta.methodCount(); ++i) {
        const QMetaMethod method = meta.method(i);
        if (method.methodType() == QMetaMethod::Signal && method != destroyed)
            QObject::disconnect(reply, method, nullptr, QMetaMethod());
    }
    if (!reply->isFinished())
        reply->abort();
    reply->deleteLater();
}
