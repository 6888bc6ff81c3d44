#pragma once

#include "models/script_props.h"
#include "views/scripts/scripts_source.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The scripts page: one row per stored script in list order, the current one marked, and
// what the page does with them (choose, delete, sync, open in the editor and save from it).
class ScriptsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ScriptsSource *source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role { IdRole = Qt::UserRole + 1, LabelRole, CurrentRole, HasUrlRole };
    Q_ENUM(Role)
    // What a save from the editor came to.
    enum SaveResult { Saved, NeedsName, NameExists };
    Q_ENUM(SaveResult)

    static inline const QString kTemplate =
        QStringLiteral("const main = (config) => {\n  return config;\n}");

    explicit ScriptsModel(QObject *parent = nullptr);

    ScriptsSource *source() const { return m_source; }
    void setSource(ScriptsSource *source);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Makes the script current; the current one again leaves none current.
    Q_INVOKABLE void choose(const QString &id);
    // Deletes the script with that label (the page has asked first).
    Q_INVOKABLE void remove(const QString &label);
    // Downloads the script again; a notice tells the success, a dialog the failure.
    Q_INVOKABLE void sync(const QString &id);
    // What the editor opens with for the script `id` (a new one when empty): title, text,
    // scriptId and the script's own url.
    Q_INVOKABLE QVariantMap editorProperties(const QString &id) const;
    // Stores the editor's script under `title`: a new one when `scriptId` is empty. Refused
    // without a name or with the name of another script.
    Q_INVOKABLE SaveResult save(const QString &scriptId, const QString &title, const QString &text,
                                const QString &url);
    // The name dialog's check for the script `scriptId` (empty: a new one).
    Q_INVOKABLE QString nameError(const QString &name, const QString &scriptId) const;
    // Downloads the text at `url` for the editor: fetched(url, text), or the failure shown.
    Q_INVOKABLE void fetch(const QString &url);
    // The editor's requests, which the page answers.
    Q_INVOKABLE void requestSave(const QString &scriptId, const QString &title, const QString &text,
                                 const QString &url)
    {
        emit saveRequested(scriptId, title, text, url);
    }
    Q_INVOKABLE void requestLeave(const QString &scriptId, const QString &scriptUrl, bool edited,
                                  const QString &title, const QString &text)
    {
        emit leaveRequested(scriptId, scriptUrl, edited, title, text);
    }

signals:
    void sourceChanged();
    void countChanged();
    void synced(const QString &id);
    void fetched(const QString &url, const QString &text);
    void saveRequested(const QString &scriptId, const QString &title, const QString &text,
                       const QString &url);
    void leaveRequested(const QString &scriptId, const QString &scriptUrl, bool edited,
                        const QString &title, const QString &text);

private:
    const Script *find(const QString &id) const;
    void reload();

    QPointer<ScriptsSource> m_source;
    QMetaObject::Connection m_watch;
    ScriptProps m_props;
};
