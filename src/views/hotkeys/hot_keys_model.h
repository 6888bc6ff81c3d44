#pragma once

#include "models/hot_key_action.h"
#include "views/hotkeys/hot_keys_source.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <vector>

// The hotkeys page: one row per action in their order, with the binding as its subtitle, and
// the store of a recorded binding (checked first) or of its removal.
class HotKeysModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(HotKeysSource *source READ source WRITE setSource NOTIFY sourceChanged)

public:
    enum Role { ActionRole = Qt::UserRole + 1, TitleRole, SubtitleRole };
    Q_ENUM(Role)
    enum Check { Accepted, Invalid, Conflict };
    Q_ENUM(Check)

    explicit HotKeysModel(QObject *parent = nullptr);

    HotKeysSource *source() const { return m_source; }
    void setSource(HotKeysSource *source);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The stored binding of an action; one without key and modifiers when none is stored.
    HotKeyAction bindingOf(HotAction action) const;
    // "No Hotkeys" without a key, else the modifiers' labels, "+" and the key's label.
    static QString subtitle(const HotKeyAction &binding);
    // Whether `binding` may be stored beside `stored`: it needs a key and a modifier, and no
    // other action may have the same combination. Confirming an action's own binding again
    // is no conflict.
    static Check check(const HotKeyAction &binding, const std::vector<HotKeyAction> &stored);
    // Checks and stores; a refused binding is told in the "Tip" dialog.
    Check confirm(const HotKeyAction &binding);
    // Stores the action without key and modifiers.
    Q_INVOKABLE void remove(int action);

signals:
    void sourceChanged();

private:
    QPointer<HotKeysSource> m_source;
    QMetaObject::Connection m_watch;
};
