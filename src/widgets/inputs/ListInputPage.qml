import QtQuick
import Tavrix.Widgets
import Tavrix.L10n

// Edits a list of texts: one card per entry, a tap edits it, its delete button removes it at
// once, a long press drags it to a new place, the add button adds one. The page never changes
// `items`: after each change it hands the whole new list to `changed`, and the owner sets
// `items` to what it keeps.
Item {
    id: root

    // Title of the add and edit dialog.
    property string title
    property alias items: rows.items
    property Route _route: null
    property var _editing: undefined

    signal changed(var items)

    function _addOrEdit(item) {
        if (_route)
            return
        _editing = item
        check.editing = item
        _route = Navigator.showDialog(addDialog, {
            title: root.title,
            valueLabel: AppLocalizations.value,
            value: item === undefined ? "" : item,
            valueValidator: check
        })
    }

    ListInputModel {
        id: rows

        onChanged: items => root.changed(items)
    }
    // The entered text must not be in the list already, unless it is the edited entry's.
    UniqueValidator {
        id: check

        model: rows
        errorText: AppLocalizations.existsTip(AppLocalizations.value)
    }
    Connections {
        target: root._route

        function onDone(value, hasValue) {
            const editing = root._editing
            root._route = null
            if (!hasValue)
                return
            if (editing === undefined)
                rows.add(value)
            else
                rows.edit(editing, value)
        }
    }
    Component {
        id: addDialog

        AddDialog {}
    }

    InputEditorBody {
        anchors.fill: parent
        rows: rows
        onAddRequested: root._addOrEdit(undefined)
        onEditRequested: key => root._addOrEdit(key)
        onDeleteRequested: key => rows.remove(key)
    }
}
