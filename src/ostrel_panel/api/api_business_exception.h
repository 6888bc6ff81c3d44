#pragma once

#include <QString>

#include <stdexcept>

// The panel answered but refused the operation; the message is shown to the user as is.
class ApiBusinessException : public std::runtime_error {
public:
    explicit ApiBusinessException(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }

    QString message() const { return m_message; }

private:
    QString m_message;
};
