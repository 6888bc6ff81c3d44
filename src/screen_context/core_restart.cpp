/*
 * Runs a core restart as a detached task and decides whether a TUN change goes out at once or
 * waits for the user to accept a restart.
 */
#include "screen_context/core_restart.h"

#include "common/async/detached_task.h"
#include "l10n/app_localizations.h"
#include "screen_context/app_commands.h"
#include "screen_context/screen_context.h"
#include "state/state.h"

#include <QPointer>

namespace {

QCoro::Task<> restart(QPointer<ScreenContext> context)
{
    const bool done = co_await context->commands().restartCore();
    // The context may be destroyed during the await; the QPointer then reads null and the notice
    // is dropped.
    if (done && context)
        context->state().showNotifier(AppLocalizations::instance().success());
}

} // namespace

CoreRestart::CoreRestart(ScreenContext &context)
    : m_context(context)
{
}

void CoreRestart::restartCore() const
{
    startDetached(restart(&m_context), QStringLiteral("[Restart]"));
}

void CoreRestart::applyTunOption() const
{
    if (!m_context.state().isStart()) {
        startDetached(m_context.commands().updateClashConfig(), QStringLiteral("[ClashConfig]"));
        return;
    }
    const AppLocalizations &texts = AppLocalizations::instance();
    // The action may fire after this object is gone, so it captures a guarded context pointer and
    // builds a fresh CoreRestart.
    m_context.state().showNotifier(texts.restartTip(), texts.restart(),
                                   [context = QPointer<ScreenContext>(&m_context)] {
                                       if (context)
                                           CoreRestart(*context).restartCore();
                                   });
}
