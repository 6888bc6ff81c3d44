import QtQuick
import QtQuick.Controls

// One entry of the selection menu: a flat text button that leaves the focus in the editor, so
// that the selection it acts on stays.
Button {
    id: root

    property string entry
    property string label
    property bool shown: true

    signal triggered()

    objectName: "menuEntry_" + entry
    visible: shown
    flat: true
    focusPolicy: Qt.NoFocus
    text: label
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: root.triggered()
    onClicked: root.triggered()
}
