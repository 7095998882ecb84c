/*
 * Builds the layout of a WMA file from two parts: an encoder that turns the PCM into WMA at the
 * input's own rate and channel count, and a metadata list with the tags' keys renamed and their
 * values in UTF-8. Both are handed to the FFmpeg muxer layout, and the encoder's ownership goes
 * with them.
 */
#include "WmaFileLayout.h"

#include "FfmpegMuxLayout.h"
#include "TextUtf8.h"
#include "WmaEncoderStream.h"

namespace {

// FFmpeg's names of the fields, which its ASF writer turns into the file's own.
std::string MetadataKeyOf(const std::string& key)
{
    switch (FieldOfKey(key)) {
    case TagField::Title:
        return "title";
    case TagField::Artist:
        return "artist";
    case TagField::Album:
        return "album";
    case TagField::Year:
        return "date";
    case TagField::Comment:
        return "comment";
    case TagField::Track:
        return "track";
    case TagField::Genre:
        return "genre";
    default:
        // A key without a field of its own passes through unchanged.
        return key;
    }
}

}  // namespace

HRESULT CreateWmaLayout(const PcmFormat& pcm, const CAudioTags& tags, std::unique_ptr<CAudioFileLayout>& layout)
{
    std::unique_ptr<CMuxInputStream> encoder;
    HRESULT hr = MakeWmaEncoderStream(pcm, pcm.sampleRate, pcm.channels, pcm.channels == 1 ? 64000 : 128000, encoder);
    if (FAILED(hr))
        return hr;
    std::vector<std::pair<std::string, std::string>> metadata;
    for (const auto& [key, value] : tags.Entries())
        metadata.emplace_back(MetadataKeyOf(key), Utf8OfNarrow(value.c_str()));
    return CFfmpegMuxLayout::CreateEncoded("asf", std::move(encoder), metadata, layout);
}
