import QtQuick
import Tavrix.Widgets

// A square icon of `size` drawn from a source text: inline Base64 image data, or the URL of
// an SVG or raster image, loaded through the process's icon loader. Shows a neutral glyph
// until the icon is ready or when it cannot be shown; changes cross-fade. An image is cut to
// the square with corners rounded by `cornerRadius`.
Item {
    id: root

    property string src
    property real size: IconTheme.size
    property real cornerRadius: 0

    implicitWidth: size
    implicitHeight: size

    TargetIconItem {
        objectName: "targetIcon"
        anchors.centerIn: parent
        width: root.size
        height: root.size
        iconSize: root.size
        cornerRadius: root.cornerRadius
        src: root.src
        loader: TargetIconLoader
        color: IconTheme.hasColor ? IconTheme.color : Theme.colors.onSurfaceVariant
    }
}
