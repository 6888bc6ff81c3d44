/*
 * Reports a reply error only under a status of 1 to 399.
 */
#include "http_base/reply_status.h"

bool replyFailedUnderStatus(QNetworkReply::NetworkError error, int status)
{
    return error != QNetworkReply::NoError && status > 0 && status < 400;
}
