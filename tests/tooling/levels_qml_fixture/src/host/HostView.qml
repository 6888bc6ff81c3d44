import QtQuick
import Fixture.Views.Host
import Fixture.Views.Left

LeftView {}
