/*
 * Runs the name-to-accessor map with accessors that log their own names, so the order of the log
 * is the order of the walk. The tests cover sorting, entries added while a walk is running, a name
 * added twice, and the sharing of one map between objects of a class. The accessors keep a
 * reference to the log, so the log is declared before the map and outlives it.
 */
#include "PSTestClasses.h"

#include <gtest/gtest.h>

namespace {

// An accessor that records its visit and may add entries to its map.
class RecordingProperty : public CPSBaseProperty
{
public:
    RecordingProperty(std::vector<std::string>& visits, CPSPropertyMap* map = nullptr,
                      std::vector<std::string> adds = {})
        : m_visits(visits), m_map(map), m_adds(std::move(adds))
    {
    }

    HRESULT Write(CPSDOM*, const std::string& name, CPSDOMWriter*) override
    {
        m_visits.push_back(name);
        // The added accessors get neither a map nor names, so they just log when reached and the
        // adding stops after one level.
        for (const std::string& add : m_adds)
            m_map->Add(add, std::make_unique<RecordingProperty>(m_visits));
        return S_OK;
    }
    HRESULT Read(CPSDOM*, const std::string&, CPSDOMReader*) override { return S_OK; }

private:
    std::vector<std::string>& m_visits;
    CPSPropertyMap* m_map;
    std::vector<std::string> m_adds;
};

void WalkAll(CPSPropertyMap& map)
{
    map.Walk([](const std::string& name, CPSBaseProperty& accessor) { accessor.Write(nullptr, name, nullptr); });
}

}  // namespace

TEST(PSPropertyMap, WalksInByteOrder)
{
    std::vector<std::string> visits;
    CPSPropertyMap map;
    // Byte order puts "_" (0x5F) after the capitals and before the small letters, and a prefix
    // before the longer name, so "B" precedes "Bitrate".
    for (const char* name : {"bitrate", "_x", "Bitrate", "B", "a", "Z_"})
        map.Add(name, std::make_unique<RecordingProperty>(visits));
    WalkAll(map);
    EXPECT_EQ((std::vector<std::string>{"B", "Bitrate", "Z_", "_x", "a", "bitrate"}), visits);
}

TEST(PSPropertyMap, WalkSeesEntriesAddedBehindTheCurrentOne)
{
    std::vector<std::string> visits;
    CPSPropertyMap map;
    map.Add("m", std::make_unique<RecordingProperty>(visits, &map, std::vector<std::string>{"a", "n", "z"}));
    map.Add("p", std::make_unique<RecordingProperty>(visits));
    WalkAll(map);
    // "a" sorts before the entry that added it and waits for the next walk.
    EXPECT_EQ((std::vector<std::string>{"m", "n", "p", "z"}), visits);
    // "a" was not visited but is in the map: two initial entries plus three added ones.
    EXPECT_EQ(5u, map.GetCount());
}

TEST(PSPropertyMap, AddKeepsTheFirstAccessorOfAName)
{
    std::vector<std::string> first;
    std::vector<std::string> second;
    CPSPropertyMap map;
    EXPECT_TRUE(map.Add("x", std::make_unique<RecordingProperty>(first)));
    // The refused accessor is gone after this call, so the walk below logs to the first vector
    // alone.
    EXPECT_FALSE(map.Add("x", std::make_unique<RecordingProperty>(second)));
    WalkAll(map);
    EXPECT_EQ(1u, first.size());
    EXPECT_TRUE(second.empty());
    map.Remove("x");
    EXPECT_FALSE(map.Contains("x"));
}

TEST(PSPropertyMap, AClassMapIsBuiltOnceForAllInstances)
{
    CPSTestGroup one;
    CPSTestGroup two;
    EXPECT_EQ(&one.GetReadPropertyMap(), &two.GetWritePropertyMap());
    EXPECT_EQ(3u, one.GetReadPropertyMap().GetCount());
    PROP_BOOL a;
    PROP_BOOL b;
    EXPECT_EQ(&a.GetReadPropertyMap(), &b.GetReadPropertyMap());
}
