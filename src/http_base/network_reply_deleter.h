#pragma once

#include <memory>

class QNetworkReply;

// How a request lets go of its reply, whatever state the reply is in: the connections to the
// reply's signals are cut first, so none of them reaches a request that is going away; a
// reply still running is aborted, which closes its network connection at once; the object
// itself dies through the event loop, since it may be let go from inside one of its signals.
struct NetworkReplyDeleter {
    void operator()(QNetworkReply *reply) const;
};

using NetworkReplyPtr = std::unique_ptr<QNetworkReply, NetworkReplyDeleter>;
