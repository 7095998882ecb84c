// The words for a stream of a file that the source could not read: which
// stream, in which format.
#pragma once

#include <dshow.h>

#include <string>
#include <vector>

// A stream as the file's own headers declare it.
struct BEDeclaredStream
{
    GUID majortype;  // MEDIATYPE_Video, MEDIATYPE_Audio or GUID_NULL
    DWORD code;      // the video compression's FOURCC or the wave format tag
};

// The streams that an AVI file declares in its header list, in their
// order; empty for another file or one that cannot be read.
std::vector<BEDeclaredStream> BEReadAviStreams(const char* path);

// The first output pin of the splitter that was left unconnected with
// compressed media or with none it can tell, said for the user ("The video
// stream (Motion JPEG, 'MJPG') cannot be read: ..."); a pin without a media
// type is named by the declared stream of its index. Empty when every
// stream was taken.
std::string BEDescribeUnreadableStream(IBaseFilter* splitter, const std::vector<BEDeclaredStream>& declared);
