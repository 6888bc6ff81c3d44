import QtQuick
import QtQuick.Dialogs
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Views.Scripts

// A full page for writing one script: the editable title, save (only with something to
// save), import from a URL or a file, and the menu with search, undo and redo. The page stores
// nothing itself: it asks its opener to save and to leave.
FocusScope {
    id: root

    property ScriptsModel model: null
    property string title
    property string text
    property string scriptId
    property string scriptUrl
    // The address of the last import from a URL since the page opened.
    property string importedUrl
    readonly property bool edited: editorState.edited
    readonly property bool canSave: editorState.canSave
    readonly property alias editor: code.edit
    readonly property alias finder: finder
    property bool mobile: Navigator.mobile
    // How the navigator presents the page.
    property int sheetType: 0
    property ThemeColors colors: Theme.colors

    objectName: "editorPage"

    function requestSave() {
        if (editorState.canSave && model)
            model.requestSave(scriptId, titleField.text, code.edit.text,
                              importedUrl !== "" ? importedUrl : scriptUrl)
    }

    function requestLeave() {
        if (model)
            model.requestLeave(scriptId, scriptUrl, editorState.edited, titleField.text, code.edit.text)
    }

    function openSearch() {
        findOpen = true
        findBar.focusField()
    }

    function closeSearch() {
        findOpen = false
        finder.query = ""
        code.edit.forceActiveFocus()
    }

    // Replaces the whole text as one edit the user can undo.
    function replaceText(text) {
        code.edit.remove(0, code.edit.length)
        code.edit.insert(0, text)
    }

    function openImport() {
        const route = Navigator.showDialog(importDialog)
        route.done.connect((value, hasValue) => {
            // Once the choice's route is gone, so that the next dialog stands on top.
            if (hasValue)
                Qt.callLater(root.importFrom, value)
        })
    }

    function importFrom(kind) {
        if (kind === "file") {
            fileDialog.open()
            return
        }
        Navigator.showDialog(urlDialog).done.connect((url, given) => {
            if (given && root.model)
                root.model.fetch(url)
        })
    }

    // The selection menu, at the selection, with the entries the selection allows.
    function openMenu() {
        selectionMenu.show()
    }

    property bool findOpen: false

    Component.onCompleted: {
        code.edit.text = text
        titleField.text = title
        code.edit.forceActiveFocus()
    }

    Keys.onPressed: event => {
        if (event.matches(StandardKey.Find)) {
            root.openSearch()
            event.accepted = true
        } else if (event.matches(StandardKey.Save)) {
            root.requestSave()
            event.accepted = true
        }
    }

    ScriptEditorState {
        id: editorState

        document: code.edit.textDocument
        startText: root.text
        startTitle: root.title
        title: root.titleField.text
    }
    TextFinder {
        id: finder

        document: code.edit.textDocument
        // Only a move the user asked for selects the match: edits leave the caret alone.
        onCurrentMoved: code.edit.select(currentStart, currentEnd)
    }
    Connections {
        target: root.model

        function onFetched(url, text) {
            root.replaceText(text)
            root.importedUrl = url
        }
    }
    // The back action closes an open find bar before it means leaving. A changed text is
    // what a quit asks about (Save, Discard or Cancel).
    CommonPopScope {
        anchors.fill: parent
        input: editorState.edited ? CommonPopScope.UnsavedChanges : CommonPopScope.NoInput
        onPopRequested: {
            if (root.findOpen)
                root.closeSearch()
            else
                root.requestLeave()
        }
        onSaveRequested: root.requestSave()
    }
    // A session ended by force keeps the unsaved script; it comes back when this script's
    // editor opens again after the same account logged in.
    InputDraft {
        key: "script." + (root.scriptId !== "" ? root.scriptId : "new")
        fields: ({ title: root.titleField.text, text: code.edit.text })
        held: editorState.canSave
        onRestored: fields => {
            root.titleField.text = fields.title
            root.replaceText(fields.text)
        }
    }

    Rectangle {
        anchors.fill: parent
        color: root.colors.surface
    }

    EditorToolbar {
        id: toolbar

        width: parent.width
        titleField.onAccepted: code.edit.forceActiveFocus()
        canSave: editorState.canSave
        canUndo: code.edit.canUndo
        canRedo: code.edit.canRedo
        onBackRequested: root.requestLeave()
        onSaveRequested: root.requestSave()
        onImportRequested: root.openImport()
        onSearchRequested: root.openSearch()
        onUndoRequested: code.edit.undo()
        onRedoRequested: code.edit.redo()
    }
    property alias titleField: toolbar.titleField

    FindPanel {
        id: findBar

        objectName: "findBar"
        anchors.top: toolbar.bottom
        width: parent.width
        height: root.findOpen ? implicitHeight : 0
        visible: root.findOpen
        finder: finder
        mobile: root.mobile
        onCloseRequested: root.closeSearch()
    }

    CodeEditor {
        id: code

        objectName: "codeEditor"
        anchors.top: findBar.bottom
        anchors.topMargin: root.findOpen ? 8 : 0
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        fontFamily: editorState.fontFamily
        onMenuRequested: root.openMenu()
    }
    SelectionMenu {
        id: selectionMenu

        edit: code.edit
        flickable: code.flickable
        editorState: editorState
    }

    Component {
        id: importDialog

        ImportOptionsDialog {}
    }
    Component {
        id: urlDialog

        InputDialog {
            objectName: "importUrlDialog"
            title: "导入"
            labelText: AppLocalizations.url
            validator: ScriptUrlValidator {}
        }
    }
    Component {
        id: messageDialog

        MessageDialog {
            cancelText: ""
        }
    }
    FileDialog {
        id: fileDialog

        fileMode: FileDialog.OpenFile
        currentFolder: editorState.startFolder()
        onAccepted: {
            const read = editorState.readFile(selectedFile)
            if (read.error !== undefined)
                Navigator.showDialog(messageDialog, { message: read.error })
            else
                root.replaceText(read.text)
        }
    }
}
