// A Unix symbolic link made from a test under Wine: Wine 8 shows a link to
// a folder as a reparse point, as Windows shows a junction (a link to a file
// as a plain file). Wine neither makes nor removes reparse points itself, so
// the link is made and removed natively.
#pragma once

#include <afx.h>
#include <string>

namespace testsupport {

class NativeLink
{
public:
    // link: a Windows path; target: as ln -s takes it (relative to the link's folder, or a Unix path).
    NativeLink(LPCSTR link, const std::string& target);
    ~NativeLink();
    NativeLink(const NativeLink&) = delete;
    NativeLink& operator=(const NativeLink&) = delete;

    bool Made() const { return m_made; }

private:
    std::string m_link;  // Unix path, quoted for the shell
    bool m_made = false;
};

}  // namespace testsupport
