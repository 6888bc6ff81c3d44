import QtQuick
import Tavrix.Widgets
import Tavrix.L10n

// Asks before every stored profile and setting is deleted: Clear Data closes with true, Cancel
// (which has the focus) with false.
MessageDialog {
    objectName: "clearDataDialog"
    title: AppLocalizations.clearData
    message: AppLocalizations.clearDataTip
    confirmText: AppLocalizations.clearData
}
