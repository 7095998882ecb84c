// A later version of an installer package, made from a copy of it.
#pragma once

#include <string>

namespace setuptest {

// Changes the package at path into the next version of its product (the
// third part of its version one higher, a new product and package code, its
// upgrade rows moved along) and returns that version; "" when it fails.
std::string MakeLaterVersion(const std::string& path);

}  // namespace setuptest
