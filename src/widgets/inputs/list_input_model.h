#pragma once

#include "widgets/inputs/input_rows_model.h"

#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The rows of the list editor over the owner's `items`; every edit hands the whole new list
// back through `changed`.
class ListInputModel : public InputRowsModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList items READ items WRITE setItems NOTIFY itemsChanged)

public:
    explicit ListInputModel(QObject *parent = nullptr);

    QStringList items() const { return m_items; }
    void setItems(const QStringList &items);

    bool accepts(const QString &text, const QVariant &editing) const override;
    Q_INVOKABLE void add(const QString &text);
    Q_INVOKABLE void edit(const QString &item, const QString &text);
    Q_INVOKABLE void remove(const QString &item);

signals:
    void itemsChanged();
    void changed(const QStringList &items);

protected:
    void handBack(const InputEdits::Entries &entries) override;

private:
    QStringList m_items;
};
