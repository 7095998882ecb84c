// Disc id, match lines and xmcd records.
#include "CDDB.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

namespace {

// Takes LF and CRLF endings. Empty lines in the middle are kept because callers count on line
// positions, but a final line break adds no empty line: two lines that both end in CRLF give two
// entries.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

std::string Trim(const std::string& s)
{
    const char* blanks = " \t\r\n";
    // A string of blanks alone must be caught here, since substr with npos as its start throws.
    const size_t first = s.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

bool StartsWith(const std::string& s, const char* prefix)
{
    // A string shorter than the prefix compares unequal, so no length check is needed first.
    return s.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

// One left-to-right pass, so that an escaped backslash before n or t stays a backslash.
std::string Unescape(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // A backslash at the very end has no partner and is copied as it stands, as is one before
        // a letter other than n or t.
        const char next = i + 1 < s.size() ? s[i + 1] : '\0';
        if (s[i] == '\\' && (next == 'n' || next == 't' || next == '\\')) {
            out += next == 'n' ? '\n' : next == 't' ? '\t' : '\\';
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

bool IsLetters(const std::string& s)
{
    if (s.empty())
        return false;
    for (const char c : s)
        if (!std::isalpha(static_cast<unsigned char>(c)))
            return false;
    return true;
}

bool IsDiscIdText(const std::string& s)
{
    if (s.size() != 8)
        return false;
    for (const char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// Gives -1 for fewer than three characters and 0 for text that is not a number. Both lie outside
// the status ranges the callers test.
int StatusOf(const std::string& body)
{
    if (body.size() < 3)
        return -1;
    return std::atoi(body.substr(0, 3).c_str());
}

// "TTITLE12" with key "TTITLE" gives 12; -1 when the rest is no index in 0..99.
int TrackIndex(const std::string& key, const char* name)
{
    // Callers have already matched the prefix, so substr stays within the key. The limit of two
    // digits also bounds the track lists at 100 entries, whatever the record says.
    const std::string digits = key.substr(std::char_traits<char>::length(name));
    if (digits.empty() || digits.size() > 2 || !std::isdigit(static_cast<unsigned char>(digits[0])) ||
        (digits.size() == 2 && !std::isdigit(static_cast<unsigned char>(digits[1]))))
        return -1;
    return std::atoi(digits.c_str());
}

// Long texts are spread over repeated lines with the same key, so the value is appended rather
// than assigned. Indexes may come in any order: index 2 in an empty list makes three entries, the
// first two empty. The index must not be negative; callers drop the -1 of TrackIndex.
void AppendAt(std::vector<std::string>& list, int index, const std::string& value)
{
    if (list.size() < static_cast<size_t>(index) + 1)
        list.resize(static_cast<size_t>(index) + 1);
    list[static_cast<size_t>(index)] += value;
}

}  // namespace

// Packs the digit sum of the track starts, the playing time and the track count into one number.
// For tracks at 0:02 and 3:25 and a lead-out at 7:00, the starts are 2 and 205 seconds, the digit
// sum is 2 + 7 = 9, the length is 418 (0x1A2) and the id is 0x0901A202.
DWORD CCDDB::ComputeDiscId(const std::vector<CCDDBTrackPosition>& positions)
{
    if (positions.size() < 2)
        return 0;
    const size_t n = positions.size() - 1;
    auto seconds = [&](size_t i) { return positions[i].minute * 60 + positions[i].second; };
    DWORD sum = 0;
    for (size_t i = 0; i < n; ++i)
        for (int t = seconds(i); t > 0; t /= 10)
            sum += static_cast<DWORD>(t % 10);
    // Both ends are cut to whole seconds before the subtraction. Subtracting frames first could
    // differ by a second and give an id that no server knows.
    const DWORD length = static_cast<DWORD>(seconds(n) - seconds(0));
    return ((sum % 255) << 24) | (length << 8) | static_cast<DWORD>(n);
}

// The members are set only after all checks have passed, so a false leaves the result as it was.
// Several blanks between the fields are accepted.
bool CCDDBQueryResult::Parse(const std::string& line)
{
    // Only the first line counts, since ParseQueryResponse may pass in the whole rest of an
    // answer.
    std::string text = line.substr(0, line.find_first_of("\r\n"));
    const size_t categoryEnd = text.find(' ');
    if (categoryEnd == std::string::npos)
        return false;
    const size_t idStart = text.find_first_not_of(' ', categoryEnd);
    if (idStart == std::string::npos)
        return false;
    const size_t idEnd = text.find(' ', idStart);
    if (idEnd == std::string::npos)
        return false;
    const size_t restStart = text.find_first_not_of(' ', idEnd);
    if (restStart == std::string::npos)
        return false;
    const std::string cat = text.substr(0, categoryEnd);
    const std::string id = text.substr(idStart, idEnd - idStart);
    if (!IsLetters(cat) || !IsDiscIdText(id))
        return false;
    category = cat;
    discId = std::strtoul(id.c_str(), nullptr, 16);
    const std::string rest = text.substr(restStart);
    const size_t slash = rest.find('/');
    // Without a slash the whole text is the title and the artist is emptied, so no artist stays
    // from an earlier parse.
    if (slash == std::string::npos) {
        artist.clear();
        title = rest;
    } else {
        artist = Trim(rest.substr(0, slash));
        title = Trim(rest.substr(slash + 1));
    }
    return true;
}

// Statuses 210 to 219 bring one match per line after the status line, 200 brings a single match on
// the status line itself, and 202 says that nothing was found. The text stays in m_lastResponse
// unless it was used up.
bool CCDDB::ParseQueryResponse(const std::string& body, std::vector<CCDDBQueryResult>& matches)
{
    m_lastResponse = body;
    const int status = StatusOf(body);
    matches.clear();
    if (status >= 210 && status <= 219) {
        const std::vector<std::string> lines = SplitLines(body);
        for (size_t i = 1; i < lines.size(); ++i) {
            CCDDBQueryResult match;
            if (match.Parse(lines[i]))
                matches.push_back(match);
        }
        m_lastResponse.clear();
        return !matches.empty();
    }
    if (status == 200) {
        CCDDBQueryResult match;
        // The match begins behind the three digits and a blank, at index 4. The size test comes
        // first because substr throws when the body is shorter than that.
        if (body.size() < 6 || !match.Parse(body.substr(4))) {
            m_lastError = 0;
            SetLastError(WSAEPROTONOSUPPORT);
            return false;
        }
        matches.push_back(match);
        m_lastResponse.clear();
        return true;
    }
    m_lastError = 0;
    // A 202 is a proper answer, not a broken one, so no error code is set for it.
    if (status != 202)
        SetLastError(WSAEPROTONOSUPPORT);
    return false;
}

bool CCDDB::ParseReadResponse(const std::string& body, CDDBDiscRecord& record)
{
    const int status = StatusOf(body);
    const size_t lineEnd = body.find('\n');
    if (status < 210 || status > 219 || lineEnd == std::string::npos) {
        m_lastError = 0;
        SetLastError(WSAEPROTONOSUPPORT);
        return false;
    }
    // The record starts after the status line. ParseRecord is static and can set only the thread's
    // last error, so m_lastError is cleared here when it fails.
    if (!ParseRecord(body.substr(lineEnd + 1), record)) {
        m_lastError = 0;
        return false;
    }
    m_lastResponse.clear();
    return true;
}

// Gathers everything in a local record and copies it to out only at the end, so out is untouched
// on failure. The comment lines give the offsets, length, revision and client; the key=value lines
// give the rest.
bool CCDDB::ParseRecord(const std::string& text, CDDBDiscRecord& out)
{
    CDDBDiscRecord record;
    bool signature = false, inOffsets = false, haveLength = false, haveSubmit = false, haveId = false,
         haveTitle = false;
    std::string titleText, playOrderText;
    for (const std::string& line : SplitLines(text)) {
        if (StartsWith(line, "#")) {
            const std::string comment = Trim(line.substr(1));
            if (StartsWith(comment, "xmcd")) {
                signature = true;
            } else if (comment.find("Track frame offsets:") != std::string::npos) {
                // Offset lines hold a bare number without a keyword, so this flag marks where they
                // are expected. The disc length line ends the stretch; a number in a later comment
                // is then not taken for an offset.
                inOffsets = true;
            } else if (StartsWith(comment, "Disc length:")) {
                inOffsets = false;
                // 12 is the length of the prefix. strtoul skips the blank before the number and
                // stops at the word after it, so "Disc length: 418 seconds" gives 418.
                record.discLength = std::strtoul(comment.substr(12).c_str(), nullptr, 10);
                haveLength = true;
            } else if (StartsWith(comment, "Revision:")) {
                record.revision = std::strtoul(comment.substr(9).c_str(), nullptr, 10);
            } else if (StartsWith(comment, "Submitted via:")) {
                std::istringstream words(comment.substr(14));
                std::string client, version, note;
                words >> client >> version >> note;
                // Client and version are both required for the line to count; the word after them
                // may be missing.
                if (!client.empty() && !version.empty()) {
                    record.submitClient = client;
                    record.submitVersion = version;
                    record.submitComment = note;
                    haveSubmit = true;
                }
            } else if (inOffsets && !comment.empty()) {
                record.frameOffsets.push_back(std::strtoul(comment.c_str(), nullptr, 10));
            }
            continue;
        }
        // The split is at the first equals sign, so a value may contain more of them.
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = line.substr(0, eq);
        const std::string value = Unescape(line.substr(eq + 1));
        if (key == "DISCID") {
            // An id has eight digits, so a shorter value does not count. With several ids
            // separated by commas, strtoul stops at the first comma and the first id is taken.
            if (value.size() > 7) {
                record.discId = std::strtoul(value.c_str(), nullptr, 16);
                haveId = true;
            }
        } else if (key == "DTITLE") {
            // A long title may run over several DTITLE lines. They are joined first and split into
            // artist and title after the loop, since the separator itself can fall on a line
            // break.
            titleText += value;
            haveTitle = true;
        } else if (key == "DYEAR") {
            record.year = std::strtoul(value.c_str(), nullptr, 10);
        } else if (key == "DGENRE") {
            record.genre += value;
        } else if (key == "EXTD") {
            record.extendedData += value;
        } else if (key == "PLAYORDER") {
            playOrderText += value;
        } else if (StartsWith(key, "TTITLE")) {
            const int index = TrackIndex(key, "TTITLE");
            if (index >= 0)
                AppendAt(record.trackTitles, index, value);
        } else if (StartsWith(key, "EXTT")) {
            const int index = TrackIndex(key, "EXTT");
            if (index >= 0)
                AppendAt(record.extendedTrackData, index, value);
        }
    }
    // The revision, year, genre and play order may be missing, the rest may not. Both track lists
    // must also be equally long, so one index works for both.
    if (!signature || record.frameOffsets.empty() || !haveLength || !haveSubmit || !haveId || !haveTitle ||
        record.trackTitles.size() != record.extendedTrackData.size()) {
        SetLastError(WSAEPROTONOSUPPORT);
        return false;
    }
    // The separator includes its blanks, so "A/B / C" gives the artist "A/B" and the title "C".
    // Without it, artist and title both get the whole text.
    const size_t split = titleText.find(" / ");
    record.artist = split == std::string::npos ? titleText : titleText.substr(0, split);
    record.title = split == std::string::npos ? titleText : titleText.substr(split + 3);
    std::istringstream order(playOrderText);
    // Empty pieces are skipped, since strtoul would turn them into track 0: "1,3,,2" gives 1, 3,
    // 2.
    for (std::string number; std::getline(order, number, ',');)
        if (!Trim(number).empty())
            record.playOrder.push_back(std::strtoul(number.c_str(), nullptr, 10));
    out = record;
    return true;
}
