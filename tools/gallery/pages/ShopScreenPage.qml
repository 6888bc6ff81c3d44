import QtQuick
import Tavrix.Views.Ostrel

// The shop page of the navigation over canned plans.
ShopHostView {
}
