// dromo-fetch takes passwords from the environment or standard input, so
// they need not stand in its argv, which every user can read with ps.

#include <gtest/gtest.h>

#include "tests/support/testservers.h"

namespace dromo {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

TEST(DromoFetch, PasswordsComeFromTheEnvironmentStandardInputOrTheOption)
{
    TempDir www;
    TempDir out;
    const std::string data = test::RandomBytes(20000, 7);
    WriteFile(www.File("a.bin"), data);
    test::FtpServer ftp(www.Path());
    const std::string url = ftp.Url("/a.bin");
    const struct {
        const char* how;
        std::vector<std::string> before;  // ahead of the program: env assignments
        std::vector<std::string> options;
        std::string input;
        int status;
    } cases[] = {
        {"option", {}, {"--password", "secret"}, "", 0},
        {"stdin", {}, {"--password-stdin"}, "secret\n", 0},
        {"stdin without a line end", {}, {"--password-stdin"}, "secret", 0},
        {"environment", {"DROMO_FETCH_PASSWORD=secret"}, {}, "", 0},
        {"stdin before the environment", {"DROMO_FETCH_PASSWORD=wrong"}, {"--password-stdin"}, "secret\n", 0},
        {"option before the environment", {"DROMO_FETCH_PASSWORD=wrong"}, {"--password", "secret"}, "", 0},
        {"wrong in the environment", {"DROMO_FETCH_PASSWORD=wrong"}, {}, "", 1},
        {"nothing on stdin", {}, {"--password-stdin"}, "", 2},
    };
    for (const auto& c : cases) {
        std::vector<std::string> argv = {"env"};
        argv.insert(argv.end(), c.before.begin(), c.before.end());
        argv.push_back(DROMO_FETCH);
        argv.insert(argv.end(), {"--quiet", "--user", "user"});
        argv.insert(argv.end(), c.options.begin(), c.options.end());
        const std::string target = out.File(std::string("f-") + std::to_string(&c - cases) + ".bin");
        argv.insert(argv.end(), {url, target});
        // Standard input from a file, empty for the cases that give none.
        const std::string input = out.File("input.txt");
        WriteFile(input, c.input);
        std::string output;
        EXPECT_EQ(test::RunCommand(argv, &output, input), c.status) << c.how << ": " << output;
        if (c.status == 0) {
            EXPECT_TRUE(ReadFile(target) == data) << c.how;
        }
    }
}

TEST(DromoFetch, ARefusedUrlIsReportedWithoutItsLogin)
{
    std::string output;
    EXPECT_EQ(test::RunCommand({DROMO_FETCH, "gopher://alice:pa55word@h/x", "/tmp/never"}, &output), 2);
    EXPECT_NE(output.find("gopher://h/x"), std::string::npos) << output;
    EXPECT_EQ(output.find("pa55word"), std::string::npos) << output;
}

// A password written into the URL never shows in a failure's text: each
// names the server by the host the user sees.
TEST(DromoFetch, FailureTextsNeverShowTheUrlsPassword)
{
    TempDir www;
    TempDir out;
    TempDir keys;
    WriteFile(www.File("a.bin"), "data");
    ASSERT_TRUE(test::MakeSelfSignedCertificate(keys.Path()));
    test::FtpServer ftp(www.Path());
    test::FaultServer tls(www.Path(), keys.File("cert.pem"), keys.File("key.pem"));
    const std::string dead = std::to_string(test::FreePort());
    const struct {
        const char* what;
        std::string url;
        std::string text;
    } cases[] = {
        {"refused connection", "http://alice:pa55word@127.0.0.1:" + dead + "/a.bin",
         "Fail to connect to 127.0.0.1:" + dead},
        {"wrong login", "ftp://user:pa55word@127.0.0.1:" + std::to_string(ftp.Port()) + "/a.bin",
         "Fail - login denied by 127.0.0.1:" + std::to_string(ftp.Port())},
        {"untrusted certificate", "https://alice:pa55word@127.0.0.1:" + std::to_string(tls.Port()) + "/file/a.bin",
         "Fail - secure connection to 127.0.0.1:" + std::to_string(tls.Port()) + " refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string output;
        EXPECT_EQ(test::RunCommand({DROMO_FETCH, "--quiet", c.url, out.File("a.bin")}, &output), 1) << output;
        EXPECT_NE(output.find(c.text), std::string::npos) << output;
        EXPECT_EQ(output.find("pa55word"), std::string::npos) << output;
    }
}

// A query often carries a token (a signed download link); the trace shows
// every URL without it. The one the first connection was sent on to, which
// the other connections then ask, was traced whole.
TEST(DromoFetch, TheTraceNeverShowsAQueryTokenAcrossARedirect)
{
    TempDir www;
    TempDir out;
    const std::string data = test::RandomBytes(4 << 20, 11);
    WriteFile(www.File("a.bin"), data);
    test::Nginx nginx(www.Path(), "location = /go { return 302 /a.bin$is_args$args; }");
    const std::string token = "s3cr3t-t0ken";
    std::string output;
    ASSERT_EQ(test::RunCommand({DROMO_FETCH, "--quiet", "--trace", "--connections", "4",
                                nginx.Url("/go?token=" + token), out.File("a.bin")},
                               &output),
              0)
        << output;
    EXPECT_TRUE(ReadFile(out.File("a.bin")) == data);
    EXPECT_NE(output.find("more connections go to " + nginx.Url("/a.bin?…")), std::string::npos) << output;
    EXPECT_EQ(output.find(token), std::string::npos) << output;
}

// Exit status 0 only for a verified file: 1 for one that does not match
// (which never takes the target's name), 2 for a checksum that cannot be read.
TEST(DromoFetch, ChecksumDecidesTheExitStatus)
{
    TempDir www;
    TempDir out;
    const std::string data = test::RandomBytes(300000, 3);
    WriteFile(www.File("a.bin"), data);
    test::FaultServer server(www.Path());
    std::string sum;
    ASSERT_EQ(test::RunCommand({"sha256sum", www.File("a.bin")}, &sum), 0);
    const std::string sha256 = sum.substr(0, 64);
    const std::string wrong(64, '0');
    WriteFile(out.File("there.bin"), data);
    const struct {
        std::string checksum;
        const char* path;
        const char* target;
        int status;
        bool written;
    } cases[] = {
        {"sha-256=" + sha256, "/file/a.bin", "right.bin", 0, true},
        {sha256, "/file/a.bin?digest=repr&digestwrong=1", "over-server.bin", 0, true},
        {"sha-256=" + wrong, "/file/a.bin", "wrong.bin", 1, false},
        {"sha-256=" + wrong + ", md5=" + std::string(32, '0'), "/file/a.bin", "wrong2.bin", 1, false},
        {"sha-256=" + sha256, "/file/a.bin", "there.bin", 0, true},  // already there: read and verified
        {"sha-256=" + wrong, "/file/a.bin", "there.bin", 1, true},
        {"sha-256=abc", "/file/a.bin", "bad.bin", 2, false},
        {"", "/file/a.bin", "empty.bin", 2, false},
        {"whirlpool=" + sha256, "/file/a.bin", "unknown.bin", 2, false},
    };
    for (const auto& c : cases) {
        const std::string target = out.File(c.target);
        std::string output;
        const int status =
            test::RunCommand({DROMO_FETCH, "--quiet", "--checksum", c.checksum, server.Url(c.path), target}, &output);
        EXPECT_EQ(status, c.status) << c.checksum << " " << c.path << ": " << output;
        EXPECT_EQ(test::Exists(target), c.written) << c.target;
        if (c.status == 1) {
            EXPECT_NE(output.find("Fail - the file does not match its SHA-256 checksum"), std::string::npos) << output;
        }
        if (c.status == 0) {
            EXPECT_TRUE(ReadFile(target) == data) << c.target;
            EXPECT_NE(output.find("Verified SHA-256"), std::string::npos) << output;
        }
    }
    // A server's digest is checked without --checksum too: a mismatch is
    // a failure, exit status 1.
    std::string output;
    EXPECT_EQ(test::RunCommand({DROMO_FETCH, "--quiet", server.Url("/file/a.bin?digest=instance&digestwrong=1"),
                                out.File("server.bin")},
                               &output),
              1)
        << output;
    EXPECT_FALSE(test::Exists(out.File("server.bin")));
}

}  // namespace
}  // namespace dromo
