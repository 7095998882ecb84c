// Stands in for the system's folder browser and file dialog while it lives:
// records what they were asked and answers with a path, or cancels while
// the answer is empty.
#pragma once

#include "KorSystemDialogs.h"

#include <vector>

class CFakeSystemDialogs : public IKorSystemDialogs
{
public:
    CFakeSystemDialogs() : m_scope(*this) {}

    bool BrowseForFolder(const KorFolderRequest& request, CString& path) override
    {
        folderRequests.push_back(request);
        return Answer(path);
    }
    bool GetFileName(const KorFileRequest& request, CString& path) override
    {
        fileRequests.push_back(request);
        return Answer(path);
    }

    CString answer;
    std::vector<KorFolderRequest> folderRequests;
    std::vector<KorFileRequest> fileRequests;

private:
    bool Answer(CString& path) const
    {
        if (answer.IsEmpty())
            return false;
        path = answer;
        return true;
    }

    CKorSystemDialogsScope m_scope;
};
