// A failure of the audio file object: the number that LastErrorNum reports
// and a text for the COM error.
#pragma once

#include <stdexcept>
#include <string>

namespace nctfile {

// LastErrorNum values.
constexpr long kErrorNone = 0;
constexpr long kErrorFileOpen = -1;    // the file could not be opened or created
constexpr long kErrorFileAccess = -2;  // reading or writing the file failed
constexpr long kErrorNoFile = -3;      // no file is open for the call
constexpr long kErrorBadFile = -4;     // no readable audio, or the data ends early
constexpr long kErrorInvalidArgument = -5;
constexpr long kErrorFormatNotSupported = -13;
constexpr long kErrorAcmDriver = -17;

class AudioFileError : public std::runtime_error
{
public:
    AudioFileError(long number, const std::string& text) : std::runtime_error(text), m_number(number) {}
    long Number() const { return m_number; }

private:
    long m_number;
};

}  // namespace nctfile
