#include "platform/core/Md5.h"

#include <gtest/gtest.h>

#include <string>

namespace Engine {
namespace {

struct Md5Case {
    std::string input;
    const char* digest;
};

class Md5Vectors : public ::testing::TestWithParam<Md5Case> {};

TEST_P(Md5Vectors, MatchesReferenceDigest) { EXPECT_EQ(Md5Hex(GetParam().input), GetParam().digest); }

// The test suite of RFC 1321, appendix A.5.
INSTANTIATE_TEST_SUITE_P(
    Md5Rfc1321, Md5Vectors,
    ::testing::Values(Md5Case{"", "d41d8cd98f00b204e9800998ecf8427e"}, Md5Case{"a", "0cc175b9c0f1b6a831c399e269772661"},
                      Md5Case{"abc", "900150983cd24fb0d6963f7d28e17f72"},
                      Md5Case{"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
                      Md5Case{"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
                      Md5Case{"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
                              "d174ab98d277d9f5a5611c2c9f419d9f"},
                      Md5Case{"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
                              "57edf4a22be3c955ac49da2e2107b67a"}));

// Padding boundaries (55 bytes fit one block with the length, 56 need a second), an embedded NUL
// (the input is bytes, not a C string) and UTF-8 text; digests from an independent implementation.
INSTANTIATE_TEST_SUITE_P(Md5Bytes, Md5Vectors,
                         ::testing::Values(Md5Case{std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
                                           Md5Case{std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
                                           Md5Case{std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
                                           Md5Case{std::string(1, '\0'), "93b885adfe0da089cdf634904fd59f71"},
                                           Md5Case{"Gr\xC3\xBC\xC3\x9F"
                                                   "e",
                                                   "49c5f675b49037b6044b803ac9d1a6d7"}));

}  // namespace
}  // namespace Engine
