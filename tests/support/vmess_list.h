#pragma once

// Subscriptions of vmess share links for the tests: one link, and lists of a given size.

#include <QByteArray>

inline QByteArray vmessLink(const char *json)
{
    return "vmess://" + QByteArray(json).toBase64();
}

// A plain list of vmess links of about `size` bytes, each a server of its own.
inline QByteArray vmessListOf(qsizetype size)
{
    QByteArray list;
    for (int i = 0; list.size() < size; ++i) {
        const QByteArray host = "n" + QByteArray::number(i) + ".example.com";
        list += vmessLink(("{\"ps\":\"HK " + QByteArray::number(i % 500) + "\",\"add\":\"" + host +
                           "\",\"port\":\"443\",\"id\":\"0b2f6a0e-1c4d-4e8a-9f2b-" +
                           QByteArray::number(100000000000 + i) +
                           "\",\"aid\":\"0\",\"net\":\"ws\",\"host\":\"" + host +
                           "\",\"path\":\"/ray\",\"tls\":\"tls\",\"sni\":\"" + host + "\"}")
                              .constData()) +
                "\n";
    }
    return list;
}
