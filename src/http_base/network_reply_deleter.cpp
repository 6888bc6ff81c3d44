#include "http_base/network_reply_deleter.h"

#include <QNetworkReply>

void NetworkReplyDeleter::operator()(QNetworkReply *reply) const
{
    if (!reply)
        return;
    reply->disconnect();
    if (!reply->isFinished())
        reply->abort();
    reply->deleteLater();
}
