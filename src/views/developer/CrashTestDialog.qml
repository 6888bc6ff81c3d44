import QtQuick
import Tavrix.Widgets
import Tavrix.L10n

// Asks before the deliberate crash: Confirm closes with true, Cancel with false.
MessageDialog {
    objectName: "crashTestDialog"
    title: AppLocalizations.crashTest
    message: "This will trigger a crash to test Sentry integration. Continue?"
}
