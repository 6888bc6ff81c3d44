import QtQuick
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Views.HotKeys

// The hotkeys page over two canned bindings; the demo opens the recorder of the first action.
HotKeyView {
    id: page

    function demo() {
        page.openRecorder(0, AppLocalizations.keyMessage("action_start"))
    }
}
