import QtQuick
import QtQuick.Controls
import Tavrix.Widgets
import Tavrix.Views.HotKeys

// The five hotkey actions with their bindings; a click records a new binding.
Item {
    id: root

    property alias model: hotKeys
    property ThemeColors colors: Theme.colors

    objectName: "hotKeyView"

    function openRecorder(action, title) {
        Navigator.showDialog(recorder, { model: hotKeys, action: action, title: title })
    }

    HotKeysModel {
        id: hotKeys

        source: HotKeysSource
    }

    Component {
        id: recorder

        HotKeyRecorder {}
    }

    Flickable {
        objectName: "hotKeyList"
        anchors.fill: parent
        contentHeight: rows.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: CommonScrollBar {}

        Column {
            id: rows

            width: parent.width

            Repeater {
                model: hotKeys
                onItemAdded: (index, item) => {
                    const row = item as HotKeyRow
                    row.clicked.connect(() => root.openRecorder(row.action, row.title))
                }

                HotKeyRow {
                    width: parent ? parent.width : 0
                }
            }
        }
    }
}
