import QtQuick
import Tavrix.Widgets

// A Material icon by its name (for example "expand_more"), drawn from the icon font. Its colour
// and size come from the nearest `IconTheme` above it unless it sets its own.
Text {
    id: root

    property string name
    property real size: IconTheme.size

    width: size
    height: size
    text: name
    color: IconTheme.hasColor ? IconTheme.color : Theme.colors.onSurfaceVariant
    font.family: Theme.iconFontFamily
    font.pixelSize: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
}
