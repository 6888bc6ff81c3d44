import QtQuick
import Tavrix.Widgets
import Tavrix.Pages

// The root of the screens: a spinner while the stored panel token is checked, then the
// login page or the navigation shell. The shell exists only while the user is logged in.
// Both screens load by address, so the first frame needs only the spinner: the application
// holds them until it is drawn (AuthGateState.screensHeld). The first screen is made in the
// background behind the spinner; the other one's component loads meanwhile, so that a login
// or a logout switches at once.
FocusScope {
    id: root

    readonly property url _loginUrl: Navigator.pageUrl("LoginPage")
    readonly property url _homeUrl: Qt.resolvedUrl("HomePage.qml")
    property bool _shownOnce: false

    Component.onCompleted: AuthGateState.mount()
    Component.onDestruction: AuthGateState.unmount()

    Connections {
        target: AuthGateState

        function onScreensWanted() {
            PageComponents.preload(root._loginUrl)
            PageComponents.preload(root._homeUrl)
        }
    }

    Loader {
        id: content

        objectName: "gateContent"
        anchors.fill: parent
        focus: true
        asynchronous: !root._shownOnce
        source: AuthGateState.checking || AuthGateState.screensHeld ? ""
                                       : AuthGateState.authenticated ? root._homeUrl
                                                                     : root._loginUrl
        onLoaded: {
            item.objectName = source === root._homeUrl ? "homePage" : "loginPage"
            root._shownOnce = true
        }
    }
    // The login page's.
    Connections {
        target: content.item
        ignoreUnknownSignals: true

        function onLoggedIn(account) {
            AuthGateState.loginSucceeded(account)
        }

        function onStoredLoginAvailable(typed) {
            AuthGateState.storedLoginAvailable(typed)
        }
    }

    // Also while a screen still loads.
    Rectangle {
        anchors.fill: parent
        visible: content.status !== Loader.Ready
        color: Theme.colors.surface

        Spinner {
            objectName: "gateSpinner"
            anchors.centerIn: parent
            running: parent.visible
        }
    }
}
