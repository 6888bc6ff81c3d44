#pragma once

#include <memory>

class DeveloperSource;
class HotKeysSource;
class ScreenContext;
class ScriptsSource;
class ThemeSource;

// The scripts, theme, hotkeys and developer pages' sources over the screen context, made the
// QML singletons for as long as this lives. Create it before the root QML loads and end it
// after the engine.
class ToolScreens {
public:
    // The context must outlive this.
    explicit ToolScreens(ScreenContext &context);
    ~ToolScreens();
    ToolScreens(const ToolScreens &) = delete;
    ToolScreens &operator=(const ToolScreens &) = delete;

    ScriptsSource &scripts() const { return *m_scripts; }
    HotKeysSource &hotKeys() const { return *m_hotKeys; }
    ThemeSource &theme() const { return *m_theme; }
    DeveloperSource &developer() const { return *m_developer; }

private:
    std::unique_ptr<ScriptsSource> m_scripts;
    std::unique_ptr<HotKeysSource> m_hotKeys;
    std::unique_ptr<ThemeSource> m_theme;
    std::unique_ptr<DeveloperSource> m_developer;
};
