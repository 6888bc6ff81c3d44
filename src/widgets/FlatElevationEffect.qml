import QtQuick

// Drawn in place of the Material style's elevation effect where Qt Quick draws in software:
// the raised item's layer as it is, without the shadow (which would need a shader). Takes the
// properties the style sets on the effect.
Item {
    id: effect

    property variant source
    property int elevation: 0
    property bool fullWidth: false
    property bool fullHeight: false

    // The layer's own texture cannot be shown without a shader; the raised item is drawn
    // again into a texture of this one's.
    ShaderEffectSource {
        anchors.fill: effect
        sourceItem: effect.source ? effect.source.sourceItem : null
    }
}
