# The application's heart: global state, controller and start-up.
tavrix_library(tavrix_control
  SOURCES
    application.h application.cpp
  DEPS
    Qt6::Core Qt6::Gui Qt6::Qml Qt6::Quick Qt6::QuickControls2 Qt6::Widgets
  PRIVATE_DEPS
    tavrix_common nlohmann_json::nlohmann_json tavrix_assets)
