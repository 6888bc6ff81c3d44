/*
 * Builds the four page sources over one shared context and registers each as its class's process
 * instance, then withdraws the registrations when destroyed.
 */
#include "app/tool_screens.h"

#include "screen_context/screen_context.h"
#include "views/developer/developer_source.h"
#include "views/hotkeys/hot_keys_source.h"
#include "views/scripts/scripts_source.h"
#include "views/theme_settings/theme_source.h"

ToolScreens::ToolScreens(ScreenContext &context)
    : m_scripts(std::make_unique<ScriptsSource>(context))
    , m_hotKeys(std::make_unique<HotKeysSource>(context))
    , m_theme(std::make_unique<ThemeSource>(context))
    , m_developer(std::make_unique<DeveloperSource>(context))
{
    ScriptsSource::setProcessInstance(m_scripts.get());
    HotKeysSource::setProcessInstance(m_hotKeys.get());
    ThemeSource::setProcessInstance(m_theme.get());
    DeveloperSource::setProcessInstance(m_developer.get());
}

ToolScreens::~ToolScreens()
{
    // This body runs before the members are destroyed, so no registration is left pointing at a
    // deleted source.
    DeveloperSource::setProcessInstance(nullptr);
    ThemeSource::setProcessInstance(nullptr);
    HotKeysSource::setProcessInstance(nullptr);
    ScriptsSource::setProcessInstance(nullptr);
}
