// The jobs of an extraction: every checked title ("By Program") or checked
// chapter ("By Chapter") of the title grid becomes one MP3 job handed to the
// DVD/CD audio converter, with its tags, item and destination file.
#pragma once

#include <afx.h>

#include "DSLibDvdAudioEncoder.h"
#include "DvdAudioFormat.h"
#include "DvdGridSelection.h"
#include "DvdOutputNames.h"

#include <vector>

// Where the titles are read from.
struct DvdJobSource
{
    CString readingPath;          // the DVD's VIDEO_TS folder, or the audio CD's drive or disc folder
    GUID sourceKind = GUID_NULL;  // DSLIB_SOURCE_DVD_VIDEO or DSLIB_SOURCE_AUDIO_CD
};

// Titles and chapters shorter than this (100-ns units) are not extracted.
inline constexpr LONGLONG kDvdMinimumSpan = 150000000;

class CDvdJobBuilder
{
public:
    // Adds to the converter; the destination is the folder of the outputs.
    CDvdJobBuilder(CDSLibDvdAudioEncoder& converter, const DvdAudioFormat& format, const CString& destination,
                   const DvdJobSource& source);

    // One job per checked title or chapter; folders of the outputs are made.
    // Names too long for a path have their fields cut.
    void AddTitles(const std::vector<DvdGridTitle>& titles);

    // Output names refused because their path would leave the destination
    // or still be too long; each is an error of the run.
    const std::vector<CString>& Refused() const { return m_refused; }
    // Checked titles and chapters not extracted for being shorter than
    // kDvdMinimumSpan, by their output names; each is an error of the run.
    const std::vector<CString>& TooShort() const { return m_tooShort; }

private:
    struct Tags
    {
        CString title, artist, album, year, comment;
    };
    void AddJob(const CString& name, const Tags& tags, const DvdGridTitle& title, LONG chapter, LONGLONG start,
                LONGLONG end);

    CDSLibDvdAudioEncoder& m_converter;
    DvdAudioFormat m_format;
    CString m_destination;
    DvdJobSource m_source;
    // How long an output's name may be, so that its path fits.
    int m_nameRoom;
    DvdRunNames m_names;
    std::vector<CString> m_refused;
    std::vector<CString> m_tooShort;
};
