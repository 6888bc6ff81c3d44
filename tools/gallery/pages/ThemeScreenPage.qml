import QtQuick
import Tavrix.Widgets
import Tavrix.Views.ThemeSettings

// The theme page; changes restyle the gallery. The demo opens the palette dialog.
ThemeView {
    id: page

    function demo() {
        Navigator.showDialog(palette, { model: page.model })
    }

    Component {
        id: palette

        PaletteDialog {}
    }
}
