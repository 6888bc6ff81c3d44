#pragma once

#include <memory>

class QNetworkReply;

// How a request lets go of its reply, whatever state the reply is in: every connection of
// the reply is cut first, so none of its signals reaches a request that is going away; a
// reply still running is aborted, which closes its connection at once; the object itself
// dies through the event loop, since it may be releasing from inside one of its own signals.
struct NetworkReplyDeleter {
    void operator()(QNetworkReply *reply) const;
};

using NetworkReplyPtr = std::unique_ptr<QNetworkReply, NetworkReplyDeleter>;
