import QtQuick
import Tavrix.Widgets
import Tavrix.L10n

// Asks before every stored profile and setting is deleted: Confirm closes with true, Cancel
// with false.
MessageDialog {
    objectName: "clearDataDialog"
    title: AppLocalizations.clearData
    message: AppLocalizations.clearDataTip
}
