# Writes the SHA-256 digest of PACKAGE as a header for resource scripts:
# MACRO defined as the digest's 64 hex digits in a wide string.
file(SHA256 "${PACKAGE}" digest)
file(WRITE "${OUTPUT}.new" "// The SHA-256 digest of ${PACKAGE} (made by the build).\n#pragma once\n\n#define ${MACRO} L\"${digest}\"\n")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
