import QtQuick
import Tavrix.Widgets

// One option of the style sheet: a card with an icon and its label, or with its label alone.
Item {
    id: root

    property bool withIcon: false
    property string label
    property string icon
    property bool isSelected: false

    signal clicked()

    implicitWidth: withIcon ? infoCard.implicitWidth : textCard.implicitWidth
    implicitHeight: withIcon ? infoCard.implicitHeight : textCard.implicitHeight

    SettingInfoCard {
        id: infoCard

        anchors.fill: parent
        visible: root.withIcon
        isSelected: root.isSelected
        info: Info {
            label: root.label
            icon: root.icon
        }
        onClicked: root.clicked()
    }
    SettingTextCard {
        id: textCard

        anchors.fill: parent
        visible: !root.withIcon
        isSelected: root.isSelected
        text: root.label
        onClicked: root.clicked()
    }
}
