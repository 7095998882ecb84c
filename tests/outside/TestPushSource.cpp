/*
 * Samples travel on the caller's thread: Deliver takes a free buffer from the pin's allocator,
 * copies the bytes in, stamps the times and hands the sample to the connected input. It can
 * therefore wait, for a buffer or inside the receiving filter. The pin settles the allocator's
 * size when it connects, and offers and accepts types by one stored pattern.
 */
#include "TestPushSource.h"

#include <cstring>

namespace {

const long kBufferBytes = 65536;

}  // namespace

class CTestPushSource::OutputPin : public CBaseOutputPin
{
public:
    OutputPin(CTestPushSource* source, const AM_MEDIA_TYPE& type)
        : CBaseOutputPin(source, source->m_filterLock, L"Out"), m_type(type)
    {
    }

    HRESULT CheckMediaType(const AM_MEDIA_TYPE& type) override
    {
        return MediaTypeMatchesPattern(type, m_type) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    }

    HRESULT GetMediaType(int position, CMediaType& type) override
    {
        if (position != 0)
            return VFW_S_NO_MORE_ITEMS;
        return type.Set(m_type);
    }

protected:
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override
    {
        // With two buffers, a third Deliver waits while downstream filters still hold two samples.
        request->cBuffers = 2;
        request->cbBuffer = kBufferBytes;
        ALLOCATOR_PROPERTIES actual = {};
        return allocator->SetProperties(request, &actual);
    }

private:
    CMediaType m_type;
};

CTestPushSource::CTestPushSource(const AM_MEDIA_TYPE& type)
    : CBaseFilter(L"Test Push Source", nullptr, m_filterLock, GUID_NULL), m_pin(std::make_unique<OutputPin>(this, type))
{
}

CTestPushSource::~CTestPushSource() = default;

CBasePin* CTestPushSource::GetPin(int index)
{
    return index == 0 ? m_pin.get() : nullptr;
}

HRESULT CTestPushSource::Deliver(const std::string& bytes, LONGLONG mediaStop, REFERENCE_TIME start)
{
    // Checked before a buffer is taken, so that the copy below stays within its 65536 bytes.
    if (bytes.size() > static_cast<size_t>(kBufferBytes))
        return E_INVALIDARG;
    ComPtr<IMediaSample> sample;
    HRESULT hr = m_pin->GetDeliveryBuffer(sample.Put());
    if (FAILED(hr))
        return hr;
    BYTE* data = nullptr;
    sample->GetPointer(&data);
    std::memcpy(data, bytes.data(), bytes.size());
    sample->SetActualDataLength(static_cast<long>(bytes.size()));
    if (mediaStop >= 0) {
        // Media time runs from zero: a mediaStop of 500 gives 0 to 500.
        LONGLONG mediaStart = 0;
        sample->SetMediaTime(&mediaStart, &mediaStop);
    }
    // Without a stop time the sample is valid from its start with an open end.
    if (start >= 0)
        sample->SetTime(&start, nullptr);
    return m_pin->Deliver(sample.Get());
}

HRESULT CTestPushSource::DeliverEndOfStream()
{
    return m_pin->DeliverEndOfStream();
}

ComPtr<IBaseFilter> MakeTestPushSource(const AM_MEDIA_TYPE& type, CTestPushSource** source)
{
    // The caller's plain pointer holds no reference and is good as long as someone keeps the
    // filter.
    auto* created = new CTestPushSource(type);
    if (source)
        *source = created;
    return ComPtr<IBaseFilter>(static_cast<IBaseFilter*>(created));
}
