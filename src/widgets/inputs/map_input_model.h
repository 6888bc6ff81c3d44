#pragma once

#include "widgets/inputs/input_rows_model.h"

#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The rows of the map editor over the owner's `entries`, a map from text to text in its
// order, given as a list of [key, value] pairs; every edit hands the whole new map back
// through `changed`. A key given twice keeps its first place and its last value.
class MapInputModel : public InputRowsModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList entries READ entryList WRITE setEntryList NOTIFY entriesChanged)

public:
    explicit MapInputModel(QObject *parent = nullptr);

    QVariantList entryList() const;
    void setEntryList(const QVariantList &entries);

    bool accepts(const QString &key, const QVariant &editingKey) const override;
    Q_INVOKABLE void add(const QString &key, const QString &value);
    Q_INVOKABLE void edit(const QString &editingKey, const QString &key, const QString &value);
    Q_INVOKABLE void remove(const QString &key, const QString &value);

    static QVariantList toList(const InputEdits::Entries &entries);
    static InputEdits::Entries fromList(const QVariantList &list);

signals:
    void entriesChanged();
    void changed(const QVariantList &entries);

protected:
    void handBack(const InputEdits::Entries &entries) override;
};
