import QtQuick

// Drawn in place of the Material style's elevation effect where Qt Quick draws in software:
// the raised item as it is, over a hairline of shadow below its edge (a blurred shadow would
// need a shader) that keeps a light item readable on a light surface. Takes the properties
// the style sets on the effect.
Item {
    id: effect

    property variant source
    property int elevation: 0
    property bool fullWidth: false
    property bool fullHeight: false

    // Any item; a rounded rectangle has a radius, which the shadow follows.
    readonly property var sourceItem: source ? source.sourceItem : null
    readonly property real sourceRadius: sourceItem && sourceItem.radius !== undefined
                                         ? sourceItem.radius : 0

    Rectangle {
        visible: effect.elevation > 0
        x: -0.5
        y: 0.5
        width: effect.width + 1
        height: effect.height + 1
        radius: effect.sourceRadius > 0 ? effect.sourceRadius + 0.5 : 0
        color: Qt.rgba(0, 0, 0, 0.18)
    }
    // The layer's own texture cannot be shown without a shader: the raised item is drawn again
    // into a texture of this one's.
    ShaderEffectSource {
        anchors.fill: effect
        sourceItem: effect.sourceItem
    }
}
