#pragma once

#include "clash/clash_core.h"
#include "common/profiles/profile_operations.h"

// Has the running core check a downloaded configuration before the profile stores it.
class CoreConfigValidator : public ConfigValidator {
public:
    explicit CoreConfigValidator(ClashCore &core)
        : m_core(core)
    {
    }

    QCoro::Task<QString> validate(QByteArray configText) override
    {
        // The profile was checked to be UTF-8 before it comes here.
        auto pending = m_core.validateConfigUtf8(std::move(configText));
        QString answer = co_await std::move(pending);
        co_return answer;
    }

private:
    ClashCore &m_core;
};
