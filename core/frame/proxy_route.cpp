/*
 * Works out which proxy a setting names, which hosts go round it, and what head to send on either
 * way. ParseProxyServer reads the proxy entry, ProxyBypassList turns its text into rules once and
 * then tests hosts against them, and ParseProxyRequest splits a client's head into a target and
 * rewritten heads. The parts share no state but agree on one form: an IPv6 host is held without
 * brackets, so the host from a parsed request can be passed to Bypasses as it is. Text that cannot
 * be read gives an empty optional.
 */
#include "core/frame/proxy_route.h"

#include <algorithm>
#include <charconv>

#include "core/text/text_utils.h"

namespace ferulo::frame {

namespace {

// The whole text has to be a number from 1 to 65535. from_chars stops at the first odd character,
// so "80a" is caught by the end check, while empty text and overflow are reported as errors.
std::optional<int> ReadPort(std::string_view text) {
    int port = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    if (error != std::errc() || end != text.data() + text.size() || port < 1 || port > 65535)
        return std::nullopt;
    return port;
}

// "host", "host:port", "[v6]" or "[v6]:port"; the port is 0 when absent.
std::optional<std::pair<std::string, int>> SplitHostPort(std::string_view text) {
    // Brackets are examined first because the colons inside an IPv6 address would otherwise pass
    // for the port's. "[::1]:8080" gives host "::1" and port 8080; text other than a port after
    // "]" is refused.
    std::string_view host = text;
    std::string_view port;
    if (text.starts_with('[')) {
        const std::size_t close = text.find(']');
        if (close == std::string_view::npos)
            return std::nullopt;
        host = text.substr(1, close - 1);
        const std::string_view rest = text.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':')
                return std::nullopt;
            port = rest.substr(1);
        }
    } else if (const std::size_t colon = text.rfind(':'); colon != std::string_view::npos) {
        host = text.substr(0, colon);
        port = text.substr(colon + 1);
    }
    // "host:" passes with port 0, just like "host", while ":80" fails here for want of a host.
    if (host.empty())
        return std::nullopt;
    int number = 0;
    if (!port.empty()) {
        const std::optional<int> read = ReadPort(port);
        if (!read)
            return std::nullopt;
        number = *read;
    }
    return std::make_pair(std::string(host), number);
}

// The scheme is written just when "://" is found, in lower case. Callers start with an empty
// string, so it still being empty means that the text had no scheme.
std::string_view WithoutScheme(std::string_view text, std::string* scheme = nullptr) {
    const std::size_t at = text.find("://");
    if (at == std::string_view::npos)
        return text;
    if (scheme)
        *scheme = text::AsciiLower(text.substr(0, at));
    return text.substr(at + 3);
}

// "*" matches any run of characters, everything else itself.
bool GlobMatches(std::string_view pattern, std::string_view text) {
    // Remembers the latest "*" and where its run ends, and on a mismatch lets that run grow by one
    // character. With "*b" and "abb", the run is first empty, then "a", then "ab", after which the
    // final "b" matches. Going back to the latest star is enough, since the parts before it have
    // already matched as early as possible. Case is not folded here; Bypasses passes both sides in
    // lower case.
    std::size_t p = 0, t = 0, star = std::string_view::npos, resume = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = t;
        } else if (p < pattern.size() && pattern[p] == text[t]) {
            ++p;
            ++t;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    // Stars left over at the end of the pattern match an empty run.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

// The lines are views into the head, which has to outlive them. A line may end in "\r\n" or "\n"
// alone, and the blank line that closes a head comes out as an empty entry.
std::vector<std::string_view> SplitLines(std::string_view head) {
    std::vector<std::string_view> lines;
    while (!head.empty()) {
        const std::size_t end = head.find('\n');
        std::string_view line = head.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        head.remove_prefix(end + 1);
    }
    return lines;
}

// Without a colon, find returns npos and the whole line counts as the name, so callers that need a
// value have to check for the colon themselves.
std::string HeaderName(std::string_view line) {
    return text::AsciiLower(text::TrimBlanks(line.substr(0, line.find(':'))));
}

// These headers concern one connection or the proxy itself. ParseProxyRequest leaves them out of
// both heads and writes its own in their place.
bool IsHopHeader(std::string_view line) {
    const std::string name = HeaderName(line);
    return name == "connection" || name == "proxy-connection" || name == "keep-alive" ||
           name == "proxy-authorization";
}

}  // namespace

std::optional<ProxyServer> ParseProxyServer(std::string_view text) {
    text = text::TrimBlanks(text);
    // An "=" anywhere makes the text a per-scheme list. For "https=b:443;http=a:8080" the loop
    // first keeps the https entry as a fallback, then meets the http entry, takes it and stops.
    // Items without "=" are passed over.
    if (text.find('=') != std::string_view::npos) {
        // Per-scheme form: take the http entry, else the first one.
        std::string_view chosen;
        std::string_view rest = text;
        while (!rest.empty()) {
            const std::size_t end = rest.find(';');
            const std::string_view item = text::TrimBlanks(rest.substr(0, end));
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
            const std::size_t equals = item.find('=');
            if (equals == std::string_view::npos)
                continue;
            if (text::AsciiLower(item.substr(0, equals)) == "http") {
                chosen = item;
                break;
            }
            if (chosen.empty())
                chosen = item;
        }
        if (chosen.empty())
            return std::nullopt;
        const std::size_t equals = chosen.find('=');
        const std::string kind = text::AsciiLower(chosen.substr(0, equals));
        std::optional<ProxyServer> server = ParseProxyServer(chosen.substr(equals + 1));
        if (server && kind == "socks" && server->kind == ProxyServer::Kind::Http) {
            server->kind = ProxyServer::Kind::Socks5;
        }
        return server;
    }
    std::string scheme;
    std::string_view address = WithoutScheme(text, &scheme);
    while (!address.empty() && address.back() == '/')
        address.remove_suffix(1);
    if (address.empty() || !(scheme.empty() || scheme == "http" || scheme.starts_with("socks")))
        return std::nullopt;
    const auto hostPort = SplitHostPort(address);
    if (!hostPort)
        return std::nullopt;
    ProxyServer server;
    server.kind = scheme.starts_with("socks") ? ProxyServer::Kind::Socks5 : ProxyServer::Kind::Http;
    server.host = hostPort->first;
    server.port = hostPort->second ? hostPort->second
                                   : (server.kind == ProxyServer::Kind::Socks5 ? 1080 : 80);
    return server;
}

// Each entry becomes one rule, in the order written. Separators in a row, as in "a; b", give empty
// items, which are skipped.
ProxyBypassList::ProxyBypassList(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find_first_of(";, \t\r\n", at);
        const std::string_view item = text.substr(at, end - at);
        at = end == std::string_view::npos ? text.size() : end + 1;
        if (item.empty())
            continue;
        Rule rule;
        if (text::AsciiLower(item) == "<local>") {
            rule.local = true;
            rules_.push_back(rule);
            continue;
        }
        std::string_view address = WithoutScheme(item);
        while (!address.empty() && address.back() == '/')
            address.remove_suffix(1);
        // A port only when what follows the last ":" is a number and the rest is no bare IPv6.
        const auto hostPort = SplitHostPort(address);
        // An IPv6 address without brackets must not be split: "fe80::1" would become host "fe80:"
        // and port 1. More than one colon without a leading "[" marks that case, and the whole
        // text becomes the pattern.
        const bool bareV6 =
            std::count(address.begin(), address.end(), ':') > 1 && !address.starts_with('[');
        if (hostPort && !bareV6) {
            rule.pattern = text::AsciiLower(hostPort->first);
            rule.port = hostPort->second;
        } else {
            rule.pattern = text::AsciiLower(address);
        }
        // The leading dot moves into the suffix flag, so ".example.com:8080" is kept as pattern
        // "example.com", port 8080, suffix set. A lone "." leaves nothing and is dropped below, as
        // an empty pattern names no host.
        if (rule.pattern.starts_with('.')) {
            rule.suffix = true;
            rule.pattern.erase(0, 1);
        }
        if (!rule.pattern.empty())
            rules_.push_back(std::move(rule));
    }
}

// Expects an IPv6 host without brackets, since the rules are stored that way. The first rule that
// fits decides; an empty list bypasses nothing.
bool ProxyBypassList::Bypasses(std::string_view host, int port) const {
    const std::string name = text::AsciiLower(host);
    for (const Rule& rule : rules_) {
        if (rule.local) {
            // The colon test keeps IPv6 addresses, which have no dot either, from counting as
            // local names.
            if (name.find('.') == std::string::npos && name.find(':') == std::string::npos)
                return true;
            continue;
        }
        if (rule.port != 0 && rule.port != port)
            continue;
        if (rule.suffix ? (name == rule.pattern || name.ends_with("." + rule.pattern))
                        : GlobMatches(rule.pattern, name))
            return true;
    }
    return false;
}

bool ProxyBypassList::NeedsRelay() const {
    static constexpr std::string_view kAlwaysDirect[] = {"localhost", "127.0.0.1", "::1",
                                                         "[::1]",     "127.*",     "*.localhost"};
    // Compares the patterns as text and ignores port and suffix, so ".localhost" needs no relay. A
    // pattern spelled differently, such as "127.0.0.*", does ask for the relay even though it
    // covers loopback addresses alone.
    return std::any_of(rules_.begin(), rules_.end(), [](const Rule& rule) {
        return !rule.local && std::find(std::begin(kAlwaysDirect), std::end(kAlwaysDirect),
                                        rule.pattern) == std::end(kAlwaysDirect);
    });
}

std::optional<ProxyRequest> ParseProxyRequest(std::string_view head,
                                              std::string_view upstreamAuthorization) {
    const std::vector<std::string_view> lines = SplitLines(head);
    if (lines.empty())
        return std::nullopt;
    const std::string_view requestLine = lines.front();
    // The target is what lies between the first and the last space. A line with a single space has
    // both at the same place and is refused.
    const std::size_t firstSpace = requestLine.find(' ');
    const std::size_t lastSpace = requestLine.rfind(' ');
    if (firstSpace == std::string_view::npos || lastSpace <= firstSpace)
        return std::nullopt;
    const std::string_view method = requestLine.substr(0, firstSpace);
    const std::string_view target = requestLine.substr(firstSpace + 1, lastSpace - firstSpace - 1);
    const std::string_view version = requestLine.substr(lastSpace + 1);

    ProxyRequest request;
    std::string_view path;
    if (method == "CONNECT") {
        const auto hostPort = SplitHostPort(target);
        // A tunnel has no default port, so CONNECT without one is refused.
        if (!hostPort || hostPort->second == 0)
            return std::nullopt;
        request.connect = true;
        request.host = hostPort->first;
        request.port = hostPort->second;
    } else {
        std::string scheme;
        const std::string_view rest = WithoutScheme(target, &scheme);
        // A bare path such as "/x" has no scheme and is refused here, because it does not say
        // which server is meant.
        if (scheme != "http")
            return std::nullopt;
        const std::size_t slash = rest.find('/');
        std::string_view authority = rest.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view("/") : rest.substr(slash);
        if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos)
            authority.remove_prefix(at + 1);
        const auto hostPort = SplitHostPort(authority);
        if (!hostPort)
            return std::nullopt;
        request.host = hostPort->first;
        request.port = hostPort->second ? hostPort->second : 80;
    }

    std::string direct;
    // The upstream proxy needs the full target to route the request, so its request line is kept
    // as it came. The direct one is rebuilt around the path.
    std::string upstream(requestLine);
    upstream += "\r\n";
    if (!request.connect)
        direct =
            std::string(method) + " " + std::string(path) + " " + std::string(version) + "\r\n";
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        // Drops the blank line that ends the head; it is written again after the added headers,
        // which would otherwise land behind the end.
        if (line.empty())
            continue;
        // Has to come before the hop-header test, which skips this line. If the header is
        // repeated, the last value stays.
        if (HeaderName(line) == "proxy-authorization" && line.find(':') != std::string_view::npos)
            request.authorization = text::TrimBlanks(line.substr(line.find(':') + 1));
        if (IsHopHeader(line))
            continue;
        (upstream += line) += "\r\n";
        if (!request.connect)
            (direct += line) += "\r\n";
    }
    // The value goes in as given, scheme included, so the caller passes something like "Basic
    // <token>" without a line end.
    if (!upstreamAuthorization.empty())
        ((upstream += "Proxy-Authorization: ") += upstreamAuthorization) += "\r\n";
    // A CONNECT gets no "Connection: close", as its connection goes on as the tunnel, and its
    // directHead stays empty.
    if (!request.connect) {
        upstream += "Connection: close\r\n";
        direct += "Connection: close\r\n\r\n";
        request.directHead = std::move(direct);
    }
    // Ends the upstream head for both kinds of request; the direct head already got its blank line
    // above.
    upstream += "\r\n";
    request.upstreamHead = std::move(upstream);
    return request;
}

bool ProxyAuthorizationMatches(std::string_view given, std::string_view expected) {
    // Splits at the first blank into a lower-case scheme and a token. A value without a blank
    // gives two empty parts, which the checks below reject.
    const auto split = [](std::string_view value) {
        value = text::TrimBlanks(value);
        const std::size_t blank = value.find(' ');
        if (blank == std::string_view::npos)
            return std::make_pair(std::string(), std::string_view());
        return std::make_pair(text::AsciiLower(value.substr(0, blank)),
                              text::TrimBlanks(value.substr(blank + 1)));
    };
    const auto [givenScheme, givenToken] = split(given);
    const auto [expectedScheme, expectedToken] = split(expected);
    // An empty expected token matches nothing, so missing credentials do not let a request
    // through. The lengths have to be equal before the loop, which indexes both tokens by the
    // expected length.
    if (expectedScheme != "basic" || expectedToken.empty() || givenScheme != expectedScheme ||
        givenToken.size() != expectedToken.size())
        return false;
    // Gathers the differing bits of every byte instead of stopping at the first difference, so the
    // time does not show how much of the token was right. The token compares with regard to case.
    unsigned char difference = 0;
    for (std::size_t i = 0; i < expectedToken.size(); ++i)
        difference |= static_cast<unsigned char>(givenToken[i] ^ expectedToken[i]);
    return difference == 0;
}

}  // namespace ferulo::frame
