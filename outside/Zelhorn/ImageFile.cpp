/*
 * Turns an image description into text and back, and derives its file name from the image's.
 * ParseDescription accepts what FormatDescription writes, line by line in the same fixed order,
 * and gives no value for anything else. The cue sheet stands last and unescaped, so that it can
 * run to the end of the text.
 */
#include "ImageFile.h"

#include <cstdlib>
#include <cstring>

namespace zelhorn {

namespace {

const char kHeader[] = "ZELHORN IMAGE 1\r\n";
const char kCue[] = "CUE\r\n";

// The line at `at` without its line end; `at` moves past it.
std::string NextLine(const std::string& text, size_t& at)
{
    const size_t end = text.find("\r\n", at);
    // A line without CR LF counts as missing: the result is empty and `at` becomes npos, which
    // callers must test before using it as a position.
    if (end == std::string::npos) {
        at = std::string::npos;
        return std::string();
    }
    std::string line = text.substr(at, end - at);
    at = end + 2;
    return line;
}

}  // namespace

std::string DescriptionPath(const std::string& imagePath)
{
    const size_t dot = imagePath.find_last_of('.');
    const size_t slash = imagePath.find_last_of("\\/");
    // The dot must come after the last slash to belong to the file name: "C:\a.xmd\disc" gets
    // ".xmf" appended.
    const bool hasXmd = dot != std::string::npos && (slash == std::string::npos || dot > slash) &&
                        _stricmp(imagePath.c_str() + dot, ".xmd") == 0;
    return hasXmd ? imagePath.substr(0, dot) + ".xmf" : imagePath + ".xmf";
}

std::string FormatDescription(const ImageDescription& description)
{
    std::string text = kHeader;
    text += description.kind == DiscKind::Audio ? "KIND AUDIO\r\n" : "KIND DATA\r\n";
    text += "BYTES " + std::to_string(description.bytes) + "\r\n";
    if (description.kind == DiscKind::Audio)
        text += kCue + description.cue;
    return text;
}

std::optional<ImageDescription> ParseDescription(const std::string& text)
{
    if (text.compare(0, sizeof(kHeader) - 1, kHeader) != 0)
        return std::nullopt;
    size_t at = sizeof(kHeader) - 1;
    ImageDescription description;
    const std::string kind = NextLine(text, at);
    if (kind == "KIND AUDIO")
        description.kind = DiscKind::Audio;
    else if (kind != "KIND DATA")
        return std::nullopt;
    const std::string bytes = NextLine(text, at);
    char* end = nullptr;
    if (bytes.compare(0, 6, "BYTES ") != 0 || bytes.size() == 6)
        return std::nullopt;
    description.bytes = _strtoui64(bytes.c_str() + 6, &end, 10);
    // The number must fill the line, so "BYTES 12x" is refused.
    if (*end != '\0')
        return std::nullopt;
    if (description.kind == DiscKind::Audio) {
        // The position is tested because substr throws for npos.
        if (at == std::string::npos || NextLine(text, at) != "CUE" || at == std::string::npos)
            return std::nullopt;
        description.cue = text.substr(at);
        // An audio image without a single track is not accepted.
        if (CountTracks(description) == 0)
            return std::nullopt;
    }
    return description;
}

int CountTracks(const ImageDescription& description)
{
    if (description.kind == DiscKind::Data)
        return 1;
    int count = 0;
    // Counts the upper-case "TRACK " with its space, as in "TRACK 01 AUDIO"; lower case is not
    // found.
    for (size_t at = description.cue.find("TRACK "); at != std::string::npos;
         at = description.cue.find("TRACK ", at + 1))
        ++count;
    return count;
}

}  // namespace zelhorn
