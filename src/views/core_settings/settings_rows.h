#pragma once

#include "views/core_settings/core_settings_source.h"
#include "widgets/inputs/input_validator.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <vector>

class StateCell;

// The rows of a core-settings page as one table: each row has a kind (how it shows and
// asks), a section, a title, a second line, and a reader and a writer of the one setting it
// edits. The model reads the rows again whenever a cell they watch changes and announces
// only the rows whose shown values moved. Pages pick their table in a subclass; a sheet may
// show a few rows of a table (`only`). Does nothing until `context` is set.
class SettingsRows : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The rows of one page are made by the page's own model.")
    Q_PROPERTY(CoreSettingsSource *context READ context WRITE setContext NOTIFY contextChanged)
    // The ids of the rows to show, in this order; empty shows every row of the table.
    Q_PROPERTY(QStringList only READ only WRITE setOnly NOTIFY onlyChanged)
    // Moves whenever any row's values moved (the sub pages rebind on it).
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)

public:
    enum Kind { Switch, Text, Integer, Options, List, Map, Ports };
    Q_ENUM(Kind)

    enum Role {
        IdRole = Qt::UserRole + 1,
        KindRole,
        SectionRole,
        TitleRole,
        SubtitleRole,
        CheckedRole,
        ValueTextRole,
        OptionsRole,
        OptionTextsRole,
        CurrentRole,
        ShownRole,
        ResettableRole,
        CustomDialogRole,
    };

    // One row of a table. The functions read and write through the context's cells.
    struct Row {
        QString id;
        Kind kind = Switch;
        // Message key of the section's header; empty: no header.
        QString section;
        // Message key of the title, or the title itself when `fixedTitle`.
        QString title;
        bool fixedTitle = false;
        // Message key of a constant second line.
        QString subtitleKey;
        // A second line from the current value (wins over `subtitleKey`).
        std::function<QString()> subtitle;
        // Switch: bool; text and integer: the text; list: QStringList; map: [[key, value]...].
        std::function<QVariant()> value;
        std::function<void(const QVariant &)> write;
        // Text and integer rows: the error for a text, empty when it may be written.
        std::function<QString(const QString &)> check;
        // Options rows: the options, their texts and the one marked as current.
        std::function<QVariantList()> options;
        std::function<QVariantList()> optionTexts;
        std::function<QVariant()> current;
        // The option that opens the row's own dialog instead of being written.
        QString customOption;
        // The row's own dialog ("input", "mtu", "ports"): what it starts with, how its text
        // is checked and what its answer writes.
        QString customDialog;
        std::function<QVariantMap()> customSeed;
        std::function<QString(const QString &)> customCheck;
        std::function<void(const QVariant &)> writeCustom;
        // The list's default, offered by its editor's reset action.
        std::function<QStringList()> listDefault;
        std::function<bool()> shown;
        // Left out of the page; shown only where `only` names it.
        bool onlyWhenNamed = false;
    };

    explicit SettingsRows(QObject *parent = nullptr);
    ~SettingsRows() override;

    CoreSettingsSource *context() const { return m_context; }
    void setContext(CoreSettingsSource *context);
    const QStringList &only() const { return m_only; }
    void setOnly(const QStringList &only);
    int revision() const { return m_revision; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The ids of the shown rows, in order.
    QStringList rowIds() const;
    // The shown row with this id, -1 when there is none.
    Q_INVOKABLE int indexOf(const QString &id) const;

    // The user's answers; rows are indexes of the shown rows.
    Q_INVOKABLE void setChecked(int row, bool checked);
    // The error under a text or integer row's field, empty when the text may be written.
    Q_INVOKABLE QString validate(int row, const QString &text) const;
    // A submitted text (nothing when the dialog was dismissed); written when it passes.
    Q_INVOKABLE void submitText(int row, const QVariant &text);
    // A picked option (nothing when dismissed); true when the row's own dialog should open
    // instead.
    Q_INVOKABLE bool pick(int row, const QVariant &option);
    Q_INVOKABLE QStringList items(int row) const;
    Q_INVOKABLE void setItems(int row, const QStringList &items);
    Q_INVOKABLE QVariantList entries(int row) const;
    Q_INVOKABLE void setEntries(int row, const QVariantList &entries);
    // Asks for confirmation and puts the list's default back.
    Q_INVOKABLE void resetItems(int row);
    // The row's own dialog: its starting values, its check and its answer (nothing when it
    // was dismissed).
    Q_INVOKABLE QVariant customSeed(int row) const;
    Q_INVOKABLE QString validateCustom(int row, const QString &text) const;
    Q_INVOKABLE void submitCustom(int row, const QVariant &answer);

signals:
    void contextChanged();
    void onlyChanged();
    void revisionChanged();

protected:
    // The page's table; called once a context is set.
    virtual std::vector<Row> makeRows() = 0;
    // The cells the table reads.
    virtual std::vector<StateCell *> watched(CoreSettingsSource &context) const = 0;
    // Reads every row again and announces the ones that moved.
    void refresh();
    const Row *rowAt(int row) const;
    static QString text(const QString &key);

private:
    QVariantMap snapshot(const Row &row) const;
    void rebuild();

    QPointer<CoreSettingsSource> m_context;
    QStringList m_only;
    std::vector<Row> m_rows;
    std::vector<int> m_shown;
    std::vector<QVariantMap> m_snapshots;
    std::vector<QMetaObject::Connection> m_watches;
    int m_revision = 0;
};

// Checks a text for one row of a SettingsRows: the InputValidator the row's dialog uses.
class RowValidator : public InputValidator {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SettingsRows *rows MEMBER m_rows NOTIFY rowsChanged)
    Q_PROPERTY(int row MEMBER m_row NOTIFY rowChanged)
    // Checks for the row's own dialog instead of its text dialog.
    Q_PROPERTY(bool custom MEMBER m_custom NOTIFY customChanged)

public:
    explicit RowValidator(QObject *parent = nullptr);
    QString validate(const QString &text) const override;

signals:
    void rowsChanged();
    void rowChanged();
    void customChanged();

private:
    QPointer<SettingsRows> m_rows;
    int m_row = -1;
    bool m_custom = false;
};
