#pragma once

#include <QString>

#include <stdexcept>

// A failure that carries a text to show, written as its kind followed by the text.
class PanelTextError : public std::runtime_error {
public:
    PanelTextError(const char *kind, const QString &message)
        : std::runtime_error((QString::fromUtf8(kind) + message).toStdString())
        , m_message(message)
    {
    }

    QString message() const { return m_message; }

private:
    QString m_message;
};
