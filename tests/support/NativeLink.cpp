/*
 * Shell commands make the link in the constructor and remove it in the destructor, there only if
 * the making succeeded.
 */
#include "support/NativeLink.h"

#include "support/NativeTool.h"

namespace testsupport {

NativeLink::NativeLink(LPCSTR link, const std::string& target) : m_link(NativePathArgument(link))
{
    std::string output;
    m_made = RunNativeTool("ln -s '" + target + "' " + m_link, output) == 0;
}

NativeLink::~NativeLink()
{
    std::string output;
    if (m_made)
        RunNativeTool("rm " + m_link, output);
}

}  // namespace testsupport
