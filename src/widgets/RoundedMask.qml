import QtQuick
import Tavrix.Widgets

// Draws `source` (a texture provider: a layered item or a ShaderEffectSource) cut to a
// rectangle with rounded corners, anti-aliased; also usable as `layer.effect`.
ShaderEffect {
    property variant source
    property real radius: 0
    property size itemSize: Qt.size(width, height)

    fragmentShader: "qrc:/qt/qml/Tavrix/Widgets/shaders/rounded_mask.frag.qsb"
}
