import QtQuick
import Tavrix.Widgets

// A layer effect that cuts the layered item to its rounded-rectangle shape, anti-aliased:
// `layer.enabled: true; layer.effect: RoundedMask { radius: 12 }`.
ShaderEffect {
    property real radius: 0
    property size itemSize: Qt.size(width, height)

    fragmentShader: "qrc:/qt/qml/Tavrix/Widgets/shaders/rounded_mask.frag.qsb"
}
