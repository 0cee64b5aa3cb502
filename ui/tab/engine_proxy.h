// How every page of the process reaches the network: the desktop's proxy settings, a direct
// connection, or one proxy with a bypass list. The engine's network side reads the setting when
// it is made (with the first page) and hears of a later change only when it next resolves a
// request (see ProxyChoice).
#pragma once

#include <QString>
#include <functional>
#include <string>

class QAuthenticator;

#include "core/frame/proxy_settings.h"

namespace ferulo::ui::engine_proxy {

// Reads the mode of the "Proxy.ini" at `path`, applies it and writes it back (making the file
// when it is missing). Before the first page, so that its first request already goes this way.
frame::ProxyMode ApplyStartMode(const QString& path);

void UseDesktopSettings();
void UseDirect();
// The chosen entry of `file` (else the desktop's proxy) with its bypass list (else the
// desktop's). An empty or unreadable proxy text connects directly. A bypass list naming more than
// the engine leaves out by itself is applied by a relay on 127.0.0.1.
void UseProxy(const app::ProfileFile& file);

// Answers a proxy's login request when it came through the relay, which only the program's own
// pages may use: the relay's own request with its credentials, the upstream proxy's (passed on by
// the relay) by asking the user with `ask(upstreamHost, login)` and handing the login to the
// relay. False when the request came from any other proxy, which the page asks about as usual.
bool AnswerRelayLogin(const QString& proxyHost, QAuthenticator* authenticator,
                      const std::function<void(const QString&, QAuthenticator*)>& ask);

// The desktop's proxy server for web pages (host:port, as its proxy settings give it; empty for
// none) and its bypass list (no_proxy), for what the user left empty.
std::string DesktopProxyServer();
std::string DesktopBypassList();

}  // namespace ferulo::ui::engine_proxy
