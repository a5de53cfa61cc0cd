// CSHA256 against the FIPS 180-2 test vectors and, for random texts of
// every length around the block edges, against OpenSSL's digest.
#include "formats/sha256.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <random>
#include <string>

namespace qv {
namespace {

// Checks CSHA256 against fixed digests and against a second implementation, OpenSSL.
// OpenSSL_Digest turns the raw digest into the lowercase hex text that SHA256 returns, high half
// of a byte first, so the two compare as strings: byte 0xA5 becomes "a5".
std::string OpenSSL_Digest(const std::string& text) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(text.data(), text.size(), md, &size, EVP_sha256(), nullptr);
    static constexpr char Hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < size; ++i) {
        out += Hex[md[i] >> 4];
        out += Hex[md[i] & 0xF];
    }
    return out;
}

TEST(CSHA256, StandardVectors) {
    struct Case {
        std::string text;
        const char* digest;
    };
    // The 56-byte text needs a second block, since the 0x80 mark and the 8-byte length bring it to
    // 65 bytes. A million bytes fill exactly 15625 blocks, so the padding has a block of its own.
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    const CSHA256 sha;
    for (const Case& c : cases)
        EXPECT_EQ(sha.SHA256(c.text), c.digest) << c.text.size() << " characters";
}

TEST(CSHA256, EqualsOpenSSLForRandomTextsAroundTheBlockEdges) {
    // The fixed seed gives the same texts at each run, so a failing length can be repeated.
    std::mt19937 random(20);
    const CSHA256 sha;
    // Lengths to 200 cross the padding edge at 55/56 and the block edge at 63/64, and both again
    // in later blocks.
    for (std::size_t size = 0; size <= 200; ++size) {
        std::string text(size, '\0');
        for (char& c : text)
            c = static_cast<char>(random() & 0xFF); // every byte value, Latin-1 included
        const std::string digest = sha.SHA256(text);
        ASSERT_EQ(digest, OpenSSL_Digest(text)) << size << " bytes";
        ASSERT_EQ(digest.find_first_not_of("0123456789abcdef"), std::string::npos);
    }
}

} // namespace
} // namespace qv
