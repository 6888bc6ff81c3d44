import QtQuick
import QtQuick.Controls
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Views.Scripts

// The editor's selection menu: a row of text buttons above the selection (below it when there
// is no room above). It stays with the text: its entries follow the selection, it moves when
// the text scrolls, and taps in the editor do not close it. Once shown, any change that
// leaves the selection empty removes it; so do an entry and the editor losing the focus.
Rectangle {
    id: root

    // The editor's text item and the item whose scrolling moves the text.
    property TextEdit edit: null
    property Flickable flickable: null
    property ScriptEditorState editorState: null
    property ThemeColors colors: Theme.colors
    readonly property bool shown: _shown
    readonly property var entries: !edit || !editorState ? []
        : editorState.menuEntries(edit.selectionStart, edit.selectionEnd, edit.length)

    property bool _shown: false

    function show() {
        _shown = true
    }

    function hide() {
        _shown = false
    }

    function run(entry) {
        if (entry === "copy")
            edit.copy()
        else if (entry === "paste")
            edit.paste()
        else if (entry === "cut")
            edit.cut()
        else if (entry === "selectAll")
            edit.selectAll()
        hide()
    }

    // The selection's two ends in the menu's parent, kept current while the text scrolls.
    readonly property rect _first: _map(edit ? edit.selectionStart : 0)
    readonly property rect _last: _map(edit ? edit.selectionEnd : 0)

    // The text is the flickable's content: its place follows the scroll position.
    function _map(position) {
        if (!edit || !flickable || !parent)
            return Qt.rect(0, 0, 0, 0)
        const at = edit.positionToRectangle(position)
        const origin = parent.mapFromItem(flickable, 0, 0)
        return Qt.rect(origin.x + at.x - flickable.contentX, origin.y + at.y - flickable.contentY,
                       at.width, at.height)
    }

    objectName: "selectionMenu"
    visible: _shown
    z: 10
    width: buttons.implicitWidth + 8
    height: 44
    radius: 8
    color: colors.surfaceContainer
    border.color: colors.outlineVariant
    x: Math.max(0, Math.min(parent ? parent.width - width : 0, _first.x - width / 2))
    y: _first.y - height - 4 >= 0 ? _first.y - height - 4 : _last.y + _last.height + 4
    Accessible.role: Accessible.ToolBar
    Accessible.name: AppLocalizations.more

    Connections {
        target: root.edit
        enabled: root._shown

        function onSelectionStartChanged() { root._checkSelection() }
        function onSelectionEndChanged() { root._checkSelection() }
        function onTextChanged() { root._checkSelection() }
        function onActiveFocusChanged() {
            if (!root.edit.activeFocus)
                root.hide()
        }
    }

    function _checkSelection() {
        if (edit.selectionStart === edit.selectionEnd)
            hide()
    }

    Row {
        id: buttons

        anchors.centerIn: parent

        SelectionMenuEntry {
            entry: "copy"
            label: AppLocalizations.copy
            shown: root.entries.indexOf(entry) >= 0
            onTriggered: root.run(entry)
        }
        SelectionMenuEntry {
            entry: "paste"
            label: AppLocalizations.paste
            shown: root.entries.indexOf(entry) >= 0
            onTriggered: root.run(entry)
        }
        SelectionMenuEntry {
            entry: "cut"
            label: AppLocalizations.cut
            shown: root.entries.indexOf(entry) >= 0
            onTriggered: root.run(entry)
        }
        SelectionMenuEntry {
            entry: "selectAll"
            label: AppLocalizations.selectAll
            shown: root.entries.indexOf(entry) >= 0
            onTriggered: root.run(entry)
        }
    }
}
