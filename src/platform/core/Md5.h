#pragma once
// MD5 digest (RFC 1321) of raw bytes. MD5 is only fit for tamper detection and checksums, never for
// protecting secrets.
#include <string>
#include <string_view>

namespace Engine {

/// The digest of `bytes` as 32 lower-case hexadecimal digits. Text is hashed as the bytes it holds,
/// so UTF-8 text gives the digest of its UTF-8 encoding. Throws std::runtime_error only if the crypto
/// library refuses MD5 (a FIPS-only configuration).
std::string Md5Hex(std::string_view bytes);

}  // namespace Engine
