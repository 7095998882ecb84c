// Fakes of the NCT audio controls and objects, registered under their class
// ids in the test's own process: they log the calls made on them, fail the
// calls a test names, answer set values to getters and take one event sink.
#pragma once

#include <support/FakeOleControl.h>

#include <NctAudio.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct NctFake : FakeControlRecord
{
    std::vector<std::string> log;             // "TypeDisplay=2", "SendArray", "GridYMin?"...
    std::map<std::string, HRESULT> failures;  // by call name
    std::map<std::string, LONG> values;       // what getters answer, by property name
    IDispatch* pSink = nullptr;               // the connected sink
    int advises = 0;                          // Advise calls that succeeded

    HRESULT Do(const std::string& name);
    HRESULT Put(const std::string& name, LONG value);
    HRESULT Get(const std::string& name, LONG* value);
    // Fires an event at the sink with 32-bit arguments in call order.
    void Fire(DISPID dispId, std::initializer_list<LONG> args);
};

// The fakes of all seven classes; each class serves its fake while registered.
class NctFakes
{
public:
    NctFakes();
    // The class answers as one that is not registered.
    void Unregister(REFCLSID clsid);

    std::shared_ptr<NctFake> editor = std::make_shared<NctFake>();
    std::shared_ptr<NctFake> display = std::make_shared<NctFake>();
    std::shared_ptr<NctFake> visualization = std::make_shared<NctFake>();
    std::shared_ptr<NctFake> visualizationEx = std::make_shared<NctFake>();
    std::shared_ptr<NctFake> file = std::make_shared<NctFake>();
    std::shared_ptr<NctFake> recorder = std::make_shared<NctFake>();
    std::shared_ptr<NctFake> transform = std::make_shared<NctFake>();

private:
    std::vector<std::pair<CLSID, std::unique_ptr<FakeClassRegistration>>> m_registrations;
};
