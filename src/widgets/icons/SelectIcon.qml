import QtQuick
import Tavrix.Widgets

// The round check badge that marks a selected item.
Rectangle {
    id: root

    property ThemeColors colors: Theme.colors

    implicitWidth: check.size + 8
    implicitHeight: check.size + 8
    radius: width / 2
    color: colors.inversePrimary

    Icon {
        id: check

        anchors.centerIn: parent
        name: "check"
        size: 16
        color: root.colors.primary
    }
}
