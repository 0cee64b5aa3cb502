#include "core/frame/proxy_route.h"

#include <gtest/gtest.h>

#include <string>

namespace ferulo::frame {
namespace {

TEST(ProxyRoute, ServerTexts) {
    struct Case {
        std::string text;
        bool readable;
        ProxyServer::Kind kind;
        std::string host;
        int port;
    };
    const Case cases[] = {
        {"proxy.example:8080", true, ProxyServer::Kind::Http, "proxy.example", 8080},
        {"  proxy.example:8080 \r\n", true, ProxyServer::Kind::Http, "proxy.example", 8080},
        {"http://proxy.example:3128/", true, ProxyServer::Kind::Http, "proxy.example", 3128},
        {"proxy.example", true, ProxyServer::Kind::Http, "proxy.example", 80},
        {"socks5://relay.example", true, ProxyServer::Kind::Socks5, "relay.example", 1080},
        {"[::1]:8080", true, ProxyServer::Kind::Http, "::1", 8080},
        {"https=secure.example:443;http=plain.example:8080", true, ProxyServer::Kind::Http,
         "plain.example", 8080},
        {"socks=relay.example:1081", true, ProxyServer::Kind::Socks5, "relay.example", 1081},
        {"", false, {}, "", 0},
        {"proxy.example:port", false, {}, "", 0},
        {"proxy.example:70000", false, {}, "", 0},
        {"ftp://proxy.example:21", false, {}, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<ProxyServer> server = ParseProxyServer(c.text);
        ASSERT_EQ(server.has_value(), c.readable);
        if (!server)
            continue;
        EXPECT_EQ(server->kind, c.kind);
        EXPECT_EQ(server->host, c.host);
        EXPECT_EQ(server->port, c.port);
    }
}

TEST(ProxyRoute, BypassLists) {
    struct Case {
        std::string list;
        std::string host;
        int port;
        bool bypassed;
    };
    const Case cases[] = {
        // The desktop's own form (no_proxy) and the Windows form (ProxyOverride) alike.
        {"*.intra.example;10.*", "wiki.intra.example", 80, true},
        {"*.intra.example;10.*", "intra.example", 80, false},
        {"*.intra.example;10.*", "10.1.2.3", 443, true},
        {"*.intra.example;10.*", "110.1.2.3", 443, false},
        {"localhost,.corp.example", "corp.example", 80, true},
        {"localhost,.corp.example", "mail.corp.example", 80, true},
        {"localhost,.corp.example", "notcorp.example", 80, false},
        {"Plain.Example", "plain.example", 80, true},
        {"plain.example", "www.plain.example", 80, false},
        {"<local>", "intranet", 80, true},
        {"<local>", "intranet.example", 80, false},
        {"http://plain.example:8080", "plain.example", 8080, true},
        {"plain.example:8080", "plain.example", 80, false},
        {"a.example  b.example", "b.example", 80, true},
        {"", "plain.example", 80, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list + " / " + c.host);
        EXPECT_EQ(ProxyBypassList(c.list).Bypasses(c.host, c.port), c.bypassed);
    }
}

TEST(ProxyRoute, OnlyListsNamingMoreThanLoopbackNeedTheRelay) {
    EXPECT_FALSE(ProxyBypassList("").NeedsRelay());
    EXPECT_FALSE(ProxyBypassList("localhost,127.0.0.1,::1").NeedsRelay());
    EXPECT_FALSE(ProxyBypassList("<local>;127.*").NeedsRelay());
    EXPECT_TRUE(ProxyBypassList("<local>;*.intra.example").NeedsRelay());
}

TEST(ProxyRoute, APlainRequestGoesDirectWithItsPathOrUpstreamWithoutTheRelaysCredentials) {
    const std::optional<ProxyRequest> request = ParseProxyRequest(
        "GET http://www.example:8080/a/b?c=d HTTP/1.1\r\n"
        "Host: www.example:8080\r\n"
        "Proxy-Connection: keep-alive\r\n"
        "Proxy-Authorization: Basic dTpw\r\n"
        "User-Agent: Ferulo\r\n"
        "\r\n");
    ASSERT_TRUE(request);
    EXPECT_FALSE(request->connect);
    EXPECT_EQ(request->host, "www.example");
    EXPECT_EQ(request->port, 8080);
    // Neither the server nor the upstream proxy sees the relay's credentials.
    EXPECT_EQ(request->authorization, "Basic dTpw");
    EXPECT_EQ(request->directHead,
              "GET /a/b?c=d HTTP/1.1\r\nHost: www.example:8080\r\nUser-Agent: Ferulo\r\n"
              "Connection: close\r\n\r\n");
    EXPECT_EQ(request->upstreamHead,
              "GET http://www.example:8080/a/b?c=d HTTP/1.1\r\nHost: www.example:8080\r\n"
              "User-Agent: Ferulo\r\nConnection: close\r\n\r\n");
}

TEST(ProxyRoute, TheUpstreamsOwnLoginGoesOnInsteadOfTheRelays) {
    const std::optional<ProxyRequest> request = ParseProxyRequest(
        "CONNECT secure.example:443 HTTP/1.1\r\nproxy-authorization:Basic cmVsYXk=\r\n\r\n",
        "Basic dTpw");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->authorization, "Basic cmVsYXk=");
    EXPECT_EQ(request->upstreamHead,
              "CONNECT secure.example:443 HTTP/1.1\r\nProxy-Authorization: Basic dTpw\r\n\r\n");
}

TEST(ProxyRoute, OnlyTheRelaysOwnCredentialsMatch) {
    struct Case {
        std::string given;
        std::string expected;
        bool matches;
    };
    const Case cases[] = {
        {"Basic ZjpzZWNyZXQ=", "Basic ZjpzZWNyZXQ=", true},
        {"basic   ZjpzZWNyZXQ= ", "Basic ZjpzZWNyZXQ=", true},
        {"Basic ZjpzZWNyZXR=", "Basic ZjpzZWNyZXQ=", false},
        {"Basic ZjpzZWNyZXQ", "Basic ZjpzZWNyZXQ=", false},
        {"Basic ZjpzZWNyZXQ=x", "Basic ZjpzZWNyZXQ=", false},
        {"Digest ZjpzZWNyZXQ=", "Basic ZjpzZWNyZXQ=", false},
        {"ZjpzZWNyZXQ=", "Basic ZjpzZWNyZXQ=", false},
        {"", "Basic ZjpzZWNyZXQ=", false},
        // No credentials set up lets nobody in.
        {"", "", false},
        {"Basic ", "Basic ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given + " | " + c.expected);
        EXPECT_EQ(ProxyAuthorizationMatches(c.given, c.expected), c.matches);
    }
}

TEST(ProxyRoute, RequestHeads) {
    struct Case {
        std::string head;
        bool routable;
        bool connect;
        std::string host;
        int port;
    };
    const Case cases[] = {
        {"CONNECT secure.example:443 HTTP/1.1\r\nHost: secure.example:443\r\n\r\n", true, true,
         "secure.example", 443},
        {"CONNECT [2001:db8::1]:443 HTTP/1.1\r\n\r\n", true, true, "2001:db8::1", 443},
        {"GET http://www.example HTTP/1.1\r\n\r\n", true, false, "www.example", 80},
        {"GET http://user@www.example/ HTTP/1.1\r\n\r\n", true, false, "www.example", 80},
        {"CONNECT secure.example HTTP/1.1\r\n\r\n", false, false, "", 0},
        {"GET /relative HTTP/1.1\r\n\r\n", false, false, "", 0},
        {"GET ftp://files.example/ HTTP/1.1\r\n\r\n", false, false, "", 0},
        {"garbage\r\n\r\n", false, false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.head);
        const std::optional<ProxyRequest> request = ParseProxyRequest(c.head);
        ASSERT_EQ(request.has_value(), c.routable);
        if (!request)
            continue;
        EXPECT_EQ(request->connect, c.connect);
        EXPECT_EQ(request->host, c.host);
        EXPECT_EQ(request->port, c.port);
    }
}

}  // namespace
}  // namespace ferulo::frame
