import QtQuick
import Tavrix.Enums
import Tavrix.Widgets
import Tavrix.L10n

// A square, selectable card previewing the scheme generated from `primaryColor`: a disc of
// its primary, secondary and tertiary colours. Without a colour it previews the default seed
// and shows a colour-picker mark in its corner.
Item {
    id: root

    property color primaryColor
    property bool isSelected: false
    // What a reader calls it: the default scheme without a colour, else a theme colour (a row
    // of them names each apart, as the theme page's numbered swatches do).
    property string label: primaryColor.valid ? AppLocalizations.themeColor
                                               : AppLocalizations.defaultText

    signal pressed()

    implicitWidth: 88
    implicitHeight: width

    PrimaryColorBox {
        id: box

        anchors.fill: parent
        primaryColor: root.primaryColor

        Item {
            CommonCard {
                objectName: "schemeCard"
                anchors.fill: parent
                type: CommonCardType.Plain
                radius: 12
                colors: box.colors
                choice: true
                isSelected: root.isSelected
                interactive: true
                Accessible.name: root.label
                onClicked: root.pressed()
                selectOverlay: Component {
                    Item {
                        SelectIcon {
                            anchors.centerIn: parent
                        }
                    }
                }

                Item {
                    SchemeDisc {
                        objectName: "schemeDisc"
                        anchors.centerIn: parent
                        width: 72
                        height: 72
                        primary: box.colors.primary
                        secondary: box.colors.secondary
                        tertiary: box.colors.tertiary
                    }
                }
            }
            Icon {
                objectName: "pickerMark"
                visible: !root.primaryColor.valid
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.rightMargin: 4
                anchors.bottomMargin: 4
                name: "colorize"
                size: 20
                color: box.colors.primary
            }
        }
    }
}
