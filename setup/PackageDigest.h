// The SHA-256 digest that the package build makes of the package setup
// carries, checked before the package goes to the engine.
#pragma once

#include <windows.h>
#include <string>

// The resource of type 40 that carries the digest of the BINARY resource.
constexpr char kPackageDigestResource[] = "BINARY_SHA256";

// The SHA-256 digest of bytes as 64 lower-case hex digits, through the
// system's CryptoAPI. 0 or a system error.
DWORD Sha256Hex(const std::string& bytes, std::string& hex);

// 0 when bytes have the digest as Sha256Hex writes it,
// ERROR_INSTALL_PACKAGE_INVALID when they have another, or the system's error
// when no digest can be made.
DWORD CheckDigest(const std::string& bytes, const std::string& digest);
