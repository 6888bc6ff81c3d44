import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

ApplicationWindow {
    id: root

    property string appName: "Tavrix"

    width: 1000
    height: 700
    minimumWidth: 380
    minimumHeight: 400
    visible: true
    title: appName

    Material.theme: Material.System
    Material.accent: Material.Indigo

    Label {
        anchors.centerIn: parent
        text: root.appName
        font.pixelSize: 28
    }
}
