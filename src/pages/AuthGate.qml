import QtQuick
import QtQuick.Controls
import Tavrix.Widgets
import Tavrix.Views.Ostrel
import Tavrix.Pages

// The root of the screens: a spinner while the stored panel token is checked, then the
// login page or the navigation shell. The shell exists only while the user is logged in.
FocusScope {
    id: root

    Component.onCompleted: AuthGateState.mount()
    Component.onDestruction: AuthGateState.unmount()

    Loader {
        objectName: "gateContent"
        anchors.fill: parent
        focus: true
        sourceComponent: AuthGateState.checking ? checkingView
                                                : AuthGateState.authenticated ? homeView : loginView
    }

    Component {
        id: checkingView

        Rectangle {
            color: Theme.colors.surface

            Spinner {
                objectName: "gateSpinner"
                anchors.centerIn: parent
                running: true
            }
        }
    }
    Component {
        id: loginView

        LoginPage {
            objectName: "loginPage"
            onLoggedIn: AuthGateState.loginSucceeded()
        }
    }
    Component {
        id: homeView

        HomePage {
            objectName: "homePage"
        }
    }
}
