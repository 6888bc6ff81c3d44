import QtQuick
import Tavrix.Widgets

// Greys out its content while `disabled`: each pixel becomes its luma lifted a little. The
// content stays the same items, so it keeps its state when the mask comes and goes.
Item {
    id: root

    property bool disabled: false
    default property alias content: holder.data

    implicitWidth: holder.children.length > 0 ? holder.children[0].implicitWidth : 0
    implicitHeight: holder.children.length > 0 ? holder.children[0].implicitHeight : 0

    Item {
        id: holder

        anchors.fill: parent
        onChildrenChanged: {
            for (let i = 0; i < children.length; ++i)
                children[i].anchors.fill = holder
        }
        layer.enabled: root.disabled
        layer.effect: ShaderEffect {
            property vector3d weights: Style.lumaWeights
            property real lift: Style.lumaOffset

            fragmentShader: "qrc:/qt/qml/Tavrix/Widgets/shaders/luma_mask.frag.qsb"
        }
    }
}
