// The copy page's image file: where it lies, the name of its description
// beside it, and the files that the page itself made, which are the only
// ones it deletes.
#pragma once

#include <afx.h>

#include <vector>

// "temp.xmd" in the folder.
CString DefaultCopyImagePath(const CString& folder);
// The description beside the image: a final extension ".xmd" (any case)
// becomes ".xmf"; any other path gets ".xmf" appended.
CString CopyImageCompanionPath(const CString& imagePath);
// The image's description can be written: it does not exist, or it opens for writing.
bool CanWriteImageDescription(const CString& imagePath);

// The images (with their descriptions) that this page wrote.
class CopyMadeImages
{
public:
    CopyMadeImages() = default;
    // Deletes every image made and its description.
    ~CopyMadeImages();
    CopyMadeImages(const CopyMadeImages&) = delete;
    CopyMadeImages& operator=(const CopyMadeImages&) = delete;

    void Add(const CString& imagePath);

private:
    std::vector<CString> m_paths;
};
