/*
 * Searches the headers in the order they are stored and lets callers turn a non-2xx status into an
 * exception.
 */
#include "common/net/http_response.h"

#include "common/net/http_error.h"

QByteArray HttpResponse::header(QByteArrayView name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

void HttpResponse::ensureSuccess() const
{
    if (!isSuccess())
        throw HttpError::badResponse(status);
}
