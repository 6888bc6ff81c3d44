#pragma once

#include <QObject>
#include <QString>

class GlobalState;

// Marks a pre-release build: the interface then carries a corner banner reading "PRE" at its
// top end, in white, 10.2 high and in the heaviest weight. A released build shows nothing.
class AppEnvManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool showBanner READ showBanner CONSTANT)
    Q_PROPERTY(QString bannerText READ bannerText CONSTANT)
    Q_PROPERTY(double fontSize READ fontSize CONSTANT)
    Q_PROPERTY(int fontWeight READ fontWeight CONSTANT)

public:
    explicit AppEnvManager(const GlobalState &state, QObject *parent = nullptr);

    bool showBanner() const { return m_preRelease; }
    static QString bannerText() { return QStringLiteral("PRE"); }
    static double fontSize() { return 10.2; }
    static int fontWeight() { return 900; }

private:
    bool m_preRelease;
};
