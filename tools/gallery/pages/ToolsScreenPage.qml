import QtQuick
import Tavrix.Widgets
import Tavrix.Views.Settings

// The tools page over settings of its own; the demo opens the language choice.
ToolsView {
    id: page

    function demo() {
        Navigator.showDialog(languages, {
            title: "Language",
            options: page.model.localeOptions,
            optionTexts: page.model.localeTexts,
            value: page.model.localeValue
        })
    }

    Component {
        id: languages

        OptionsDialog {}
    }
}
