#pragma once

#include <QNetworkReply>

// Qt reports an error status (404, 422, 500, ...) as a network error too: such an error only
// restates the status, and the reply is the server's answer. An error under a status below
// 400 is a failure of the reply itself, never an answer: a body Qt could not unpack comes as
// "Decompression failed" under status 200, with an empty or cut body.
bool replyFailedUnderStatus(QNetworkReply::NetworkError error, int status);
