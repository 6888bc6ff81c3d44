#pragma once

#include "plugins/hot_key_platform.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSocketNotifier>

// Global hot keys on an X11 display: each key is grabbed on the root window through a
// connection of its own (so the toolkit's connection is left alone), with every combination of
// Num Lock and Caps Lock so the key works whatever their state. The fn modifier does not exist
// on X11; a binding that uses it is refused.
class X11HotKeyPlatform final : public QObject, public HotKeyPlatform {
    Q_OBJECT
public:
    // Opens the display named by DISPLAY; isAvailable() tells whether that worked.
    explicit X11HotKeyPlatform(QObject *parent = nullptr);
    ~X11HotKeyPlatform() override;

    bool isAvailable() const { return m_display != nullptr; }

    QCoro::Task<> unregisterAll() override;
    QCoro::Task<> registerHotKey(SystemHotKey key, Handler onPressed) override;

    // X11 modifier mask of a modifier set; nothing when one of them has no X11 counterpart.
    static std::optional<unsigned int> modifierMask(const QList<KeyboardModifier> &modifiers);

private:
    struct Grab {
        int keyCode = 0;
        unsigned int mask = 0;
        QString identifier;
        Handler onPressed;
    };

    void readEvents();
    void ungrab(const Grab &grab);

    void *m_display = nullptr; // Display *
    unsigned long m_root = 0;
    QPointer<QSocketNotifier> m_notifier;
    QList<Grab> m_grabs;
};
