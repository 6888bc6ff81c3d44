import QtQuick
import Tavrix.Views.Ostrel

// The account page of the navigation: the panel's account page in the application's scaffold.
OstrelPanelHostView {}
