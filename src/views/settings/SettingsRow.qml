import QtQuick
import Tavrix.Widgets

// A settings row with its Material icon in front.
ListItem {
    id: root

    property string iconName
    // Marks the rows that a SettingsGrid lays out.
    readonly property bool settingsRow: true

    leading: iconName !== "" ? leadingIcon : null

    Component {
        id: leadingIcon

        Icon {}
    }
    Binding {
        target: root.leadingItem
        property: "name"
        value: root.iconName
        when: root.leadingItem !== null
    }
}
