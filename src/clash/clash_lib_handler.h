#pragma once

#include "clash/clash_ffi.h"
#include "clash/clash_native_api.h"
#include "clash/native_message_port.h"
#include "models/android_vpn_options.h"
#include "models/core_state.h"
#include "models/init_params.h"
#include "models/setup_params.h"

#include <QLibrary>
#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>

// The core as a native library loaded into the application's own process (the mobile
// build's path; the desktop application never makes one). Actions go to the library as
// their envelope texts; each call gets its own port, and the first text the library posts to
// it is the reply.
class ClashLibHandler : public QObject {
    Q_OBJECT
public:
    static constexpr const char *kDefaultLibrary = "libclash.so";

    // Loads the library and hands it the posting bridge. Throws std::invalid_argument (after
    // logging) when the library cannot be loaded.
    explicit ClashLibHandler(const QString &libraryName = QString::fromLatin1(kDefaultLibrary),
                             QObject *parent = nullptr);
    ~ClashLibHandler() override;

    // The library's reply to one action envelope (its JSON text).
    QCoro::Task<QString> invokeAction(QString action);
    // Initialises and configures the core in one call; the reply is empty on success.
    QCoro::Task<QString> quickStart(InitParams initParams, SetupParams setupParams,
                                    CoreState state);
    QCoro::Task<bool> startListener();
    // The port on which the library posts its pushed messages.
    void attachMessagePort(qint64 port);
    // A port for attachMessagePort; texts posted to it arrive as its `received` signal.
    std::unique_ptr<NativeMessagePort> openPort();
    // The VPN options the library reports (its string is freed here). Throws when the text
    // is not a JSON object or does not read.
    AndroidVpnOptions getAndroidVpnOptions();
    void updateDns(const QString &dns);

    // How long a call waits for its reply before it fails.
    void setReplyLimit(std::chrono::milliseconds limit) { m_replyLimit = limit; }

private:
    QCoro::Task<QString> awaitReply(std::unique_ptr<NativeMessagePort> port);

    QLibrary m_lib;
    ClashFFI m_clashFFI;
    NativePortRegistry m_ports;
    ClashNativeApi m_api{};
    std::chrono::milliseconds m_replyLimit{std::chrono::seconds(120)};
};
