// Which server a URL's requests go to: what the per-host count and the
// task's login are decided by.

#include <gtest/gtest.h>

#include "engine/urlorigin.h"

namespace dromo {
namespace {

TEST(UrlOrigin, SchemeHostAndPortAsLibcurlReadsThem)
{
    const struct {
        const char* url;
        const char* hostPort;  // "" when the URL cannot be read
    } cases[] = {
        {"http://example.org/a.iso", "example.org:80"},
        {"https://Example.ORG/a.iso", "example.org:443"},
        {"https://example.org:8443/a?b#c", "example.org:8443"},
        {"http://user:secret@127.0.0.1:8080/a", "127.0.0.1:8080"},  // never the login
        {"http://[::1]:81/a", "[::1]:81"},
        {"ftp://mirror.example/pub/a.iso", "mirror.example:21"},
        {"not a url", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const auto origin = UrlOrigin::Of(c.url);
        EXPECT_EQ(origin ? origin->HostPort() : std::string(), c.hostPort);
    }
}

TEST(UrlOrigin, OneOriginOnlyWhenSchemeHostAndPortAllAgree)
{
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"http://example.org/a", "http://EXAMPLE.org:80/b?c", true},
        {"http://example.org/a", "https://example.org/a", false},  // a login never moves to another scheme
        {"http://example.org/a", "http://example.org:8080/a", false},
        {"http://example.org/a", "http://mirror.example.org/a", false},
        {"https://example.org:443/a", "https://example.org/b", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " " + c.b);
        EXPECT_EQ(UrlOrigin::Of(c.a) == UrlOrigin::Of(c.b), c.same);
    }
}

}  // namespace
}  // namespace dromo
