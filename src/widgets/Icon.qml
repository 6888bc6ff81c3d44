import QtQuick
import Tavrix.Widgets

// A Material icon by its name (for example "expand_more"), drawn from the icon font.
Text {
    id: root

    property string name
    property real size: 24

    width: size
    height: size
    text: name
    color: Theme.colors.onSurfaceVariant
    font.family: Theme.iconFontFamily
    font.pixelSize: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
}
