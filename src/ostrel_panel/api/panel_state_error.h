#pragma once

#include <QString>

#include <stdexcept>

// A panel reply that is well formed but lacks what the operation needs (no ticket, no
// plan, no trade number).
class PanelStateError : public std::runtime_error {
public:
    explicit PanelStateError(const QString &message)
        : std::runtime_error(("Bad state: " + message).toStdString())
        , m_message(message)
    {
    }

    QString message() const { return m_message; }

private:
    QString m_message;
};
