// The tags a file is written with: key and value texts in the program's
// narrow code page, in the order given, one value per key (keys compare
// without regard to case), and the common fields that usual keys name.
#pragma once

#include <string>
#include <utility>
#include <vector>

enum class TagField { Title, Artist, Album, Year, Comment, Track, Genre, Other };

// "title", "artist", "album", "year" or "date", "comment", "track" or
// "tracknumber", "genre"; any other key is Other.
TagField FieldOfKey(const std::string& key);

class CAudioTags
{
public:
    using Entry = std::pair<std::string, std::string>;

    // A key given again keeps its place and takes the new value.
    void Add(const std::string& key, const std::string& value);
    const std::vector<Entry>& Entries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
};
