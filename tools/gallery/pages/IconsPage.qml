import QtQuick
import QtQuick.Layouts
import Tavrix.Widgets
import Tavrix.Gallery

// Icons from source texts: inline data, no source, a source that cannot be loaded, and URLs
// of a local server (python3 -m http.server 8765 in a folder with a.png and b.svg) at three
// sizes. Tap the last icon to switch its source; the change cross-fades.
Flickable {
    id: page

    // A 2 x 2 PNG: red, green, blue and white pixels.
    readonly property string inlinePng: "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAIAAAD91JpzAAAAEklEQVR4nGP4z8DAAMIM/4EAAB/uBfsL2WiLAAAAAElFTkSuQmCC"
    property bool switched: false

    contentHeight: column.implicitHeight + 32
    clip: true

    ColumnLayout {
        id: column

        x: 16
        y: 16
        width: parent.width - 32
        spacing: 24

        GallerySection {
            title: "Inline data, no source, not loadable (ftp, a broken data text)"

            CommonTargetIcon { size: 48; src: page.inlinePng }
            CommonTargetIcon { size: 48; src: "" }
            CommonTargetIcon { size: 48; src: "ftp://127.0.0.1/icon.png" }
            CommonTargetIcon { size: 48; src: "data:image/png;base64,!!" }
        }
        GallerySection {
            title: "From a local server at 24, 32 and 48"

            CommonTargetIcon { size: 24; src: "http://127.0.0.1:8765/a.png" }
            CommonTargetIcon { size: 32; src: "http://127.0.0.1:8765/a.png" }
            CommonTargetIcon { size: 48; src: "http://127.0.0.1:8765/a.png" }
            CommonTargetIcon { size: 24; src: "http://127.0.0.1:8765/b.svg" }
            CommonTargetIcon { size: 32; src: "http://127.0.0.1:8765/b.svg" }
            CommonTargetIcon { size: 48; src: "http://127.0.0.1:8765/b.svg" }
            CommonTargetIcon {
                size: 48
                src: page.switched ? "http://127.0.0.1:8765/b.svg" : page.inlinePng

                TapHandler {
                    onTapped: page.switched = !page.switched
                }
            }
        }
    }
}
