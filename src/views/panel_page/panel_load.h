#pragma once

#include <QString>

// What a page that loads its content keeps of its loads: whether one runs, the text of the last
// one's failure, and which one is the newest. A load that ends after a newer one began leaves
// the page as the newer one leaves it.
class PanelLoad {
public:
    bool loading() const { return m_loading; }
    QString errorText() const { return m_errorText; }

    // A load begins: the page is loading and shows no failure. Answers the load's number.
    quint64 begin();
    // The load numbered `load` is still the newest one.
    bool isNewest(quint64 load) const { return load == m_loads; }
    // The newest load ended, with the text of its failure or with none.
    void end(const QString &errorText);

private:
    bool m_loading = true;
    QString m_errorText;
    quint64 m_loads = 0;
};
