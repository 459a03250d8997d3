/*
 * Hashes a byte range with OpenSSL's one-shot EVP digest and spells the result as lower-case hex.
 */
#include "platform/core/Md5.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace Engine {

std::string Md5Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1 || length != 16)
        throw std::runtime_error("MD5 digest is not available from the crypto library");

    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex(2 * length, '0');
    for (unsigned int i = 0; i < length; ++i) {
        // The high nibble goes first, so the byte 0xAF at index 0 becomes "af" and digits keep
        // byte order.
        hex[2 * i] = kHex[digest[i] >> 4];
        hex[2 * i + 1] = kHex[digest[i] & 0x0F];
    }
    return hex;
}

}  // namespace Engine
