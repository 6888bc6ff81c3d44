#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickTextDocument>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QTextDocument;

// What the script editor decides about its text: whether there is anything to save (the
// text or the title differs from what the editor opened with), the entries of the selection
// menu, and the checks of an import.
class ScriptEditorState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickTextDocument *document READ document WRITE setDocument NOTIFY documentChanged)
    Q_PROPERTY(QString startText READ startText WRITE setStartText NOTIFY startTextChanged)
    Q_PROPERTY(QString startTitle READ startTitle WRITE setStartTitle NOTIFY startTitleChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    // The text differs from the one the editor opened with.
    Q_PROPERTY(bool edited READ edited NOTIFY editedChanged)
    // The text or the title differs.
    Q_PROPERTY(bool canSave READ canSave NOTIFY editedChanged)
    // The monospaced family the code is shown in.
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)

public:
    explicit ScriptEditorState(QObject *parent = nullptr);

    QQuickTextDocument *document() const { return m_quickDocument; }
    void setDocument(QQuickTextDocument *document);
    // The document edited, for C++ users without a text item.
    void setTextDocument(QTextDocument *document);
    QString startText() const { return m_startText; }
    void setStartText(const QString &text);
    QString startTitle() const { return m_startTitle; }
    void setStartTitle(const QString &title);
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    bool edited() const { return m_edited; }
    bool canSave() const { return m_edited || m_title != m_startTitle; }
    static QString fontFamily();

    // The selection menu's entries ("copy", "paste", "cut", "selectAll") for a selection
    // from `start` to `end` in a text of `length` characters.
    Q_INVOKABLE static QStringList menuEntries(int start, int end, int length);
    // The check of the address typed in the import dialog: the error text, empty when fine.
    Q_INVOKABLE static QString urlError(const QString &url);
    // A picked file as script text: {"text": ...}, or {"error": ...} when it cannot be read or
    // is not UTF-8 text.
    Q_INVOKABLE static QVariantMap readFile(const QUrl &file);
    // Where the file dialog opens: the user's downloads folder.
    Q_INVOKABLE static QUrl startFolder();

signals:
    void documentChanged();
    void startTextChanged();
    void startTitleChanged();
    void titleChanged();
    void editedChanged();

private:
    void watch(QTextDocument *document);
    void compare();

    QPointer<QQuickTextDocument> m_quickDocument;
    QPointer<QTextDocument> m_document;
    QMetaObject::Connection m_contents;
    QString m_startText;
    QString m_startTitle;
    QString m_title;
    bool m_edited = false;
};
