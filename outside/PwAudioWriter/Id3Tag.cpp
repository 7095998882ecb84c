/*
 * Turns tag entries into the bytes of an ID3v2.3 tag: a ten-byte header, then one frame for each
 * entry that has a value. A value is widened from the ANSI code page, encoded by TextFrame, and
 * given its id and size by Frame. The frames are joined first because the header needs their total
 * size.
 */
#include "Id3Tag.h"

#include <windows.h>

namespace {

// The values are the encoding byte that starts the content of a text frame.
enum Encoding : char { kLatin1 = 0, kUtf16 = 1 };

std::wstring Widen(const std::string& text)
{
    if (text.empty())
        return {};
    // The first call only measures. The length has no terminator in it because the source length
    // is given explicitly.
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(length, L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &wide[0], length);
    return wide;
}

bool FitsLatin1(const std::wstring& text)
{
    for (wchar_t c : text)
        if (c > 0xFF)
            return false;
    return true;
}

// The text in the encoding, with the terminator when asked.
std::string Encode(const std::wstring& text, Encoding encoding, bool terminated)
{
    std::string bytes;
    if (encoding == kLatin1) {
        for (wchar_t c : text)
            bytes += static_cast<char>(c);
        if (terminated)
            bytes += '\0';
        return bytes;
    }
    // The mark for little-endian order, which the loop below keeps by writing the low byte first.
    bytes = "\xFF\xFE";
    for (wchar_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    if (terminated)
        bytes.append(2, '\0');
    return bytes;
}

// Four bytes, highest first, with bitsPerByte bits of the value in each: 300 gives 00 00 01 2C
// with 8 bits and 00 00 02 2C with 7.
std::string BigEndian32(unsigned long value, int bitsPerByte)
{
    const unsigned long mask = (1ul << bitsPerByte) - 1;
    std::string bytes(4, '\0');
    for (int i = 3; i >= 0; --i) {
        bytes[i] = static_cast<char>(value & mask);
        value >>= bitsPerByte;
    }
    return bytes;
}

// The size counts the content alone, not the ten bytes of id, size and flags before it.
std::string Frame(const char* id, const std::string& content)
{
    return std::string(id, 4) + BigEndian32(static_cast<unsigned long>(content.size()), 8) + std::string(2, '\0') +
           content;
}

// A frame with an encoding byte, then an optional terminated description
// (and a language before it for COMM), then the text.
std::string TextFrame(const char* id, const std::string& language, const std::wstring* description,
                      const std::wstring& text)
{
    // One encoding byte covers both description and text, so a single character above 0xFF in
    // either moves both to UTF-16.
    const bool latin1 = FitsLatin1(text) && (!description || FitsLatin1(*description));
    const Encoding encoding = latin1 ? kLatin1 : kUtf16;
    std::string content(1, static_cast<char>(encoding));
    content += language;
    if (description)
        content += Encode(*description, encoding, true);
    content += Encode(text, encoding, false);
    return Frame(id, content);
}

const char* TextFrameId(TagField field)
{
    switch (field) {
    case TagField::Title:
        return "TIT2";
    case TagField::Artist:
        return "TPE1";
    case TagField::Album:
        return "TALB";
    case TagField::Year:
        return "TYER";
    case TagField::Track:
        return "TRCK";
    case TagField::Genre:
        return "TCON";
    default:
        return nullptr;
    }
}

}  // namespace

std::string BuildId3v2Tag(const CAudioTags& tags)
{
    static const std::wstring kNoDescription;
    std::string frames;
    for (const auto& [key, value] : tags.Entries()) {
        if (value.empty())
            continue;
        const std::wstring text = Widen(value);
        const TagField field = FieldOfKey(key);
        if (const char* id = TextFrameId(field)) {
            frames += TextFrame(id, {}, nullptr, text);
        } else if (field == TagField::Comment) {
            // The description is passed although it is empty, so that its terminator is still
            // written.
            frames += TextFrame("COMM", "eng", &kNoDescription, text);
        } else {
            const std::wstring description = Widen(key);
            frames += TextFrame("TXXX", {}, &description, text);
        }
    }
    if (frames.empty())
        return {};
    // Version 2.3.0, no flags; the size counts the frames in 7-bit bytes.
    return std::string("ID3\x03\x00\x00", 6) + BigEndian32(static_cast<unsigned long>(frames.size()), 7) + frames;
}
