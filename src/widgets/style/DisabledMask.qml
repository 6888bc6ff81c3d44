import QtQuick
import Tavrix.Widgets

// Greys out its content while `disabled`: each pixel becomes its luma lifted a little. The
// content stays the same items, so it keeps its state when the mask comes and goes. The
// software renderer has no shaders: there disabled content is faded instead.
Item {
    id: root

    property bool disabled: false
    default property alias content: holder.data

    implicitWidth: holder.implicitWidth
    implicitHeight: holder.implicitHeight

    ContentSlot {
        id: holder

        readonly property bool software: GraphicsInfo.api === GraphicsInfo.Software

        anchors.fill: parent
        opacity: root.disabled && software ? 0.38 : 1
        layer.enabled: root.disabled && !software
        layer.effect: ShaderEffect {
            property vector3d weights: Style.lumaWeights
            property real lift: Style.lumaOffset

            fragmentShader: "qrc:/qt/qml/Tavrix/Widgets/shaders/luma_mask.frag.qsb"
        }
    }
}
