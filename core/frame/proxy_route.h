// Where a request goes in proxy mode: the proxy server an entry names, the hosts the bypass list
// sends straight to the server, and the request head as the relay reads and rewrites it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ferulo::frame {

struct ProxyServer {
    enum class Kind { Http, Socks5 };
    Kind kind = Kind::Http;
    std::string host;
    int port = 0;
};

// "host:port", optionally with "http://" or "socks5://" in front and "/" behind, or a per-scheme
// list ("http=host:port;https=host:port", the http entry wins, else the first). Without a port an
// HTTP proxy listens on 80, a SOCKS one on 1080. Nothing for empty or unreadable text.
std::optional<ProxyServer> ParseProxyServer(std::string_view text);

// A bypass list as the desktops write it: entries separated by ";", "," or blanks; "*" matches any
// run of characters; "<local>" means a host name without a dot; ".example.com" the domain and
// every name under it; "host:port" only that port; a "scheme://" in front is ignored. Names
// compare without regard to case.
class ProxyBypassList {
public:
    ProxyBypassList() = default;
    explicit ProxyBypassList(std::string_view text);

    bool Bypasses(std::string_view host, int port) const;
    // Whether some entry names more than the engine already leaves out of every proxy (host names
    // without a dot and the loopback addresses), so that the list has to be applied by the relay.
    bool NeedsRelay() const;
    bool empty() const { return rules_.empty(); }

private:
    struct Rule {
        std::string pattern;  // lower case, without scheme and port
        int port = 0;         // 0: any
        bool local = false;   // "<local>"
        bool suffix = false;  // ".example.com"
    };
    std::vector<Rule> rules_;
};

// The head of one request a client sent to the proxy, up to and including its blank line.
struct ProxyRequest {
    bool connect = false;  // CONNECT host:port: a tunnel
    std::string host;      // without brackets for IPv6
    int port = 0;
    // The head to send when the request goes straight to the server: the path alone on the
    // request line, "Connection: close" and no proxy headers. Empty for CONNECT.
    std::string directHead;
    // The head to send on to the upstream proxy: as it came, with "Connection: close", so that
    // one client connection carries one request and each request is routed on its own. The
    // client's Proxy-Authorization is the relay's own and never goes on.
    std::string upstreamHead;
    // The client's Proxy-Authorization value, empty when it sent none.
    std::string authorization;
};

// Nothing when the head is not a proxy request this relay can route (no absolute http URL, no
// CONNECT target). A non-empty `upstreamAuthorization` goes into the upstream head as its
// Proxy-Authorization.
std::optional<ProxyRequest> ParseProxyRequest(std::string_view head,
                                              std::string_view upstreamAuthorization = {});

// Whether a Proxy-Authorization value carries the `expected` Basic credentials ("Basic <token>").
// The scheme compares without regard to case; the token takes the same time wherever it differs.
bool ProxyAuthorizationMatches(std::string_view given, std::string_view expected);

}  // namespace ferulo::frame
