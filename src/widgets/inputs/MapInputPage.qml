import QtQuick
import Tavrix.Widgets
import Tavrix.L10n

// Edits a map from text to text, given in its order as [key, value] pairs: one card per entry
// with its key over its value, a tap edits it (an edited entry keeps its place, also under a
// new key), its delete button removes it at once, a long press drags it to a new place, the
// add button adds one. The page never changes `entries`: after each change it hands the whole
// new map to `changed`, and the owner sets `entries` to what it keeps.
Item {
    id: root

    // Title of the add and edit dialog.
    property string title
    property alias entries: rows.entries
    // Labels of the dialog's fields; empty means "Key" and "Value".
    property string keyLabel
    property string valueLabel
    // The leading part of each card; it must declare `key` and `value` properties, which
    // show the card's entry.
    property Component leadingDelegate: null
    property Route _route: null
    property var _editing: undefined

    signal changed(var entries)

    function _addOrEdit(key, value) {
        if (_route)
            return
        _editing = key
        check.editing = key
        _route = Navigator.showDialog(addDialog, {
            title: root.title,
            hasKey: true,
            keyLabel: root.keyLabel !== "" ? root.keyLabel : AppLocalizations.key,
            keyValue: key === undefined ? "" : key,
            keyValidator: check,
            valueLabel: root.valueLabel !== "" ? root.valueLabel : AppLocalizations.value,
            value: value === undefined ? "" : value
        })
    }

    MapInputModel {
        id: rows

        onChanged: entries => root.changed(entries)
    }
    // The entered key must not be another entry's; the message names the key whatever its
    // field is called.
    UniqueValidator {
        id: check

        model: rows
        errorText: AppLocalizations.existsTip(AppLocalizations.key)
    }
    Connections {
        target: root._route

        function onDone(value, hasValue) {
            const editing = root._editing
            root._route = null
            if (!hasValue)
                return
            if (editing === undefined)
                rows.add(value[0], value[1])
            else
                rows.edit(editing, value[0], value[1])
        }
    }
    Component {
        id: addDialog

        AddDialog {}
    }

    InputEditorBody {
        anchors.fill: parent
        rows: rows
        showValues: true
        leadingDelegate: root.leadingDelegate
        growOnDrag: true
        onAddRequested: root._addOrEdit(undefined, undefined)
        onEditRequested: (key, value) => root._addOrEdit(key, value)
        onDeleteRequested: (key, value) => rows.remove(key, value)
    }
}
