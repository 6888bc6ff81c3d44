#pragma once

#include <QString>

#include <stdexcept>

// A panel reply whose shape or value kinds do not match what the record readers expect.
class PanelFormatError : public std::runtime_error {
public:
    explicit PanelFormatError(const QString &message)
        : std::runtime_error(("FormatException: " + message).toStdString())
        , m_message(message)
    {
    }

    QString message() const { return m_message; }

private:
    QString m_message;
};
