#pragma once

#include "widgets/inputs/input_edits.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

// The rows of a list or map editor: one row per entry, in the order the owner gave. The
// editor never changes the owner's entries; it hands the whole new list back and shows what
// the owner sets next. A change of the entries shows as row moves, insertions, removals and
// changes, never as a reset, so the list keeps its delegates and animates.
//
// A drag previews its moves on the rows (previewMove) and hands the reordered entries back
// when it ends (commitMove); the rows then show the owner's entries again, whether or not it
// took the new order.
class InputRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The list and map editors make their own")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { KeyRole = Qt::UserRole + 1, ValueRole };

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return int(m_rows.size()); }

    // Hands back the entries with the one at `oldIndex` moved to `newIndex`, counted before
    // the entry is taken out.
    Q_INVOKABLE void reorder(int oldIndex, int newIndex);
    Q_INVOKABLE void previewMove(int from, int to);
    Q_INVOKABLE void commitMove();
    Q_INVOKABLE void cancelMove();
    // Whether `key` may be entered for the entry whose key is `editing` (undefined when
    // adding): no entry has that key, or it is the edited entry's own.
    Q_INVOKABLE virtual bool accepts(const QString &key, const QVariant &editing) const = 0;

signals:
    void countChanged();

protected:
    explicit InputRowsModel(QObject *parent = nullptr);

    const InputEdits::Entries &entries() const { return m_entries; }
    // The owner's entries: the rows follow them.
    void setEntries(const InputEdits::Entries &entries);
    // Hands a new list of entries to the owner.
    virtual void handBack(const InputEdits::Entries &entries) = 0;

private:
    // A row's identity: its key and how many rows before it have the same key, so that
    // entries given twice still tell apart.
    using Identity = std::pair<QString, int>;
    static QList<Identity> identities(const InputEdits::Entries &entries);
    void showRows(const InputEdits::Entries &target);

    InputEdits::Entries m_entries;
    InputEdits::Entries m_rows;
    // The owner's index of the row being dragged, -1 when no drag runs, and where it is now.
    int m_dragFrom = -1;
    int m_dragAt = -1;
};
