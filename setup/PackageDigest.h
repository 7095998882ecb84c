// The SHA-256 digest that the package build makes of the package setup
// carries, checked before the package goes to the engine.
#pragma once

#include "WorkPieces.h"

#include <windows.h>
#include <string>

// The resource of type 40 that carries the digest of the BINARY resource.
constexpr char kPackageDigestResource[] = "BINARY_SHA256";

// The SHA-256 digest of bytes as 64 lower-case hex digits, through the
// system's CryptoAPI, hashed in pieces. 0, a system error, or
// ERROR_INSTALL_USEREXIT when pieceDone stopped it.
DWORD Sha256Hex(const std::string& bytes, std::string& hex, const PieceDone& pieceDone = nullptr);

// 0 when bytes have the digest as Sha256Hex writes it,
// ERROR_INSTALL_PACKAGE_INVALID when they have another, or the system's error
// when no digest can be made (ERROR_INSTALL_USEREXIT when pieceDone stopped it).
DWORD CheckDigest(const std::string& bytes, const std::string& digest, const PieceDone& pieceDone = nullptr);
