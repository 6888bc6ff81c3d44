import QtQuick
import Qt5Compat.GraphicalEffects

// The page below a dialog or a side sheet, blurred. Made only where Qt Quick draws with
// shaders: the graphical effects set up OpenGL on their first use, which the software
// renderer would pay for with the whole software OpenGL stack in memory. RouteFrame loads it
// by address, so that the graphical effects (and the shader compiler they bring along, several
// megabytes once loaded) are not loaded at all where it is never made; it sits in a folder of
// its own for the linter's settings there.
Item {
    id: root

    property Item backdrop: null

    GaussianBlur {
        anchors.fill: parent
        radius: 10
        samples: 21
        deviation: 5
        source: ShaderEffectSource {
            sourceItem: root.backdrop
            live: true
        }
    }
}
