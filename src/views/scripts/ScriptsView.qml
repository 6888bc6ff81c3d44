import QtQuick
import QtQuick.Controls
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Views.Scripts

// The user's scripts: one card per script with the current-script radio and a menu to edit,
// sync (scripts downloaded from a URL) and delete; the add button opens the editor on a new
// script.
CommonScaffold {
    id: root

    property alias model: scripts
    // The open editor's route, while there is one.
    property Route _editorRoute: null

    objectName: "scriptsView"
    title: AppLocalizations.script

    function openEditor(scriptId) {
        const props = scripts.editorProperties(scriptId)
        props.model = scripts
        _editorRoute = Navigator.showExtend(editorPage, props, 0, false, true)
        const route = _editorRoute
        route.done.connect(() => {
            if (root._editorRoute === route)
                root._editorRoute = null
        })
    }

    function closeEditor() {
        if (_editorRoute)
            Navigator.close(_editorRoute, true)
    }

    function askDelete(label) {
        const route = Navigator.showDialog(messageDialog, {
            message: AppLocalizations.deleteTip(AppLocalizations.script),
            confirmText: AppLocalizations.deleteText
        })
        route.done.connect((value, hasValue) => {
            if (hasValue && value === true)
                scripts.remove(label)
        })
    }

    // Saves the editor's script; a missing name is asked for first.
    function save(scriptId, title, text, url) {
        if (title === "") {
            const route = Navigator.showDialog(nameDialog, { scriptId: scriptId, model: scripts })
            route.done.connect((value, hasValue) => {
                if (hasValue && value !== "")
                    Qt.callLater(root.save, scriptId, value, text, url)
            })
            return
        }
        const result = scripts.save(scriptId, title, text, url)
        if (result === ScriptsModel.NameExists)
            Navigator.showDialog(messageDialog, { message: AppLocalizations.existsTip(AppLocalizations.name) })
        else if (result === ScriptsModel.Saved)
            root.closeEditor()
    }

    // Leaving with a changed text asks whether to save it first: Save saves and closes, Discard
    // closes without saving. Cancel, Enter and the question dismissed (Escape, a tap beside it)
    // leave the editor open with its text.
    function leave(scriptId, scriptUrl, edited, title, text) {
        if (!edited) {
            root.closeEditor()
            return
        }
        const route = Navigator.showDialog(messageDialog, {
            objectName: "saveQuestion",
            message: AppLocalizations.saveChanges,
            confirmText: AppLocalizations.save,
            discardText: AppLocalizations.discard
        })
        route.done.connect((value, hasValue) => {
            if (!hasValue)
                return
            if (value === true)
                Qt.callLater(root.save, scriptId, title, text, scriptUrl)
            else if (value === "discard")
                Qt.callLater(root.closeEditor)
        })
    }

    ScriptsModel {
        id: scripts

        source: ScriptsSource
        onSaveRequested: (scriptId, title, text, url) => root.save(scriptId, title, text, url)
        onLeaveRequested: (scriptId, scriptUrl, edited, title, text) =>
                          root.leave(scriptId, scriptUrl, edited, title, text)
    }

    Component {
        id: editorPage

        EditorPage {}
    }
    Component {
        id: messageDialog

        MessageDialog {}
    }
    Component {
        id: nameDialog

        InputDialog {
            id: nameInput

            property string scriptId
            property ScriptsModel model: null

            objectName: "scriptNameDialog"
            title: AppLocalizations.save
            hintText: AppLocalizations.pleaseEnterScriptName
            validator: ScriptNameValidator {
                model: nameInput.model
                scriptId: nameInput.scriptId
            }
        }
    }

    NullStatus {
        objectName: "emptyText"
        anchors.centerIn: parent
        visible: scripts.count === 0
        label: AppLocalizations.nullTip(AppLocalizations.script)
    }

    ListView {
        objectName: "scriptList"
        anchors.fill: parent
        visible: scripts.count > 0
        clip: true
        topMargin: 8
        bottomMargin: 80
        boundsBehavior: Flickable.StopAtBounds
        model: scripts
        ScrollBar.vertical: CommonScrollBar {}

        delegate: ScriptCard {
            width: ListView.view.width
            onChosen: scriptId => scripts.choose(scriptId)
            onEditRequested: scriptId => root.openEditor(scriptId)
            onSyncRequested: scriptId => scripts.sync(scriptId)
            onDeleteRequested: label => root.askDelete(label)
        }
    }

    AddFloatingButton {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        onClicked: root.openEditor("")
    }
}
