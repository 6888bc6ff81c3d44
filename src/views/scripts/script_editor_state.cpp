/*
 * Tracks whether the script editor holds unsaved changes and offers it stateless helpers for the
 * menu and imports. A change of the document, its contents or the start text leads to compare,
 * which stores whether the text differs. The titles are compared on demand in canSave. Both
 * results share editedChanged, so each path takes canSave before the change and signals when it
 * flips.
 */
#include "views/scripts/script_editor_state.h"

#include "common/base/picker.h"
#include "l10n/app_localizations.h"
#include "models/script_props.h"
#include "widgets/style/app_fonts.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTextDocument>

ScriptEditorState::ScriptEditorState(QObject *parent)
    : QObject(parent)
{
}

void ScriptEditorState::setDocument(QQuickTextDocument *document)
{
    if (m_quickDocument == document)
        return;
    m_quickDocument = document;
    watch(document ? document->textDocument() : nullptr);
    emit documentChanged();
}

void ScriptEditorState::setTextDocument(QTextDocument *document)
{
    watch(document);
}

void ScriptEditorState::watch(QTextDocument *document)
{
    // Drops the connection to the former document, whose edits must no longer count here.
    disconnect(m_contents);
    m_document = document;
    if (document)
        m_contents =
            connect(document, &QTextDocument::contentsChanged, this, &ScriptEditorState::compare);
    // Also runs without a document, which resets the edited flag to false.
    compare();
}

void ScriptEditorState::setStartText(const QString &text)
{
    if (m_startText == text)
        return;
    m_startText = text;
    emit startTextChanged();
    compare();
}

void ScriptEditorState::setStartTitle(const QString &title)
{
    if (m_startTitle == title)
        return;
    // Must be read before the title is replaced, or a flip could not be noticed. If the text is
    // already edited, a title change flips nothing and stays silent.
    const bool before = canSave();
    m_startTitle = title;
    emit startTitleChanged();
    if (before != canSave())
        emit editedChanged();
}

void ScriptEditorState::setTitle(const QString &title)
{
    if (m_title == title)
        return;
    const bool before = canSave();
    m_title = title;
    emit titleChanged();
    if (before != canSave())
        emit editedChanged();
}

void ScriptEditorState::compare()
{
    const bool before = canSave();
    bool edited = false;
    if (m_document) {
        // The length is known without building the text; most edits differ in it.
        edited = m_document->characterCount() - 1 != m_startText.size() ||
                 m_document->toPlainText() != m_startText;
    }
    const bool changed = edited != m_edited;
    m_edited = edited;
    if (changed || before != canSave())
        emit editedChanged();
}

QString ScriptEditorState::fontFamily()
{
    return AppFonts::codeFamily();
}

// A selection made backwards has start above end, hence the min and max. From 5 to 0 in a text of
// 5 everything is selected, so the entries are copy, paste and cut.
QStringList ScriptEditorState::menuEntries(int start, int end, int length)
{
    const bool selected = start != end;
    QStringList entries;
    if (selected)
        entries << QStringLiteral("copy");
    entries << QStringLiteral("paste");
    if (selected)
        entries << QStringLiteral("cut");
    if (selected && !(std::min(start, end) == 0 && std::max(start, end) == length))
        entries << QStringLiteral("selectAll");
    return entries;
}

QString ScriptEditorState::urlError(const QString &url)
{
    const AppLocalizations &texts = AppLocalizations::instance();
    if (url.isEmpty())
        return texts.emptyTip(texts.value());
    // The general form is checked before the download rule, so text without a known scheme gets
    // the address hint and not the HTTPS one.
    static const QRegularExpression kUrl(QStringLiteral("^(http|https|ftp)://"));
    if (!kUrl.match(url).hasMatch())
        return texts.urlTip(texts.value());
    if (!Script::isDownloadUrl(url))
        return texts.scriptHttpsTip();
    return {};
}

QUrl ScriptEditorState::startFolder()
{
    return QUrl::fromLocalFile(Picker::startFolder());
}

QVariantMap ScriptEditorState::readFile(const QUrl &file)
{
    const AppLocalizations &texts = AppLocalizations::instance();
    try {
        const QString path = file.isLocalFile() ? file.toLocalFile() : file.toString();
        // Looks at the size before reading, so a file over the limit is not loaded into memory; it
        // gets the same message as one that cannot be decoded.
        if (QFileInfo(path).size() > Script::kMaxFileBytes)
            return {{QStringLiteral("error"), texts.scriptNotTextTip()}};
        const Picker::PickedFile picked = Picker::readPickedFile(path);
        const std::optional<QString> text = Script::decodeText(picked.content);
        if (!text)
            return {{QStringLiteral("error"), texts.scriptNotTextTip()}};
        return {{QStringLiteral("text"), *text}};
    } catch (const std::exception &error) {
        // Failures reach the caller as an entry of the map, like the other errors, and not as an
        // exception.
        return {{QStringLiteral("error"), QString::fromUtf8(error.what())}};
    }
}
