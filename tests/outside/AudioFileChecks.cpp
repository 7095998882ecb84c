/*
 * Measures written audio files with tools outside the program and by reading their RIFF bytes. The
 * tools run through RunNativeTool, where zero means success, and their text output is searched or
 * split into values; a failed run comes back as NaN, an empty map, an empty string or false.
 * DecodedPcm16 joins both ways: a tool decodes to a WAV file and RiffChunk takes out its samples.
 */
#include "AudioFileChecks.h"

#include "support/NativeTool.h"
#include "support/TempFolder.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace audiocheck {

namespace {

// The number after a label in the report of a sox effect.
double SoxFigure(LPCSTR path, const char* effect, const std::string& label)
{
    std::string output;
    if (testsupport::RunNativeTool("sox " + testsupport::NativePathArgument(path) + " -n " + effect, output) != 0)
        return NAN;
    const size_t at = output.find(label);
    // strtod skips the blanks after the label and stops behind the first number, which in the
    // stats report is the overall column, before those of the channels.
    return at == std::string::npos ? NAN : std::strtod(output.c_str() + at + label.size(), nullptr);
}

unsigned long Le32At(const std::string& bytes, size_t offset)
{
    unsigned long value = 0;
    // From the highest byte down: 10 02 00 00 gives 0x210, or 528. Without the cast, bytes from
    // 0x80 up would be sign-extended. Callers check that four bytes are there.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}

}  // namespace

std::map<std::string, std::string> Probe(LPCSTR path)
{
    std::string output;
    const int code = testsupport::RunNativeTool(
        "ffprobe -v error -select_streams a:0 -show_entries "
        "stream=sample_rate,channels,bits_per_sample,sample_fmt,duration,codec_name,bit_rate:stream_tags:"
        "format=duration,bit_rate:format_tags "
        "-of default=noprint_wrappers=1 " +
            testsupport::NativePathArgument(path),
        output);
    std::map<std::string, std::string> values;
    if (code != 0)
        return values;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        // Only the first equals sign splits, so a tag's value may hold others.
        const size_t equals = line.find('=');
        // The stream's duration comes first; the format's only fills a gap.
        if (equals != std::string::npos)
            values.emplace(line.substr(0, equals), line.substr(equals + 1));
    }
    return values;
}

bool DecodesCleanly(LPCSTR path)
{
    std::string output;
    const int code = testsupport::RunNativeTool(
        "ffmpeg -nostdin -v error -i " + testsupport::NativePathArgument(path) + " -f null -", output);
    // With -v error ffmpeg prints nothing but errors, so output counts as failure even when the
    // exit code is zero.
    return code == 0 && output.empty();
}

std::string DecodedPcm16(LPCSTR path, LPCSTR wavePath, Decoder decoder)
{
    const std::string in = testsupport::NativePathArgument(path), out = testsupport::NativePathArgument(wavePath);
    std::string output;
    const int code = testsupport::RunNativeTool(decoder == Decoder::Sox
                                                    ? "sox " + in + " -b 16 " + out
                                                    : "ffmpeg -nostdin -v error -y -i " + in + " -c:a pcm_s16le " + out,
                                                output);
    return code == 0 ? RiffChunk(testsupport::ReadFileBytes(wavePath), "data") : std::string();
}

double RmsLevelDb(LPCSTR path)
{
    return SoxFigure(path, "stats", "RMS lev dB");
}

double SineFrequency(const std::string& data, const PcmFormat& format)
{
    const size_t block = format.BlockAlign();
    const size_t frames = data.size() / block;
    const auto* bytes = reinterpret_cast<const BYTE*>(data.data());
    // A crossing counts once the signal has passed a thirty-second of full
    // scale on either side, so that coding noise around zero does not count;
    // the periods are measured between the first and the last crossing, so
    // that silence before and after the sine does not count either.
    const int32_t threshold = INT32_MAX / 32;
    size_t rising = 0, first = 0, last = 0;
    bool below = false;
    for (size_t i = 0; i < frames; ++i) {
        const int32_t sample = ReadPcmSample(bytes + i * block, format.bitsPerSample);
        if (sample < -threshold) {
            below = true;
        } else if (below && sample >= threshold) {
            below = false;
            if (rising++ == 0)
                first = i;
            last = i;
        }
    }
    // n crossings bound n - 1 periods: rises at frames 12, 60 and 108 at 48000 Hz give 2 * 48000 /
    // 96 = 1000 Hz. A single rise bounds none, hence NaN.
    return rising > 1 ? (rising - 1) * static_cast<double>(format.sampleRate) / (last - first) : NAN;
}

std::string RiffChunk(const std::string& file, const char* id)
{
    // Chunks start after the 12 bytes of RIFF, size and form type.
    for (size_t offset = 12; offset + 8 <= file.size();) {
        const unsigned long size = Le32At(file, offset + 4);
        if (file.compare(offset, 4, id) == 0)
            return file.substr(offset + 8, size);
        // Chunks are padded to even length: one of 5 bytes at offset 12 is followed by the next at
        // 26.
        offset += 8 + size + (size % 2);
    }
    return {};
}

unsigned long RiffSize(const std::string& file)
{
    return file.size() >= 8 ? Le32At(file, 4) : 0;
}

}  // namespace audiocheck
